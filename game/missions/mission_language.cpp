/*
 * Turns the stored flags into one language by walking a table in priority order, with Turkish as
 * the answer when the walk finds none.
 */
#include "game/missions/mission_language.h"

#include <array>
#include <string_view>

#include "game/platform/stores.h"
#include "game/progress/progress_keys.h"

namespace tervanel {
namespace {

struct LanguageFlag {
  std::string_view key;
  MissionLanguage language;
};

// In the order they are read: the first one set wins.
constexpr std::array<LanguageFlag, 5> kFlagsInOrder{{
    {"English", MissionLanguage::English},
    {"Rusca", MissionLanguage::Russian},
    {"Spanish", MissionLanguage::Spanish},
    {"Arapca", MissionLanguage::Arabic},
    {"Urduca", MissionLanguage::Urdu},
}};

}  // namespace

MissionLanguage missionLanguage(const SettingsStore& settings) {
  // With "Spanish" and "Urduca" both set, the third row ends the walk and Spanish is returned; the
  // enum's own order plays no part.
  for (const LanguageFlag& flag : kFlagsInOrder) {
    if (keys::isSet(settings.get(flag.key))) return flag.language;
  }
  return MissionLanguage::Turkish;
}

}  // namespace tervanel
