#pragma once
// The pause panel: the child "PauseMenuPanel" of its object, shown while the
// game is paused and hidden while it runs.

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;

class PausePanel : public Component {
 public:
  // The panel's resume button: ends the pause through the pause button.
  void ResumeGame();

 protected:
  void onLoad() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void onPauseChanged(bool paused);

  ObjectHandle panel_;
};

void registerPausePanel(Registry& registry);

}  // namespace tervanel
