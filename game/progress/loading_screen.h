#pragma once
// The single loading overlay: created on first use, kept across scene
// changes; fades in over the old scene, lets the new scene replace it at full
// opacity, then fades out, freezing the game while the device is offline.
// While shown it covers the screen: its raycast-target panel swallows taps on
// every button below it (the template's offline panel and its retry button
// are drawn above the panel).

#include <string>

#include "game/platform/component.h"
#include "game/platform/handles.h"
#include "game/platform/scenes.h"

namespace tervanel {

class Image;
class Text;
class Registry;

class LoadingScreen : public Component {
 public:
  // Class-wide values of the overlay, one per run of the game.
  struct Shared {
    Ref<LoadingScreen> instance;
  };

  Ref<Image> panel;
  Ref<Text> text;
  float animationSpeed = 1.25f;
  ObjectHandle NotConnected;

  // Starts the overlay and the background load of the named scene. Ignored
  // while a load is pending, and while the game is frozen (the overlay could
  // not fade in and would block the panel that lets the game run again).
  static void LoadScene(World& world, const std::string& sceneName);
  void ConnectionTest();

  const SceneLoadHandle& loadingProcess() const { return loadingProcess_; }

 protected:
  void onLoad() override;
  void onFrame() override;

 private:
  bool loadFinished() const { return loadingProcess_.isDone() || loadingProcess_.failed(); }
  void addOpacity(float delta);

  SceneLoadHandle loadingProcess_;
};

void registerLoadingScreen(Registry& registry);

}  // namespace tervanel
