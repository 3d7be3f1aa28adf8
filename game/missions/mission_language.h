#pragma once
// Which of the mission log's six text sets the stored language flags choose.

namespace tervanel {

class SettingsStore;

enum class MissionLanguage { Turkish, English, Urdu, Russian, Spanish, Arabic };

// The first of "English", "Rusca", "Spanish", "Arapca", "Urduca" whose stored
// value is exactly 1, read afresh; Turkish when none is ("Turkce" is not read).
MissionLanguage missionLanguage(const SettingsStore& settings);

}  // namespace tervanel
