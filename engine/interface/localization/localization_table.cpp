/*
 * Builds the localization table from JSON text, collecting faults instead of stopping at the
 * first. The language list is read before the texts, because each text value is checked against it
 * and each text id is then checked for languages it lacks. A faulty entry is reported with its
 * place in the document and skipped, and reading goes on with the next. Only text that does not
 * parse or a top level that is no object gives an empty table outright.
 */
#include "engine/interface/localization/localization_table.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/scenes/content_json.h"

namespace tervanel {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kLanguageExpected =
    "expected a language name such as \"English\" (\"Unknown\" for a language the platform "
    "cannot name)";

// Strings are quoted as written; other values show only their JSON type, so 5 reads as "number".
std::string found(const Json& value) {
  if (value.is_string()) return "\"" + value.get<std::string>() + "\"";
  return std::string(value.type_name());
}

// Holds a view of the origin and a reference to the error list, so both must outlive it. `read`
// moves the table out, which makes a reader good for one document.
class TableReader {
 public:
  TableReader(std::string_view origin, std::vector<std::string>& errors)
      : origin_(origin), errors_(errors) {}

  LocalizationTable read(const Json& doc) {
    if (!doc.is_object()) {
      fault("",
            "expected {\"languages\": [LANGUAGE, ...], \"texts\": {TEXT_ID: {LANGUAGE: TEXT}}}");
      return std::move(table_);
    }
    readLanguages(doc);
    readTexts(doc);
    return std::move(table_);
  }

 private:
  void fault(const std::string& pointer, std::string_view what) {
    // An empty pointer, meaning the whole document, is shown as "/".
    errors_.push_back(std::string(origin_) + ": " + (pointer.empty() ? "/" : pointer) + ": " +
                      std::string(what));
  }

  void readLanguages(const Json& doc) {
    const auto languages = doc.find("languages");
    if (languages == doc.end() || !languages->is_array()) {
      fault("/languages", "expected a list of language names such as [\"Turkish\", \"English\"]");
      return;
    }
    for (std::size_t i = 0; i < languages->size(); ++i) {
      const Json& entry = (*languages)[i];
      // Counts positions in the file, skipped entries included, so the pointer leads to the right
      // line.
      const std::string at = "/languages/" + std::to_string(i);
      // The type is tested first because `get<std::string>` throws on a value that is not a
      // string.
      const auto language =
          entry.is_string() ? systemLanguageFromName(entry.get<std::string>()) : std::nullopt;
      if (!language) {
        fault(at, std::string(kLanguageExpected) + ", found " + found(entry));
        continue;
      }
      // The first mention keeps its place, which matters because the service falls back to the
      // front of the list.
      if (std::find(table_.languages.begin(), table_.languages.end(), *language) !=
          table_.languages.end()) {
        fault(at, std::string(systemLanguageName(*language)) + " is listed already");
        continue;
      }
      table_.languages.push_back(*language);
    }
  }

  void readTexts(const Json& doc) {
    const auto texts = doc.find("texts");
    if (texts == doc.end() || !texts->is_object()) {
      fault("/texts", "expected an object of text ids, each {LANGUAGE: TEXT}");
      return;
    }
    for (const auto& [id, values] : texts->items()) {
      const std::string at = "/texts" + jsonPointerToken(id);
      if (!values.is_object()) {
        fault(at, "expected an object of language names and texts, found " + found(values));
        continue;
      }
      // Made before the values are read, so an id whose values are all faulty still exists in the
      // table, with no texts.
      auto& entry = table_.texts[id];
      for (const auto& [name, value] : values.items()) {
        readValue(at + jsonPointerToken(name), name, value, entry);
      }
      // A value refused above counts as missing here: with English listed, {"English": 5} gives
      // two faults, one for the number and one for the absent text.
      for (SystemLanguage language : table_.languages) {
        if (!entry.contains(language)) {
          fault(at, "no text in " + std::string(systemLanguageName(language)));
        }
      }
    }
  }

  void readValue(const std::string& at, const std::string& name, const Json& value,
                 std::map<SystemLanguage, std::string>& entry) {
    const auto language = systemLanguageFromName(name);
    if (!language) {
      fault(at, std::string(kLanguageExpected) + " as the key, found \"" + name + "\"");
      return;
    }
    // Faults a real language that the list leaves out; with an empty list there is nothing to
    // compare with.
    if (!table_.languages.empty() && std::find(table_.languages.begin(), table_.languages.end(),
                                               *language) == table_.languages.end()) {
      fault(at, name + " is not one of the languages in /languages");
      return;
    }
    if (!value.is_string()) {
      fault(at, "expected a text, found " + found(value));
      return;
    }
    entry[*language] = value.get<std::string>();
  }

  std::string_view origin_;
  std::vector<std::string>& errors_;
  LocalizationTable table_;
};

}  // namespace

LocalizationTable readLocalizationTable(std::string_view origin, std::string_view text,
                                        std::vector<std::string>& errors) {
  // The parser gets the same origin and error list as the reader, so its messages join the others.
  const auto doc = parseContentJson(origin, text, errors);
  if (!doc) return {};
  return TableReader(origin, errors).read(*doc);
}

}  // namespace tervanel
