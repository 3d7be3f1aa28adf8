/*
 * Checks PointerDrag through a small scene whose objects differ in whether they have a collider in
 * play. Presses, movement and release go straight to the runtime's PointerDrag, and the results
 * are read from its state and from the lines it reports.
 */
#include "engine/interface/ui/pointer_drag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "game/platform/physics.h"
#include "game/platform/scene_object.h"

namespace tervanel {
namespace {

using ::tervanel::testing::GameFixture;

class PointerDragTest : public ::testing::Test, public GameFixture {
 protected:
  PointerDragTest() {
    content.addScene("Field", R"({"objects": [
      {"name": "Box", "components": [{"kind": "Collider"}]},
      {"name": "Closed", "position": [5, 0, 0], "components": [{"kind": "Collider", "enabled": false}]},
      {"name": "Hidden", "position": [-5, 0, 0], "active": false, "components": [{"kind": "Collider"}]},
      {"name": "Plain", "position": [0, 5, 0]}
    ]})");
    // Listening starts before the scene loads, so the tests' indexes into reports hold only while
    // loading reports nothing.
    runtime().setReportListener([this](const std::string& line) { reports.push_back(line); });
    runtime().scenes().loadScene("Field");
    frames(1);
  }
  // Finds inactive objects too, which the Hidden case needs.
  ObjectHandle object(const char* path) { return runtime().findObjectAnywhere(path); }
  PointerDrag& pointer() { return PointerDrag::of(runtime()); }
  std::vector<std::string> reports;
};

TEST_F(PointerDragTest, APressDragsOnlyAnObjectWithAColliderInTheWorld) {
  EXPECT_TRUE(pointer().pressOn(object("Box")));
  EXPECT_TRUE(pointer().isDragging(object("Box")));
  // No release comes between these presses: each new press must end the one before it by itself.
  for (const char* path : {"Closed", "Hidden", "Plain"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(pointer().pressOn(object(path)));
    EXPECT_TRUE(pointer().held());  // held, on nothing
    EXPECT_FALSE(pointer().isDragging(object(path)));
    EXPECT_FALSE(pointer().isDragging(object("Box")));  // the earlier press ended
  }
  pointer().release();
  EXPECT_EQ(reports.front(), "pointer down Box");
  // Pressing on Closed while Box was held reports the end of the first press before the new one.
  EXPECT_EQ(reports[1], "pointer up");
  EXPECT_EQ(reports[2], "pointer down on nothing (Closed has no collider in the physics world)");
}

TEST_F(PointerDragTest, MovementLastsOneFrameAndTheDragEndsWithItsObject) {
  pointer().pressOn(object("Box"));
  pointer().move({3.0f, -2.0f});
  EXPECT_EQ(pointer().GetAxis("Mouse X"), 3.0f);
  EXPECT_EQ(pointer().GetAxis("Mouse Y"), -2.0f);
  EXPECT_EQ(pointer().GetAxis("Horizontal"), 0.0f);
  frames(1);
  EXPECT_EQ(pointer().GetAxis("Mouse X"), 0.0f);
  EXPECT_TRUE(pointer().isDragging(object("Box")));

  // The handle is kept from before the removal, so the later question still concerns the same
  // object.
  const ObjectHandle box = object("Box");
  box->remove();
  frames(1);
  // Losing the object ends the drag but not the press.
  EXPECT_FALSE(pointer().isDragging(box));
  EXPECT_TRUE(pointer().held());
}

}  // namespace
}  // namespace tervanel
