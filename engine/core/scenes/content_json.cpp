/*
 * Checks and parses content JSON and tests its numbers against field ranges. parseContentJson()
 * goes over the text twice: ContentJsonChecker follows the parser's events with a JsonPath and
 * stops at the first fault, and only a text that passes is built into an ordered document.
 * readLayerTable() builds on this and puts the entries of "layers" through JsonNumber::of() and
 * fitsRange(). Parse and layer faults are appended to the caller's list as origin, JSON pointer
 * and message.
 */
#include "engine/core/scenes/content_json.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace tervanel {

namespace {

using json = nlohmann::json;

// Integral bounds print in full, where "%g" would turn 1000000 into 1e+06. Such a bound must lie
// within std::int64_t for the cast to be defined.
std::string formatBound(double value, bool integral) {
  char text[32];
  if (integral) {
    std::snprintf(text, sizeof text, "%" PRId64, static_cast<std::int64_t>(value));
  } else {
    std::snprintf(text, sizeof text, "%g", value);
  }
  return text;
}

// Follows a document piece by piece without building it, refusing what a
// reader must never be handed: nesting beyond kMaxJsonDepth and numbers
// beyond a double.
class ContentJsonChecker : public json::json_sax_t {
 public:
  ContentJsonChecker(std::string_view origin, std::vector<std::string>& errors)
      : origin_(origin), errors_(errors) {}

  bool null() override { return scalar(); }
  bool boolean(bool) override { return scalar(); }
  bool number_integer(number_integer_t) override { return scalar(); }
  bool number_unsigned(number_unsigned_t) override { return scalar(); }
  bool number_float(number_float_t, const string_t&) override { return scalar(); }
  bool string(string_t&) override { return scalar(); }
  bool binary(binary_t&) override { return scalar(); }
  bool start_object(std::size_t) override { return enter(false); }
  // Arrives before the member's value, so a fault inside that value is reported under this key.
  bool key(string_t& key) override {
    path_.key(key);
    return true;
  }
  bool end_object() override { return leave(); }
  bool start_array(std::size_t) override { return enter(true); }
  bool end_array() override { return leave(); }

  bool parse_error(std::size_t, const std::string& lastToken, const json::exception& ex) override {
    // The parser raises this instead of a number event, so value() has not yet counted the
    // element. In [1, 1e999] the pending pointer gives /1, the place of the bad number, where the
    // current element would still be /0.
    if (ex.id == 406) {  // a number the parser cannot hold in a double
      fail(path_.pendingPointer(), "the number " + lastToken + " is beyond any usable range");
    } else {
      fail("", std::string("invalid JSON: ") + ex.what());
    }
    return false;
  }

 private:
  bool scalar() {
    path_.value();
    return true;
  }
  bool enter(bool isArray) {
    // Counted before the depth test, so that the pointer in the message names the refused
    // container and not the element before it.
    path_.value();
    if (path_.depth() >= kMaxJsonDepth) {
      fail(path_.pointer(),
           "nested deeper than " + std::to_string(kMaxJsonDepth) + " arrays and objects");
      return false;
    }
    path_.enter(isArray);
    return true;
  }
  bool leave() {
    path_.leave();
    return true;
  }
  // An empty pointer means the whole document and is written as "/".
  void fail(const std::string& pointer, const std::string& message) {
    errors_.push_back(std::string(origin_) + ": " + (pointer.empty() ? "/" : pointer) + ": " +
                      message);
  }

  // A view and a reference: the origin text and the error list must outlive the checker.
  std::string_view origin_;
  std::vector<std::string>& errors_;
  JsonPath path_;
};

}  // namespace

// Only array elements need counting, as object members are placed by their key. At the top of the
// document no level is open and nothing is counted.
void JsonPath::value() {
  if (!levels_.empty() && levels_.back().isArray) ++levels_.back().next;
}

// Needs an open level; the parser reports keys only inside an object.
void JsonPath::key(std::string_view key) {
  levels_.back().key.assign(key);
}

void JsonPath::enter(bool isArray) {
  levels_.push_back(Level{isArray, 0, {}});
}

// The parent's key or count was left alone meanwhile, so the path continues from where it stood.
void JsonPath::leave() {
  levels_.pop_back();
}

// Writes the outermost `levels` levels, which must not exceed those open. In {"a": [5, {"b": 1}]}
// at the value 1, the levels hold key "a", next 2 and key "b", giving "/a/1/b". `pending` changes
// only the last level, and only if that is an array.
std::string JsonPath::pointer(std::size_t levels, bool pending) const {
  std::string text;
  for (std::size_t i = 0; i < levels; ++i) {
    const Level& level = levels_[i];
    if (level.isArray) {
      // An array's current element is the one before `next`.
      const bool last = i + 1 == levels;
      // The max keeps an array with no element yet at /0, where 0 - 1 would wrap to a huge index.
      text += "/" + std::to_string(pending && last ? level.next
                                                   : std::max<std::size_t>(level.next, 1) - 1);
    } else {
      text += jsonPointerToken(level.key);
    }
  }
  return text;
}

std::string JsonPath::pendingPointer() const {
  return pointer(levels_.size(), true);
}

