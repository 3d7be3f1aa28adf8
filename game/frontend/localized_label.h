#pragma once
// A label with its text in each of the game's six languages: at start it
// shows the one of the language the plain store's flags name, Turkish when
// none is set. It does not follow later changes of language.

#include <string>

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;
class Text;

class LocalizedLabel : public Component {
 public:
  Ref<Text> textComponent;  // the Text on its own object, taken at start
  std::string turkish;
  std::string english;
  std::string russian;
  std::string spanish;
  std::string arabic;
  std::string urdu;

 protected:
  void onStart() override;
};

void registerLocalizedLabel(Registry& registry);

}  // namespace tervanel
