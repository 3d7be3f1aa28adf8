#pragma once
// The level buttons: marks locked levels with the lock picture and turns a
// button's scene name into a scene change through the loading overlay.

#include <string>
#include <vector>

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Image;
class Registry;

class LoadScene : public Component {
 public:
  bool useLevelSystem = false;
  std::string lockPicture;
  std::vector<Ref<Image>> levelButtons;  // element N - 1 is the button of level N

  // "Restart", "Menu", "Level1" … "Level70"; locked levels are refused.
  void ChangeToScene(const std::string& sceneName);

 protected:
  void onStart() override;
};

void registerLoadScene(Registry& registry);

}  // namespace tervanel
