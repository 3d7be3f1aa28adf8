/*
 * Builds interface elements in a test runtime, lays them out in screen units and checks the
 * pictures drawn from them, first in memory and then as PNG files written by a screen capture. A
 * capture takes its data folder and painter from the runtime's CaptureSettings, so these must be
 * set before the call. Its outcome comes back on two channels: successes reach the report
 * listener, while faults and reductions go to the runtime's log. A recording painter stands in
 * where only the job or the messages matter, and the size limits are also checked by themselves.
 */
#include "game/platform/screen_capture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/interface/canvas/capture_painter.h"
#include "engine/interface/canvas/capture_settings.h"
#include "engine/interface/canvas/interface_layout.h"
#include "engine/interface/canvas/interface_picture.h"
#include "engine/interface/canvas/picture_painter.h"
#include "engine/interface/canvas/run_screen_capture.h"
#include "engine/window/view3d/world_view.h"
#include "engine/core/runtime/runtime_fixture.h"
#include "engine/device/system/device.h"
#include "engine/interface/ui/widgets.h"
#include "game/platform/log.h"
#include "support/temp_dir.h"

namespace tervanel {
namespace {

using ::tervanel::test_support::TempDir;
using ::tervanel::testing::RuntimeFixture;

// The expected values below are worked out from this size: a capture at factor 2 is 640x360, and a
// height y from the bottom is picture row 180 - y at scale 1.
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 180;

// A small screen of its own, and helpers that put interface elements on it.
class InterfaceFixture : public RuntimeFixture {
 protected:
  // The screen size is set before any test lays out or captures anything. The cast is to a
  // reference, so a runtime with another kind of device throws here instead of running at a wrong
  // size.
  InterfaceFixture() {
    dynamic_cast<SystemDevice&>(runtime().device()).setScreenSize(kScreenWidth, kScreenHeight);
    runtime().setReportListener([this](const std::string& line) { reports.push_back(line); });
  }

  // An element `size` large, its lower-left corner at `corner` of its parent.
  ObjectHandle element(const std::string& name, glm::vec2 corner, glm::vec2 size,
                       ObjectHandle parent = {}) {
    // Both anchors and the pivot sit at the lower-left corner, so the anchored position is the
    // offset of that corner from the parent's and the size delta is the whole size. With anchors
    // apart, the delta would be added to the stretched size instead.
    const ObjectHandle object = runtime().createObject(name, parent);
    RectTransform& rect = *object->addComponent<RectTransformWidget>();
    rect.anchorMin = rect.anchorMax = glm::vec2(0.0f);
    rect.pivot = glm::vec2(0.0f);
    rect.anchoredPosition = corner;
    rect.sizeDelta = size;
    return object;
  }
  void paint(ObjectHandle object, glm::vec4 color) {
    object->addComponent<ImageWidget>()->color = color;
  }
  void write(ObjectHandle object, const std::string& words) {
    object->addComponent<Text>()->text = words;
  }

