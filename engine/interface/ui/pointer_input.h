#pragma once
// The interface's pointer input: which element a tap on a button reaches.
// A tap goes to the topmost element that takes pointer input. Headless taps
// carry no screen position, so an element other than the button itself is
// known to lie under the tap only when it covers the whole screen.

#include <string>
#include <vector>

#include "game/platform/handles.h"

namespace tervanel {

class Image;

// How one element is drawn relative to another (see game/platform/widgets.h).
enum class DrawnOrder { Above, Below, Unordered };

// `a` relative to `b`. Elements of two different root objects with the same
// canvas order and standing (both kept across scenes, or neither) are
// unordered: no rule puts one above the other.
DrawnOrder drawnOrder(const SceneObject& a, const SceneObject& b);

// Whether the object's rectangle covers the screen: every RectTransform from
// it up to its root stretches over its parent (an object without one covers
// its parent's rectangle, and a root covers the screen).
bool coversScreen(const SceneObject& object);


// The shown images of one run, kept so that a tap can be tested against the
// raycast targets among them. Images join when they go live and leave when
// they are disabled, hidden or removed.
class PointerTargets {
 public:
  static PointerTargets& of(World& world);

  void add(const Ref<Image>& image);
  void remove(const ComponentHandle& image);

  // The topmost shown, full-screen raycast target drawn above `target` and
  // not part of it (a child graphic of a button is the button), or null when
  // a tap on `target` reaches it.
  const Image* blockerOf(const SceneObject& target) const;

 private:
  std::vector<Ref<Image>> images_;
};

}  // namespace tervanel
