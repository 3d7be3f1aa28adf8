#pragma once
// The device's language from the process's locale settings, as POSIX orders
// them.

#include <functional>
#include <string>
#include <string_view>

#include "game/platform/device.h"

namespace tervanel {

// Reads one environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The locale name that governs messages: the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty; "" when none is.
std::string messagesLocale(const EnvironmentLookup& lookup);

// The language a locale name language[_territory][.codeset][@modifier]
// stands for: "tr_TR.UTF-8" is Turkish, "fr_FR" French, "zh_TW"
// ChineseTraditional. Empty, malformed, "C" and "POSIX" names, and languages
// the platform has no number for, are Unknown.
SystemLanguage languageOfLocale(std::string_view locale);

}  // namespace tervanel
