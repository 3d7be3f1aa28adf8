#pragma once
// A level's mission log: shows the current mission's text on the mission
// panel in the player's language, opens the panel shortly after the level
// starts and at every advance, and closes it a few seconds later. At start it
// also keeps or removes the wolf companion. Authored events and controls call
// its operations; nothing of it is saved.

#include <string>

#include "game/missions/once_log.h"
#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;
class Text;

class Mission : public Component {
 public:
  // Operations it schedules on itself.
  static inline const OperationName<Mission> kToggle{"AcKapat"};
  static inline const OperationName<Mission> kClose{"Kapat"};
  static constexpr int kMissionCount = 10;

  bool wolfAllowed = false;   // this level lets the wolf companion appear
  ObjectHandle wolfObject;    // the wolf companion; levels without it leave it empty
  ObjectHandle missionPanel;  // the mission panel
  Ref<Text> missionLabel;     // the panel's label

 private:
  int missionNumber_ = 0;   // the mission on display: 1 after start, one more at every advance
  bool panelOpen_ = false;  // the component last showed the panel (true) or hid it

 public:
  // Turkish texts of missions 1 to 10.
  std::string turkishText1, turkishText2, turkishText3, turkishText4, turkishText5;
  std::string turkishText6, turkishText7, turkishText8, turkishText9, turkishText10;
  // English texts of missions 1 to 10.
  std::string englishText1, englishText2, englishText3, englishText4, englishText5;
  std::string englishText6, englishText7, englishText8, englishText9, englishText10;
  // Urdu texts of missions 1 to 10.
  std::string urduText1, urduText2, urduText3, urduText4, urduText5;
  std::string urduText6, urduText7, urduText8, urduText9, urduText10;
  // Russian texts of missions 1 to 10.
  std::string russianText1, russianText2, russianText3, russianText4, russianText5;
  std::string russianText6, russianText7, russianText8, russianText9, russianText10;
  // Spanish texts of missions 1 to 10.
  std::string spanishText1, spanishText2, spanishText3, spanishText4, spanishText5;
  std::string spanishText6, spanishText7, spanishText8, spanishText9, spanishText10;
  // Arabic texts of missions 1 to 10.
  std::string arabicText1, arabicText2, arabicText3, arabicText4, arabicText5;
  std::string arabicText6, arabicText7, arabicText8, arabicText9, arabicText10;

  // Shows the wolf companion if the player owns it.
  void ShowWolf();
  // Advances to the next mission and opens the panel; it closes 10 s later.
  void NextMission();
  // Shows the panel when it was last hidden, hides it when it was last shown.
  void Toggle();
  void Close();

  int missionNumber() const { return missionNumber_; }
  bool panelOpen() const { return panelOpen_; }

 protected:
  void onStart() override;

 private:
  friend void registerMission(Registry& registry);

  void keepOrRemoveWolf();
  void showWolf();
  void showPanel(bool shown);
  void showText(const std::string& text);
  // Mission n (1 … 10) of the text set the stored language flags choose.
  const std::string& missionText(int n) const;

  OnceLog notes_;
};

void registerMission(Registry& registry);

}  // namespace tervanel
