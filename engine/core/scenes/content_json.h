#pragma once
// What every JSON content file shares: the nesting limit, the place of a
// reader in a document as an RFC 6901 pointer, and a depth-checked,
// non-throwing parse for the small data files (items.json, layers.json).

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/platform/registry.h"

namespace tervanel {

// Arrays and objects nest at most this deep in any content file. Readers
// refuse deeper files before building anything, so that nothing that walks a
// document or the objects made from it recurses without bound.
inline constexpr std::size_t kMaxJsonDepth = 128;

// Layers are numbered 0 to kLayerCount - 1; -1 means "no such layer".
inline constexpr int kLayerCount = 32;

// Where a reader that gets a document piece by piece is: the keys and
// indices from the root to the value being read.
class JsonPath {
 public:
  // Call before each value (scalar or container): inside an array it
  // becomes the next element.
  void value();
  void key(std::string_view key);
  void enter(bool isArray);
  void leave();

  std::size_t depth() const { return levels_.size(); }
  // The pointer of the value being read.
  std::string pointer() const { return pointer(levels_.size()); }
  // The pointer of the value the parser reads next, before value() is
  // called for it (where a number too large for the parser stands).
  std::string pendingPointer() const;

 private:
  struct Level {
    bool isArray = false;
    std::size_t next = 0;  // arrays: the index the next element gets
    std::string key;       // objects: the key of the value being read
  };
  std::string pointer(std::size_t levels, bool pending = false) const;
  std::vector<Level> levels_;
};

// "/a~1b" for the key "a/b": one RFC 6901 reference token.
std::string jsonPointerToken(std::string_view key);

// A number as the parser delivered it, with its text where it was a float.
struct JsonNumber {
  enum class Form { Signed, Unsigned, Float } form = Form::Signed;
  std::int64_t integer = 0;
  std::uint64_t unsignedInteger = 0;
  double real = 0;
  std::string_view text;  // the float's text as written

  static JsonNumber of(const nlohmann::ordered_json& value);  // value must be a number
  std::string written() const;
  // A whole number written without a fraction or exponent, however large.
  bool isWholeLiteral() const;
};

// Whether `number` is one of `range`; otherwise "expected an integer from 0
// to 31, found 40" in `fault` (with `noun` for what it is, such as "a layer").
bool fitsRange(const JsonNumber& number, const FieldNumbers& range, std::string& fault);
bool fitsRange(const JsonNumber& number, const FieldNumbers& range, std::string_view noun,
               std::string& fault);

// Parses a small content file. Syntax faults, numbers beyond a double and
// nesting deeper than kMaxJsonDepth are appended to `errors` as
// "ORIGIN: /pointer: what was expected"; nullopt then. Never throws.
std::optional<nlohmann::ordered_json> parseContentJson(std::string_view origin,
                                                       std::string_view text,
                                                       std::vector<std::string>& errors);

// The named layers of content/layers.json in the file's order.
struct NamedLayer {
  std::string name;
  int number = 0;
};
struct LayerTable {
  bool readable = false;  // an object holding a "layers" object
  std::vector<NamedLayer> layers;
};
// An entry whose value is no integer names no layer and is left out; an
// integer outside 0 to kLayerCount - 1 is left out and reported in `errors`,
// as is a file that is no layer table.
LayerTable readLayerTable(std::string_view origin, std::string_view text,
                          std::vector<std::string>& errors);

}  // namespace tervanel
