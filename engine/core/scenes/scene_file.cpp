#include "engine/core/scenes/scene_file.h"

#include <nlohmann/json.hpp>

#include "engine/core/scenes/content_json.h"
#include "engine/core/scenes/scene_grammar.h"

namespace tervanel {

namespace {

using json = nlohmann::json;
using namespace scene_reading;

// Reads a scene file in one pass over the parser's events, with an explicit
// stack instead of recursion, so neither the nesting nor the size of a file
// costs more than the memory of what it describes. The events become the
// grammar's (engine/core/scenes/scene_grammar.h).
class SceneParser : public json::json_sax_t {
 public:
  SceneParser(std::string_view origin, const Registry& registry, std::vector<std::string>& errors)
      : grammar_(origin, registry, errors) {}

  std::optional<SceneDescription> parse(std::string_view text) {
    if (!json::sax_parse(text.begin(), text.end(), this)) return std::nullopt;
    ParseState& state = grammar_.state();
    resolveReferences(state);
    if (state.failed) return std::nullopt;
    state.description.origin = std::string(state.origin);
    return std::move(state.description);
  }

  bool null() override { return grammar_.scalar(Scalar{}); }
  bool boolean(bool value) override {
    Scalar s;
    s.type = Scalar::Type::Bool;
    s.boolean = value;
    return grammar_.scalar(s);
  }
  bool number_integer(number_integer_t value) override {
    Scalar s;
    s.type = Scalar::Type::Number;
    s.number.form = JsonNumber::Form::Signed;
    s.number.integer = value;
    return grammar_.scalar(s);
  }
  bool number_unsigned(number_unsigned_t value) override {
    Scalar s;
    s.type = Scalar::Type::Number;
    s.number.form = JsonNumber::Form::Unsigned;
    s.number.unsignedInteger = value;
    return grammar_.scalar(s);
  }
  bool number_float(number_float_t value, const string_t& text) override {
    Scalar s;
    s.type = Scalar::Type::Number;
    s.number.form = JsonNumber::Form::Float;
    s.number.real = value;
    s.number.text = text;
    return grammar_.scalar(s);
  }
  bool string(string_t& value) override {
    Scalar s;
    s.type = Scalar::Type::String;
    s.text = &value;
    return grammar_.scalar(s);
  }
  bool binary(binary_t&) override { return grammar_.scalar(Scalar{}); }  // not in JSON text
  bool start_object(std::size_t) override { return grammar_.start(false); }
  bool key(string_t& key) override { return grammar_.key(key); }
  bool end_object() override { return grammar_.end(); }
  bool start_array(std::size_t) override { return grammar_.start(true); }
  bool end_array() override { return grammar_.end(); }

  bool parse_error(std::size_t, const std::string& lastToken, const json::exception& ex) override {
    ParseState& state = grammar_.state();
    if (ex.id == 406) {  // a number beyond a double
      state.fail(state.path.pendingPointer(),
                 "the number " + shownNumber(lastToken) + " is beyond any usable range");
    } else {
      state.fail("", jsonSyntaxFault(ex, lastToken));
    }
    return false;
  }

 private:
  SceneGrammar grammar_;
};

}  // namespace

std::optional<SceneDescription> parseSceneFile(std::string_view origin, std::string_view text,
                                               const Registry& registry,
                                               std::vector<std::string>& errors) {
  try {
    return SceneParser(origin, registry, errors).parse(text);
  } catch (const json::exception& e) {
    // The parser reports through its events; this keeps any other library
    // fault from reaching the caller.
    errors.push_back(std::string(origin) + ": /: unreadable JSON: " + e.what());
    return std::nullopt;
  }
}

}  // namespace tervanel
