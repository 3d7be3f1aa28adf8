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
  std::string Gorev1, Gorev2, Gorev3, Gorev4, Gorev5;
  std::string Gorev6, Gorev7, Gorev8, Gorev9, Gorev10;
  // English texts of missions 1 to 10.
  std::string Gorev1Eng, Gorev2Eng, Gorev3Eng, Gorev4Eng, Gorev5Eng;
  std::string Gorev6Eng, Gorev7Eng, Gorev8Eng, Gorev9Eng, Gorev10Eng;
  // Urdu texts of missions 1 to 10.
  std::string Gorev1Urdu, Gorev2Urdu, Gorev3Urdu, Gorev4Urdu, Gorev5Urdu;
  std::string Gorev6Urdu, Gorev7Urdu, Gorev8Urdu, Gorev9Urdu, Gorev10Urdu;
  // Russian texts of missions 1 to 10.
  std::string Gorev1Rus, Gorev2Rus, Gorev3Rus, Gorev4Rus, Gorev5Rus;
  std::string Gorev6Rus, Gorev7Rus, Gorev8Rus, Gorev9Rus, Gorev10Rus;
  // Spanish texts of missions 1 to 10.
  std::string Gorev1Esp, Gorev2Esp, Gorev3Esp, Gorev4Esp, Gorev5Esp;
  std::string Gorev6Esp, Gorev7Esp, Gorev8Esp, Gorev9Esp, Gorev10Esp;
  // Arabic texts of missions 1 to 10.
  std::string Gorev1Arb, Gorev2Arb, Gorev3Arb, Gorev4Arb, Gorev5Arb;
  std::string Gorev6Arb, Gorev7Arb, Gorev8Arb, Gorev9Arb, Gorev10Arb;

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
