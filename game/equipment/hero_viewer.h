#pragma once
// The menu's hero viewer: shows one of the three heroes with its caption,
// steps through them, records the shown one as chosen, and shows the bow the
// shop has equipped.

#include <string>

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;

class HeroViewer : public Component {
 public:
  // The shown hero, one-hot.
  bool Korvan = false;
  bool Valdor = false;
  bool Zemrin = false;
  ObjectHandle SecimButton;
  ObjectHandle Korvans;  // hero models
  ObjectHandle Valdors;
  ObjectHandle Zemrins;
  std::string loadLevel;  // the scene GoScene loads
  ObjectHandle Yay1;      // bow models, may be empty
  ObjectHandle Yay2;
  ObjectHandle KorvanText;  // captions, may be empty
  ObjectHandle ValdorText;
  ObjectHandle ZemrinText;
  ObjectHandle ZemrinKilit;  // lock overlay of the third hero

  void KorvanSec();
  void ValdorSec();
  void ZemrinSec();
  void ButtonSag();
  void ButtonSol();
  // Records the shown hero as the chosen one.
  void Secim();
  void GoScene();

 protected:
  void onStart() override;

 private:
  void show(int hero);
  // The first shown hero, or -1.
  int shownHero() const;
};

void registerHeroViewer(Registry& registry);

}  // namespace tervanel
