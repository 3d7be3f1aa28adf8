#pragma once
// Which of the menu's screens the window shows. The menu's screens lie side
// by side in its canvas, one screen wide each, and each `MenuScreen` names
// the camera mount it is seen from. The view follows the menu camera (the
// first shown `MenuCamControl`): when the camera's mount changes, the canvas
// slides from where it stands to the screen of the new mount, as far along
// as the camera is along its glide (the same ease-out), and settles on it
// exactly once the camera has all but arrived.
//
// It slides by moving the horizontal anchors of the scene's interface roots
// (root objects with a RectTransform of their own, not kept across scenes),
// so that drawing, taps and screen captures all see the screen where it is
// shown. The loading overlay, kept across scenes, stays where it is. Where no
// menu camera or no menu screen is loaded, nothing moves. The camera is
// looked for once each time another scene becomes active (and again should
// the one found be removed), so a level pays next to nothing for the view.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/window/desktop/viewer_models.h"
#include "game/platform/handles.h"

namespace tervanel {

class Runtime;

class MenuView {
 public:
  // The share of the glide after which the view stands on the new screen.
  static constexpr float kSettled = 0.998f;

  // After each game frame: follows the camera and places the interface
  // roots. `screen` is the interface's layout size.
  void follow(Runtime& runtime, glm::vec2 screen);

  // Where the view stands, in screen widths from the main screen (1 the
  // screen to its right, -1 the one to its left); nullopt without a menu.
  std::optional<float> shownSlot() const;

  // The models the shown menu draws and lets the player turn
  // (engine/window/desktop/viewer_models.h); none without a menu.
  std::vector<ViewerModel> models(const Runtime& runtime, glm::vec2 screen) const;

 private:
  ComponentHandle menuCamera(const Runtime& runtime);
  void place(Runtime& runtime, float slot);
  void forget();

  ComponentHandle foundCamera_;  // the first MenuCamControl of the active scene
  std::string searchedIn_;       // the scene it was looked for in
  ComponentHandle camera_;       // the menu camera followed, empty without a menu
  ObjectHandle mount_;           // the mount the current slide heads for
  float from_ = 0.0f;            // where the slide began
  float to_ = 0.0f;              // the slot of the mount's screen
  float startDistance_ = 0.0f;   // the camera's distance from the mount then
  float shown_ = 0.0f;
  glm::vec3 cameraBefore_{0.0f};  // where the camera stood after the last frame
  // The authored horizontal anchors (min x, max x) of each moved root.
  std::vector<std::pair<ObjectHandle, glm::vec2>> authored_;
};

}  // namespace tervanel
