#pragma once
// The screenshot key: "k" going down saves the screen at twice its
// resolution as ScreenShoot0.png, ScreenShoot1.png, ... Numbering starts at
// 0 whenever the component is made, so a new run replaces the earlier files.

#include "game/platform/component.h"
#include "game/platform/sequence.h"

namespace tervanel {

class Registry;

class ScreenshotKey : public Component {
 public:
  bool takeHiResShot() const { return takeHiResShot_; }
  int i() const { return i_; }

 protected:
  void onStart() override;

 private:
  // Runs the screenshot step at the end of every frame, after all frame steps.
  Sequence everyFrame();
  void screenshotStep();

  friend void registerScreenshotKey(Registry& registry);

  bool takeHiResShot_ = false;
  int i_ = 0;
};

void registerScreenshotKey(Registry& registry);

}  // namespace tervanel
