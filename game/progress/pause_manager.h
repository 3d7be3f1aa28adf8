#pragma once
// The pause button of the level interface. It holds the game's pause status
// for the whole run, freezes and resumes the game, shows the banner while
// paused, shows its paused or playing picture and tells subscribers.

#include <functional>
#include <string>
#include <vector>

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Image;
class Registry;

// A subscriber's reaction to a change of the pause status (the new status).
using PauseAction = std::function<void(bool paused)>;

class PauseManager : public Component {
 public:
  struct Subscriber {
    ComponentHandle owner;  // reactions of owners that no longer exist are skipped
    PauseAction action;
  };
  // Class-wide values, one per run of the game; scene changes keep them.
  struct Shared {
    std::vector<Subscriber> pauseEvent;
    bool status = false;
    Ref<PauseManager> instance;  // the one active pause button
  };

  bool useEvent = false;
  std::string pausedSprite;
  std::string playingSprite;
  Ref<Image> image;  // the image on the button's own object

  static bool Status(World& world);
  // Freezes (true) or resumes (false) the game and updates the button.
  static void Status(World& world, bool value);
  // An owner has at most one reaction: subscribing again replaces it.
  static void Subscribe(World& world, ComponentHandle owner, PauseAction action);
  static void Unsubscribe(World& world, ComponentHandle owner);

  void TogglePause();
  void Pause();

 protected:
  void onLoad() override;
  void onStart() override;

 private:
  static bool CheckLinks(const PauseManager* button);
  static void OnChange(World& world, bool paused);
  static void raisePauseEvent(World& world, bool paused);
};

void registerPauseManager(Registry& registry);

}  // namespace tervanel
