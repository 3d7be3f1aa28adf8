/*
 * Finds which SystemLanguage a POSIX locale name stands for, and converts languages to and from
 * their numbers and English names. A caller takes the governing name from messagesLocale and
 * passes it to languageOfLocale, which splits it, looks its language code up in kCodes and lets
 * the territory or modifier settle the kind of Chinese. Nothing here keeps state between calls:
 * both tables are constants. The order of kNames has to follow the enum, because names are found
 * by number and numbers by position.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/device/system/system_locale.h"
#include "game/platform/device.h"

namespace tervanel {

namespace {

// Works as a count only while Unknown is the last enumerator and the values run from 0 without
// gaps. An enumerator added before it needs its name at the same position in kNames; a name left
// out at the end leaves an empty entry instead of failing to compile.
constexpr int kLanguageCount = static_cast<int>(SystemLanguage::Unknown) + 1;

// Indexed by system-language number.
constexpr std::array<std::string_view, kLanguageCount> kNames{
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};

// ISO 639 language codes of the locale names, with the platform's language.
// Chinese is refined by its territory below.
constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

// True for an empty text, which is why splitLocale tests for emptiness separately.
bool allOf(std::string_view text, int (*test)(int)) {
  // The cast keeps bytes above 127 from reaching the ctype functions as negative numbers, for
  // which their behaviour is undefined.
  return std::all_of(text.begin(), text.end(),
                     [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

std::string lowered(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

// The parts are views into the text given to splitLocale, so they last no longer than that text. A
// part the name lacks stays empty.
struct LocaleParts {
  std::string_view language;
  std::string_view territory;
  std::string_view modifier;
};

// False for a name that is not language[_territory][.codeset][@modifier]
// with a language of two or three letters.
bool splitLocale(std::string_view locale, LocaleParts& parts) {
  // Parts are cut off from the right, so each later search sees only what is left.
  // "sr_RS.UTF-8@latin" gives the modifier "latin", drops "UTF-8", then gives the territory "RS"
  // and the language "sr". After a false return, parts may be half filled.
  const std::size_t at = locale.find('@');
  if (at != std::string_view::npos) {
    parts.modifier = locale.substr(at + 1);
    if (parts.modifier.empty() || !allOf(parts.modifier, std::isalnum)) return false;
    locale = locale.substr(0, at);
  }
  const std::size_t dot = locale.find('.');
  if (dot != std::string_view::npos) {
    const std::string_view codeset = locale.substr(dot + 1);
    // The codeset is checked for form only and then dropped; it has no say in the language.
    if (codeset.empty() || codeset.find_first_of("/._") != std::string_view::npos) return false;
    locale = locale.substr(0, dot);
  }
  const std::size_t underscore = locale.find('_');
  if (underscore != std::string_view::npos) {
    parts.territory = locale.substr(underscore + 1);
    if (parts.territory.empty() || !allOf(parts.territory, std::isalnum)) return false;
    locale = locale.substr(0, underscore);
  }
  parts.language = locale;
  return (parts.language.size() == 2 || parts.language.size() == 3) &&
         allOf(parts.language, std::isalpha);
}

// The simplified test comes first, so "zh_TW@hans" is ChineseSimplified although its territory
// alone would give ChineseTraditional. A plain "zh", or a territory not listed, stays Chinese.
SystemLanguage chineseOf(const LocaleParts& parts) {
  const std::string territory = lowered(parts.territory);
  const std::string modifier = lowered(parts.modifier);
  if (modifier == "hans" || territory == "cn" || territory == "sg") {
    return SystemLanguage::ChineseSimplified;
  }
  if (modifier == "hant" || territory == "tw" || territory == "hk" || territory == "mo") {
    return SystemLanguage::ChineseTraditional;
  }
  return SystemLanguage::Chinese;
}

}  // namespace

// A number outside the enum, which a cast can produce, gives an empty view rather than a read past
// the table.
std::string_view systemLanguageName(SystemLanguage language) {
  const int number = static_cast<int>(language);
  if (number < 0 || number >= kLanguageCount) return {};
  return kNames[static_cast<std::size_t>(number)];
}

std::optional<SystemLanguage> systemLanguageFromName(std::string_view name) {
  // The match is exact, including case: "french" is not found. "Unknown" is itself in the table,
  // so it comes back as a value and not as nullopt.
  const auto it = std::find(kNames.begin(), kNames.end(), name);
  if (it == kNames.end()) return std::nullopt;
  return static_cast<SystemLanguage>(it - kNames.begin());
}

std::optional<SystemLanguage> systemLanguageFromNumber(int number) {
  if (number < 0 || number >= kLanguageCount) return std::nullopt;
  return static_cast<SystemLanguage>(number);
}

std::string messagesLocale(const EnvironmentLookup& lookup) {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // The lookup must hold a function, since calling an empty std::function throws.
    const char* value = lookup(variable);
    // The first value that is not empty wins, even if it names no known language: LC_ALL "C" hides
    // LANG "tr_TR", and the language is then Unknown.
    if (value && *value) return value;
  }
  return {};
}

SystemLanguage languageOfLocale(std::string_view locale) {
  LocaleParts parts;
  if (!splitLocale(locale, parts)) return SystemLanguage::Unknown;  // also "C" and "POSIX"
  // Lowered because the codes in kCodes are lower case, so "TR_tr" is Turkish too. Three-letter
  // codes pass splitLocale but match no entry, and end as Unknown.
  const std::string code = lowered(parts.language);
  for (const auto& [iso, language] : kCodes) {
    if (iso != code) continue;
    return language == SystemLanguage::Chinese ? chineseOf(parts) : language;
  }
  return SystemLanguage::Unknown;
}

}  // namespace tervanel
