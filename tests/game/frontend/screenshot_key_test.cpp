#include "game/frontend/screenshot_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/register_all.h"
#include "engine/interface/canvas/capture_settings.h"
#include "engine/interface/canvas/interface_picture.h"
#include "engine/interface/canvas/picture_painter.h"
#include "engine/window/view3d/world_view.h"
#include "engine/core/runtime/runtime.h"
#include "engine/device/system/device.h"
#include "engine/device/input/keyboard_state.h"
#include "engine/core/scenes/content.h"
#include "engine/device/services/stand_ins.h"
#include "engine/core/store/memory_stores.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "support/temp_dir.h"

namespace tervanel {
namespace {

using ::tervanel::test_support::TempDir;

// Presses "k" from its first frame step, in the middle of a frame.
class KeyPresser : public Component {
 protected:
  void onFrame() override {
    // The flag limits this to one press; without it every frame would press "k" again and the
    // test's last frame would bring a second shot.
    if (!pressed_) KeyboardState::of(world()).press(world(), "k");
    pressed_ = true;
  }

 private:
  bool pressed_ = false;
};

// Every component on a small screen of the runtime's own device, capturing
// into a folder of the test's.
class ScreenshotKeyTest : public ::testing::Test {
 protected:
  // Capture folder, painter and report listener are all in place before the component is added, so
  // no frame can take a shot that goes elsewhere or is not reported.
  ScreenshotKeyTest() {
    registerAllComponents(registry);
    registry.kind<KeyPresser>("KeyPresser");
    runtime = std::make_unique<Runtime>(registry, content,
                                        standIns.fill(RuntimeServices{&stores.plain(), &stores.secure()}));
    standIns.attach(*runtime);
    // A shot has twice the screen's size, so 64 x 36 here is where the expected 128x72 comes from.
    // The cast to a reference throws if the runtime's device is not a SystemDevice.
    dynamic_cast<SystemDevice&>(runtime->device()).setScreenSize(64, 36);
    CaptureSettings::of(*runtime).dataFolder = folder.path();
    CaptureSettings::of(*runtime).painter = std::make_shared<PictureCapturePainter>(
        std::make_unique<view3d::CaptureWorldPainter>());
    runtime->setReportListener([this](const std::string& line) { reports.push_back(line); });
    ss = runtime->createObject("ScreenshotKey")->addComponent<ScreenshotKey>();
  }
  void press(const char* key) { KeyboardState::of(*runtime).press(*runtime, key); }
  void frame() { runtime->frame(1.0f / 60.0f); }
  // Keeps the order of the reports. Nothing clears the list, so the result covers the whole test
  // so far, not just the last frame.
  std::vector<std::string> shots() const {
    std::vector<std::string> written;
    for (const std::string& line : reports) {
      if (line.starts_with("screenshot ")) written.push_back(line);
    }
    return written;
  }

  // The runtime is built from the registry, content and stores, so these are declared before it:
  // members are destroyed in reverse order, and the runtime goes first.
  Registry registry;
  ContentLibrary content;
  MemoryStores stores;
  TempDir folder;
  StandIns standIns;
  std::unique_ptr<Runtime> runtime;
  std::vector<std::string> reports;
  Ref<ScreenshotKey> ss;
};

TEST_F(ScreenshotKeyTest, KInSuccessiveFramesWritesNumberedShotsAtTwiceTheScreen) {
  frame();
  press("k");
  frame();
  press("k");
  frame();
  EXPECT_EQ(shots(), (std::vector<std::string>{"screenshot ScreenShoot0.png 128x72",
                                               "screenshot ScreenShoot1.png 128x72"}));
  // The report lines only say that a shot was made; the files themselves are opened to check that
  // they are valid PNGs of that size.
  for (const char* name : {"ScreenShoot0.png", "ScreenShoot1.png"}) {
    const PngCheck check = checkPngFile(folder / name);
    EXPECT_TRUE(check.ok && check.width == 128 && check.height == 72) << name << check.error;
  }
  EXPECT_EQ(runtime->log().count("SS"), 2u);
  // The counter holds the next number: after shots 0 and 1 it is 2.
  EXPECT_EQ(ss->i(), 2);
  EXPECT_FALSE(ss->takeHiResShot());
}

TEST_F(ScreenshotKeyTest, OnlyKAndOnlyInTheFrameItWentDown) {
  press("j");
  frame();
  EXPECT_TRUE(shots().empty());
  press("k");
  frame();
  // Two more frames without a new press: a key that counted again in each frame would give three
  // shots instead of one.
  frame();
  frame();
  EXPECT_EQ(shots().size(), 1u);
  EXPECT_EQ(ss->i(), 1);
}

TEST_F(ScreenshotKeyTest, AKeyPressedDuringAFrameCountsInTheNextOne) {
  frame();
  runtime->createObject("Presser")->addComponent<KeyPresser>();
  frame();  // the presser starts and presses "k" in its frame step
  EXPECT_TRUE(shots().empty());
  frame();
  EXPECT_EQ(shots().size(), 1u);
  // One more frame shows that the press made in mid-frame is used up by a single shot.
  frame();
  EXPECT_EQ(shots().size(), 1u);
}

TEST_F(ScreenshotKeyTest, AHiddenScreenshotKeyTakesNoShot) {
  frame();
  ss->sceneObject().setActive(false);
  press("k");
  frame();
  EXPECT_TRUE(shots().empty());
  // No "SS" line either, so the hidden component did not even try. A shot that fails on writing
  // still logs "SS", as the missing-folder test shows.
  EXPECT_EQ(runtime->log().count("SS"), 0u);
}

TEST_F(ScreenshotKeyTest, AFreshComponentNumbersFromZeroAndReplacesTheOldFile) {
  frame();
  press("k");
  frame();
  ss->sceneObject().remove();
  // The counter belongs to the component, so the new one starts at 0 again and both report lines
  // name ScreenShoot0.png.
  Ref<ScreenshotKey> fresh = runtime->createObject("Again")->addComponent<ScreenshotKey>();
  frame();
  press("k");
  frame();
  EXPECT_EQ(shots(), (std::vector<std::string>{"screenshot ScreenShoot0.png 128x72",
                                               "screenshot ScreenShoot0.png 128x72"}));
  EXPECT_EQ(fresh->i(), 1);
}

TEST_F(ScreenshotKeyTest, AShotThatCannotBeWrittenStillCountsAndTheGameGoesOn) {
  // Neither folder level exists, so writing the file fails.
  CaptureSettings::of(*runtime).dataFolder = folder / "missing" / "deeper";
  frame();
  press("k");
  frame();
  frame();
  EXPECT_TRUE(shots().empty());
  EXPECT_EQ(runtime->log().count(LogLevel::Debug, "SS"), 1u);
  // The number moves on although no file was written; a later shot would be number 1.
  EXPECT_EQ(ss->i(), 1);
  std::size_t errors = 0;
  for (const LogLine& line : runtime->log().lines()) {
    if (line.level == LogLevel::Error) ++errors;
  }
  // The failure is logged once, and the second frame adds no further error.
  EXPECT_EQ(errors, 1u);
}

}  // namespace
}  // namespace tervanel
