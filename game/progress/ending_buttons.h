#pragma once
// The ending panels' buttons: give the game its time back before they ask
// for a scene change, so that the loading overlay can fade.

#include "game/platform/component.h"

namespace tervanel {

class Registry;

class EndingButtons : public Component {
 public:
  void GameOver();
};

void registerEndingButtons(Registry& registry);

}  // namespace tervanel
