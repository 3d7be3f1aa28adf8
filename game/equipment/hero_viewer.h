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
  bool korvanShown = false;
  bool valdorShown = false;
  bool zemrinShown = false;
  ObjectHandle selectButton;
  ObjectHandle korvanModel;  // hero models
  ObjectHandle valdorModel;
  ObjectHandle zemrinModel;
  std::string loadLevel;   // the scene GoScene loads
  ObjectHandle bow1Model;  // bow models, may be empty
  ObjectHandle bow2Model;
  ObjectHandle korvanCaption;  // captions, may be empty
  ObjectHandle valdorCaption;
  ObjectHandle zemrinCaption;
  ObjectHandle zemrinLock;  // lock overlay of the third hero

  void ShowKorvan();
  void ShowValdor();
  void ShowZemrin();
  void ShowNext();
  void ShowPrevious();
  // Records the shown hero as the chosen one.
  void Choose();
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
