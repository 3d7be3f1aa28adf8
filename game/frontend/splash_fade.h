#pragma once
// The splash screen: fades its image in, holds it, fades it out and loads the
// next scene by name.

#include <string>

#include "game/platform/component.h"
#include "game/platform/handles.h"
#include "game/platform/sequence.h"

namespace tervanel {

class Image;
class Registry;

class SplashFade : public Component {
 public:
  Ref<Image> splashImage;
  std::string loadLevel;

 protected:
  void onStart() override;

 private:
  Sequence run();
  void FadeIn();
  void FadeOut();
  void Yukle();
};

void registerSplashFade(Registry& registry);

}  // namespace tervanel