// '~' and '/' have a meaning in JSON pointers and are escaped in a single pass, so no escape is
// itself escaped: "a/b~c" becomes "/a~1b~0c".
std::string jsonPointerToken(std::string_view key) {
  std::string token = "/";
  for (char c : key) {
    if (c == '~') {
      token += "~0";
    } else if (c == '/') {
      token += "~1";
    } else {
      token += c;
    }
  }
  return token;
}

JsonNumber JsonNumber::of(const nlohmann::ordered_json& value) {
  JsonNumber number;
  // Asked first because is_number_integer() is true for unsigned values as well. The value must be
  // a number: for a string, say, get<double>() below throws.
  if (value.is_number_unsigned()) {
    number.form = Form::Unsigned;
    number.unsignedInteger = value.get<std::uint64_t>();
  } else if (value.is_number_integer()) {
    number.form = Form::Signed;
    number.integer = value.get<std::int64_t>();
  } else {
    number.form = Form::Float;
    number.real = value.get<double>();
  }
  return number;
}

std::string JsonNumber::written() const {
  switch (form) {
    case Form::Signed:
      return std::to_string(integer);
    case Form::Unsigned:
      return std::to_string(unsignedInteger);
    case Form::Float:
      break;
  }
  // The literal as it stood in the text is preferred. Without it, 17 digits identify the double
  // exactly but may look odd: 0.1 comes out as 0.10000000000000001.
  if (!text.empty()) return std::string(text);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", real);
  return buffer;
}

// Goes by spelling, not value: 1.0 and 1e3 are not whole, while a float whose text is
// 99999999999999999999 is. A float without its text counts as not whole.
bool JsonNumber::isWholeLiteral() const {
  if (form != Form::Float) return true;
  return !text.empty() && text.find_first_of(".eE") == std::string_view::npos;
}

bool fitsRange(const JsonNumber& number, const FieldNumbers& range, std::string& fault) {
  return fitsRange(number, range, range.noun, fault);
}

// Both ends of the range are included. `fault` is written only when the result is false.
bool fitsRange(const JsonNumber& number, const FieldNumbers& range, std::string_view noun,
               std::string& fault) {
  bool fits = false;
  switch (number.form) {
    case JsonNumber::Form::Signed:
      fits = static_cast<double>(number.integer) >= range.min &&
             static_cast<double>(number.integer) <= range.max;
      break;
    case JsonNumber::Form::Unsigned:
      fits = static_cast<double>(number.unsignedInteger) >= range.min &&
             static_cast<double>(number.unsignedInteger) <= range.max;
      break;
    case JsonNumber::Form::Float:
      // An integer field takes no fraction; a whole number too large for
      // any integer type arrives here as a float and is out of range.
      if (range.integral && !number.isWholeLiteral()) {
        // The wrong kind of number, so the message leaves out the range: for 1.5 it ends in "found
        // 1.5".
        fault = "expected " + std::string(noun) + ", found " + number.written();
        return false;
      }
      fits = !range.integral && number.real >= range.min && number.real <= range.max;
      break;
  }
  if (!fits) {
    fault = "expected " + std::string(noun) + " from " + formatBound(range.min, range.integral) +
            " to " + formatBound(range.max, range.integral) + ", found " + number.written();
  }
  return fits;
}

std::optional<nlohmann::ordered_json> parseContentJson(std::string_view origin,
                                                       std::string_view text,
                                                       std::vector<std::string>& errors) {
  try {
    ContentJsonChecker checker(origin, errors);
    // The checker has already added its error, so none is added here. Nesting that is too deep is
    // refused before any document is built.
    if (!json::sax_parse(text.begin(), text.end(), &checker)) return std::nullopt;
    auto doc = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
      errors.push_back(std::string(origin) + ": /: invalid JSON");
      return std::nullopt;
    }
    return doc;
  } catch (const json::exception& e) {
    errors.push_back(std::string(origin) + ": /: unreadable JSON: " + e.what());
    return std::nullopt;
  }
}

LayerTable readLayerTable(std::string_view origin, std::string_view text,
                          std::vector<std::string>& errors) {
  LayerTable table;
  const auto doc = parseContentJson(origin, text, errors);
  if (!doc) return table;
  const auto layers = doc->is_object() ? doc->find("layers") : doc->end();
  if (!doc->is_object() || layers == doc->end() || !layers->is_object()) {
    errors.push_back(std::string(origin) +
                     ": /layers: expected an object of layer names and numbers");
    return table;
  }
  // Says only that a "layers" object was found. Entries refused below add errors but leave it
  // true, so a caller has to look at `errors` as well.
  table.readable = true;
  constexpr FieldNumbers layerNumbers{true, 0, kLayerCount - 1, "a layer number"};
  for (const auto& [name, number] : layers->items()) {
    const std::string at = std::string(origin) + ": /layers" + jsonPointerToken(name) + ": ";
    // An entry whose value is no integer names no layer and is passed over.
    if (!number.is_number_integer()) continue;
    std::string fault;
    // Comes before get<int>(), so a number outside 0 to kLayerCount - 1 is reported and never
    // narrowed.
    if (!fitsRange(JsonNumber::of(number), layerNumbers, fault)) {
      errors.push_back(at + fault);
      continue;
    }
    // Entries keep the order of the document, and two names may share one number.
    table.layers.push_back(NamedLayer{name, number.get<int>()});
  }
  return table;
}

}  // namespace tervanel