  // The interface drawn at `scale` times the screen.
  std::unique_ptr<InterfacePicture> draw(int scale = 1) {
    std::string error;
    auto picture = InterfacePicture::create(kScreenWidth * scale, kScreenHeight * scale, error);
    EXPECT_TRUE(picture) << error;
    // Callers assert on the pointer, so a picture that could not be made ends the test there and
    // is not dereferenced.
    if (!picture) return nullptr;
    std::vector<std::string> problems;
    // The layout is made for the 320 x 180 screen whatever the scale; only the drawing is
    // enlarged. At scale 2 an element at x = 20 therefore starts at picture column 40.
    picture->draw(layOutInterface(runtime(), glm::vec2(kScreenWidth, kScreenHeight)),
                  static_cast<float>(scale), fonts, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    return picture;
  }

  InterfaceFonts fonts;
  std::vector<std::string> reports;
};

// Allows 2 steps either way for rounding and blending, as 0.5 * 255 = 127.5 may land on either
// side. Alpha is not compared.
void expectColor(const InterfacePicture& picture, int x, int y, int r, int g, int b) {
  const InterfacePicture::Pixel pixel = picture.pixel(x, y);
  EXPECT_NEAR(pixel.r, r, 2) << "at " << x << "," << y;
  EXPECT_NEAR(pixel.g, g, 2) << "at " << x << "," << y;
  EXPECT_NEAR(pixel.b, b, 2) << "at " << x << "," << y;
}

// The helpers are mixed in beside the gtest base, so that they also serve the parameterised suite
// below.
class InterfacePictureTest : public ::testing::Test, public InterfaceFixture {};

TEST_F(InterfacePictureTest, PanelsLieWhereTheirRectanglesPutThemAndChildrenCoverParents) {
  // A blue panel 100 x 50 with its lower-left corner at (20, 30); a red
  // child fills its right half; a hidden green one would cover it all.
  const ObjectHandle panel = element("Panel", {20, 30}, {100, 50});
  paint(panel, {0.2f, 0.4f, 0.8f, 1.0f});
  const ObjectHandle half = runtime().createObject("Half", panel);
  RectTransform& rect = *half->addComponent<RectTransformWidget>();
  // The anchors stretch the child over the right half of the panel, x 70 … 120 on the screen and
  // columns 140 … 240 at scale 2, so the probe at column 200 meets it and the one at column 60
  // does not.
  rect.anchorMin = {0.5f, 0.0f};
  rect.anchorMax = {1.0f, 1.0f};
  paint(half, {1.0f, 0.0f, 0.0f, 1.0f});
  const ObjectHandle hidden = element("Hidden", {0, 0}, {320, 180}, panel);
  paint(hidden, {0.0f, 1.0f, 0.0f, 1.0f});
  // It was created last and would be drawn over its siblings, so a layout that kept inactive
  // objects would turn the probes inside the panel green.
  hidden->setActive(false);

  const auto picture = draw(2);
  ASSERT_TRUE(picture);
  // Screen y runs upwards from the bottom; picture rows downwards from the
  // top: the panel spans rows (180 - 80) * 2 … (180 - 30) * 2 = 200 … 300.
  expectColor(*picture, 60, 250, 51, 102, 204);  // the panel's left half
  expectColor(*picture, 200, 250, 255, 0, 0);    // the child on its right half
  expectColor(*picture, 60, 195, 0, 0, 0);       // just above the panel
  // The panel starts at x = 20, which is column 40 at scale 2, so column 39 is the last one
  // outside it.
  expectColor(*picture, 39, 250, 0, 0, 0);       // just left of it
  expectColor(*picture, 60, 301, 0, 0, 0);       // just below it
}

TEST_F(InterfacePictureTest, AHigherCanvasOrderIsDrawnAboveWhateverTheSceneOrder) {
  const ObjectHandle top = element("Top", {0, 0}, {320, 180});
  // This element is created first, so by scene order alone the yellow one would cover it. Only the
  // sorting order keeps blue on top.
  top->addComponent<Canvas>()->sortingOrder = 5;
  paint(top, {0.0f, 0.0f, 1.0f, 1.0f});
  const ObjectHandle later = element("Later", {0, 0}, {320, 180});
  paint(later, {1.0f, 1.0f, 0.0f, 1.0f});
  const auto picture = draw();
  ASSERT_TRUE(picture);
  expectColor(*picture, 160, 90, 0, 0, 255);
}

TEST_F(InterfacePictureTest, HalfTransparentPanelsBlendWithWhatLiesBelow) {
  paint(element("Below", {0, 0}, {320, 180}), {1.0f, 1.0f, 1.0f, 1.0f});
  const ObjectHandle veil = element("Veil", {0, 0}, {320, 180});
  paint(veil, {0.0f, 0.0f, 0.0f, 1.0f});
  // The colour's own alpha stays 1 and only the drawn alpha is halved. Black at 0.5 over white
  // gives 255 * 0.5 = 127.5, within the tolerance around 128.
  veil->getComponent<Image>()->setDrawnAlpha(0.5f);
  const auto picture = draw();
  ASSERT_TRUE(picture);
  expectColor(*picture, 10, 10, 128, 128, 128);
}

// The leftmost and rightmost columns with ink (any bright pixel) in rows
// from `top` to `bottom`; -1, -1 when there is none.
std::pair<int, int> inkColumns(const InterfacePicture& picture, int top, int bottom) {
  int first = -1;
  int last = -1;
  for (int x = 0; x < picture.width(); ++x) {
    for (int y = top; y < bottom; ++y) {
      // Only red is read, which is enough for light text on the black ground; a threshold of 96
      // passes over the faint edges of smoothed letters. One such pixel settles a column, and as x
      // only grows, the latest hit is the rightmost.
      if (picture.pixel(x, y).r > 96) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
  return {first, last};
}

// One language's sample; the flag picks which edge the ink is expected at.
struct Writing {
  const char* language;
  const char* words;
  bool rightToLeft;
};

class TextDirectionTest : public ::testing::TestWithParam<Writing>, public InterfaceFixture {};

TEST_P(TextDirectionTest, InkStartsAtTheEdgeWhereTheScriptBegins) {
  // A text 300 wide across rows 40 … 80 of the picture.
  write(element("Label", {10, 100}, {300, 40}), GetParam().words);
  const auto picture = draw();
  ASSERT_TRUE(picture);
  // The label spans y 100 … 140 from the bottom, which is rows 180 - 140 = 40 up to 180 - 100 =
  // 80, the last one excluded.
  const auto [first, last] = inkColumns(*picture, 40, 80);
  ASSERT_GE(first, 0) << "no ink at all";
  if (GetParam().rightToLeft) {
    EXPECT_GE(last, 300);   // ends at the right edge, x = 310
    EXPECT_GT(first, 160);  // a short word stays on the right half
  } else {
    EXPECT_LE(first, 20);  // starts at the left edge, x = 10
    EXPECT_LT(last, 160);
  }
  EXPECT_LT(last, 311);  // clipped to its rectangle
}

// The language becomes the test's name, as gtest takes only ASCII letters, digits and underscores
// there; the words themselves would be refused.
INSTANTIATE_TEST_SUITE_P(Languages, TextDirectionTest,
                         ::testing::Values(Writing{"Arabic", "العربية", true},
                                           Writing{"Urdu", "اردو ٹھیک", true},
                                           Writing{"Turkish", "Türkçe", false},
                                           Writing{"Russian", "Русский", false}),
                         [](const auto& info) { return std::string(info.param.language); });

class ScreenCaptureTest : public ::testing::Test, public InterfaceFixture {
 protected:
  // The settings belong to this fixture's runtime, so tests do not share a folder or painter. The
  // folder is a member and so already exists when this body runs. Tests that need another folder
  // or painter overwrite these values before they capture.
  ScreenCaptureTest() {
    CaptureSettings::of(runtime()).dataFolder = folder.path();
    CaptureSettings::of(runtime()).painter = std::make_shared<PictureCapturePainter>(
        std::make_unique<view3d::CaptureWorldPainter>());
  }
  TempDir folder;
};

TEST_F(ScreenCaptureTest, WritesAPngOfTheScreenTimesTheFactorIntoTheDataFolder) {
  paint(element("Panel", {0, 0}, {100, 100}), {1.0f, 0.5f, 0.0f, 1.0f});
  ScreenCapture::of(runtime()).CaptureScreenshot("ScreenShoot0.png", 2);
  const PngCheck check = checkPngFile(folder / "ScreenShoot0.png");
  ASSERT_TRUE(check.ok) << check.error;
  EXPECT_EQ(check.width, 2 * kScreenWidth);
  EXPECT_EQ(check.height, 2 * kScreenHeight);
  EXPECT_EQ(reports, (std::vector<std::string>{"screenshot ScreenShoot0.png 640x360",
                                               "message msg_screenshot_saved"}));
  // The picture is written under this partial name first; none may be left once the capture is
  // done.
  EXPECT_FALSE(std::filesystem::exists(folder / "ScreenShoot0.png.part"));
  EXPECT_TRUE(runtime().log().lines().empty());
  // The file holds the colours drawn: orange in the panel's rows at the
  // bottom left; above it what lies under the interface (the 3D view's sky
  // where GL runs, black where it does not).
  const auto panel = pngPixel(folder / "ScreenShoot0.png", 50, 2 * kScreenHeight - 50);
  ASSERT_TRUE(panel);
  // The panel covers columns 0 … 200 and rows 160 … 360, so (50, 310) lies well inside it. The
  // match is exact here, with 0.5 stored as 128.
  EXPECT_EQ(std::vector<int>({panel->r, panel->g, panel->b, panel->a}),
            std::vector<int>({255, 128, 0, 255}));
  const auto above = pngPixel(folder / "ScreenShoot0.png", 50, 10);
  ASSERT_TRUE(above);
  // What lies here depends on whether GL runs, so the test only rules out the panel's orange, and
  // then asks that the pixel be opaque.
  EXPECT_NE(std::vector<int>({above->r, above->g, above->b}), std::vector<int>({255, 128, 0}));
  EXPECT_EQ(above->a, 255);
}

TEST_F(ScreenCaptureTest, APictureKeepsItsColoursAfterItIsSaved) {
  paint(element("Panel", {0, 0}, {320, 180}), {0.0f, 0.25f, 1.0f, 1.0f});
  const auto picture = draw();
  ASSERT_TRUE(picture);
  std::string error;
  ASSERT_TRUE(picture->savePng(folder / "kept.png", error)) << error;
  // Read after the save: a conversion for the file made in place would show here as changed or
  // swapped channels. 0.25 * 255 = 63.75 is stored as 64.
  expectColor(*picture, 10, 10, 0, 64, 255);
  const auto saved = pngPixel(folder / "kept.png", 10, 10);
  ASSERT_TRUE(saved);
  EXPECT_EQ(std::vector<int>({saved->r, saved->g, saved->b}), std::vector<int>({0, 64, 255}));
}

TEST_F(ScreenCaptureTest, AFolderThatCannotTakeTheFileIsOneErrorLineAndTheGameGoesOn) {
  // A file stands where the folder should be: nothing can be written below it.
  const std::filesystem::path blocked = folder / "blocked";
  std::ofstream(blocked) << "not a folder";
  CaptureSettings::of(runtime()).dataFolder = blocked;
  addRecorder("after");
  ScreenCapture::of(runtime()).CaptureScreenshot("ScreenShoot0.png", 2);
  // The failure comes back as a log line, not an exception, and the empty reports below show that
  // no saved message is sent for it.
  ASSERT_EQ(runtime().log().lines().size(), 1u);
  EXPECT_TRUE(runtime().log().lines()[0].text.starts_with(
      "ScreenCapture: ScreenShoot0.png was not written: cannot write"));
  EXPECT_TRUE(reports.empty());
  // The object added before the failed capture must still go through its load, enable and start,
  // which shows that the loop runs on.
  frames(2);
  EXPECT_EQ(events(), (std::vector<std::string>{"after.load", "after.enable", "after.start"}));
}

// A link planted where the partial file goes is removed, not followed; the
// picture is not world-writable even under umask 000.
TEST_F(ScreenCaptureTest, APlantedLinkForThePartialFileIsNotFollowed) {
  TempDir outside;
  const std::filesystem::path victim = outside / "victim.txt";
  std::ofstream(victim) << "keep me";
  std::filesystem::create_symlink(victim, folder / "ScreenShoot0.png.part");
  // With no mask, the file's mode is just what the capture asks for. A usual mask such as 022
  // would strip the write bits and hide a mode that is too open. The mask holds for the whole
  // process, so it is put back right after the call.
  const mode_t oldMask = ::umask(0);
  ScreenCapture::of(runtime()).CaptureScreenshot("ScreenShoot0.png", 2);
  ::umask(oldMask);
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
  ASSERT_TRUE(checkPngFile(folder / "ScreenShoot0.png").ok);
  // symlink_status looks at the link itself. A plain exists follows it, and would call a link
  // whose target is gone absent.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder / "ScreenShoot0.png.part")));
  const auto perms = std::filesystem::status(folder / "ScreenShoot0.png").permissions();
  EXPECT_EQ(perms & std::filesystem::perms::others_write, std::filesystem::perms::none);
  EXPECT_EQ(perms & std::filesystem::perms::group_write, std::filesystem::perms::none);
}

TEST_F(ScreenCaptureTest, ARunWithoutADataFolderWritesNothing) {
  // An empty path means that the run has no data folder; the capture then logs one line and
  // reports nothing.
  CaptureSettings::of(runtime()).dataFolder.clear();
  ScreenCapture::of(runtime()).CaptureScreenshot("ScreenShoot0.png", 2);
  EXPECT_EQ(runtime().log().count(
                "ScreenCapture: ScreenShoot0.png was not written: the game has no data folder."),
            1u);
  EXPECT_TRUE(reports.empty());
}

// A painter that keeps the job it is given and answers as told.
class RecordingPainter : public CapturePainter {
 public:
  bool paint(Runtime&, const CaptureJob& job, std::vector<std::string>& problems,
             std::string& error) override {
    // The job is copied, so a test can inspect it after the capture has returned. The problems are
    // added whether or not the picture fails, since a painter can have both to tell.
    jobs.push_back(job);
    problems.insert(problems.end(), said.begin(), said.end());
    error = failure;
    return failure.empty();
  }
  std::vector<CaptureJob> jobs;
  std::vector<std::string> said;
  std::string failure;  // empty: the picture is written
};

TEST_F(ScreenCaptureTest, ThePainterIsGivenTheLaidOutInterfaceAtTheCapturesSize) {
  // The test keeps its own share of the painter, to read the recorded jobs once the capture is
  // over.
  auto painter = std::make_shared<RecordingPainter>();
  CaptureSettings::of(runtime()).painter = painter;
  paint(element("Panel", {10, 20}, {100, 50}), glm::vec4(1, 0, 0, 1));
  captureScreenshot(runtime(), "shot.png", 2);
  ASSERT_EQ(painter->jobs.size(), 1u);
  const CaptureJob& job = painter->jobs.front();
  EXPECT_EQ(job.pixels, glm::ivec2(2 * kScreenWidth, 2 * kScreenHeight));
  EXPECT_FLOAT_EQ(job.scale, 2.0f);
  EXPECT_EQ(job.file, folder / "shot.png");
  // The items are laid out at the screen's size, not the picture's; the enlargement travels
  // separately as the job's scale. Only the number of items is compared.
  EXPECT_EQ(job.items.size(), layOutInterface(runtime(), glm::vec2(kScreenWidth, kScreenHeight)).size());
  EXPECT_FALSE(job.items.empty());
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front(), "screenshot shot.png 640x360");
}

TEST_F(ScreenCaptureTest, WhatThePainterCannotDoIsSaidAndAFailedPictureIsNotReported) {
  // What the painter answers and what must follow from it. Each problem or failure is wrapped into
  // a log line with a prefix and a full stop: "no font" becomes "ScreenCapture: no font.". A
  // problem alone still leaves a written, reported picture; a failure does not.
  struct Case {
    const char* name;
    bool withPainter;
    std::vector<std::string> said;
    std::string failure;
    std::vector<std::string> lines;
    bool reported;
  };
  const Case cases[] = {
      {"no painter", false, {}, "",
       {"ScreenCapture: a.png was not written: this run has nothing to draw pictures with."}, false},
      {"a failed picture", true, {"no font"}, "window module not found: /x/tervanel-window.so",
       {"ScreenCapture: no font.",
        "ScreenCapture: a.png was not written: window module not found: /x/tervanel-window.so."},
       false},
      {"a picture with a problem", true, {"no sprite \"lock\""}, "",
       {"ScreenCapture: no sprite \"lock\"."}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reports start afresh for each case, but the log keeps growing. The count of 1 below
    // therefore holds only while no two cases expect the same line.
    reports.clear();
    auto painter = std::make_shared<RecordingPainter>();
    painter->said = c.said;
    painter->failure = c.failure;
    CaptureSettings::of(runtime()).painter = c.withPainter ? painter : nullptr;
    captureScreenshot(runtime(), "a.png", 1);
    for (const std::string& line : c.lines) EXPECT_EQ(runtime().log().count(line), 1u) << line;
    EXPECT_EQ(!reports.empty(), c.reported);
  }
}

// A request is cut down when it passes 16384 * 16384 = 268435456 pixels or 32768 on a side,
// keeping the screen's shape and rounding down. For 16384x8193 at factor 2, 32768x16386 is too
// many pixels; the largest scale is sqrt(268435456 / (16384 * 8193)) = 1.41413, giving 23169.06 by
// 11585.94, so 23169x11585. A screen with an empty side gives 0x0 and does not count as reduced.
TEST(CaptureSize, AnAskedSizeBeyondTheLimitsIsTheLargestOfTheScreensShapeWithin) {
  struct Case {
    glm::ivec2 screen;
    int factor;
    glm::ivec2 pixels;
    bool reduced;
  };
  const Case cases[] = {
      {{1920, 1080}, 2, {3840, 2160}, false},
      {{16384, 8192}, 1, {16384, 8192}, false},
      {{16384, 16384}, 1, {16384, 16384}, false},  // exactly the pixel limit
      {{16384, 16384}, 2, {16384, 16384}, true},
      {{16384, 16383}, 2, {16384, 16383}, true},
      {{16000, 16384}, 2, {16190, 16579}, true},
      {{11586, 11586}, 2, {16384, 16384}, true},
      {{16384, 8193}, 2, {23169, 11585}, true},
      {{16384, 1}, 4, {32768, 2}, true},  // the side limit
      {{0, 100}, 2, {0, 0}, false},
  };
  for (const Case& c : cases) {
    const CaptureSize size = captureSizeFor(c.screen, c.factor);
    const std::string label = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) +
                              " times " + std::to_string(c.factor);
    EXPECT_EQ(size.pixels, c.pixels) << label;
    EXPECT_EQ(size.reduced, c.reduced) << label;
    // Widened before multiplying, so that a wrong, huge size fails the comparison instead of
    // overflowing an int.
    EXPECT_LE(std::int64_t{size.pixels.x} * size.pixels.y, kMaxCapturePixels) << label;
    // The screen drawn at the scale fits the picture.
    EXPECT_LE(c.screen.x * size.scale, size.pixels.x + 1e-6) << label;
    // Rounding down shortens the sides unequally, so the scale must suit the tighter one: for
    // 23169x11585 that is 11585 / 8193 = 1.41401, not 23169 / 16384 = 1.41412. For the 0x100
    // screen this leaves practically no scale but 0.
    EXPECT_LE(c.screen.y * size.scale, size.pixels.y + 1e-6) << label;
  }
}

TEST_F(ScreenCaptureTest, TheLargestScreenIsCapturedWithinTheLimitAndSaysSoInOneLine) {
  // Factor 2 asks for 32768x32768, which keeps to the side limit but has four times the pixels
  // allowed, so the capture falls back to 16384x16384, a scale of 1.
  dynamic_cast<SystemDevice&>(runtime().device()).setScreenSize(16384, 16384);
  // A panel over the lower right quarter: drawn at the reduced scale, it
  // still covers that quarter of the picture.
  paint(element("Panel", {8192, 0}, {8192, 8192}), {1.0f, 0.0f, 0.0f, 1.0f});
  ScreenCapture::of(runtime()).CaptureScreenshot("ScreenShoot0.png", 2);
  const PngCheck check = checkPngFile(folder / "ScreenShoot0.png");
  ASSERT_TRUE(check.ok) << check.error;
  EXPECT_EQ(check.width, 16384);
  EXPECT_EQ(check.height, 16384);
  EXPECT_EQ(reports, (std::vector<std::string>{"screenshot ScreenShoot0.png 16384x16384",
                                               "message msg_screenshot_saved"}));
  // The reduction is logged as an error although the picture is written and reported as saved, so
  // a log line alone does not mean that a capture failed.
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "ScreenCapture: ScreenShoot0.png is written at 16384x16384, not "
                                  "the 32768x32768 asked: a capture holds at most 268435456 "
                                  "pixels and 32768 on a side."),
            1u);
  EXPECT_EQ(runtime().log().lines().size(), 1u);
}

TEST(PngCheck, RefusesWhatIsNoWholePng) {
  TempDir folder;
  std::ofstream(folder / "text.png") << "hello";
  // A true signature with nothing after it.
  std::ofstream(folder / "cut.png", std::ios::binary) << "\x89PNG\r\n\x1a\n";
  // A file that is not there gets the same kind of answer as one with bad contents: a result whose
  // ok is false.
  EXPECT_FALSE(checkPngFile(folder / "missing.png").ok);
  EXPECT_FALSE(checkPngFile(folder / "text.png").ok);
  EXPECT_FALSE(checkPngFile(folder / "cut.png").ok);
}

}  // namespace
}  // namespace tervanel
