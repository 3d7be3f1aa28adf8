#pragma once
// Reads the localization kit's settings file:
//   {"languages": ["Turkish", "English", ...],
//    "texts": {"TEXT_ID": {"Turkish": "...", "English": "...", ...}}}
// Languages are named as systemLanguageName writes them ("Unknown" is the
// language the platform cannot name).

#include <string>
#include <string_view>
#include <vector>

#include "game/platform/localization.h"

namespace tervanel {

// What the file holds; every fault is appended to `errors` as
// "ORIGIN: /pointer: what was expected", and the faulty piece is left out:
// a language or a text value that is not one, a text id whose entry is no
// object. A text that lacks a value for an available language keeps its
// others. Without a language (no list, or none in it that is one) values in
// any language are accepted.
LocalizationTable readLocalizationTable(std::string_view origin, std::string_view text,
                                        std::vector<std::string>& errors);

}  // namespace tervanel
