// The "k" key's screenshot of a level in a headless run: the 3D view with
// the interface over it, drawn offscreen; where no GL can be had, the
// interface alone, said in one line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/window/desktop/paint_target.h"
#include "support/temp_dir.h"
#include "../engine/window/view3d/view3d_fixture.h"

namespace tervanel {
namespace {

struct ShotRun {
  int status = 0;
  std::string said;
};

ShotRun runLevelShot(const test_support::TempDir& dir, const std::string& environment) {
  std::ofstream(dir / "shot.txt") << "device screen 1280 720\nload Level1\nframe 3\nkey k\nframe\n"
                                     "expect screenshot ScreenShoot0.png 2560 1440\n";
  const std::string command = environment + " " + std::string(TERVANEL_BINARY) + " run --save-dir '" +
                              (dir / "save").string() + "' '" + (dir / "shot.txt").string() +
                              "' > '" + (dir / "out.txt").string() + "' 2>&1";
  ShotRun run;
  run.status = std::system(command.c_str());
  std::ifstream out(dir / "out.txt");
  run.said.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
  return run;
}

TEST(LevelScreenshot, ShowsTheLevelIn3DUnderTheInterface) {
  TERVANEL_NEED_GL();
  test_support::TempDir dir{"tervanel-level-shot"};
  const ShotRun run = runLevelShot(dir, "");
  ASSERT_EQ(run.status, 0) << run.said;
  EXPECT_EQ(run.said.find("no 3D view"), std::string::npos) << run.said;
  glm::ivec2 size{0};
  std::string error;
  const auto rgba = loadPngPixels(dir / "save" / "ScreenShoot0.png", size, error);
  ASSERT_TRUE(rgba.has_value()) << error;
  ASSERT_EQ(size, glm::ivec2(2560, 1440));
  const testing::Pixels picture{*rgba, size.x, size.y};
  // Sky between the bars at the top, ground below, and the gold hero in between.
  const glm::ivec2 open{size.x * 45 / 100, size.y * 6 / 100};
  const glm::vec3 sky = picture.around(open, 3);
  EXPECT_GT(sky.b, sky.r + 20.0f);
  const glm::vec3 ground = picture.around({size.x / 2, size.y - 20}, 3);
  EXPECT_GT(ground.g, ground.b + 20.0f);
  int gold = 0;
  for (int y = size.y / 3; y < size.y * 5 / 6; ++y) {
    for (int x = size.x * 2 / 5; x < size.x * 3 / 5; ++x) {
      const glm::vec3 c = picture.at(x, y);
      if (c.r > 150.0f && c.g > 100.0f && c.b < 80.0f) ++gold;
    }
  }
  EXPECT_GT(gold, 200) << "the hero's gold near the middle";
}

TEST(LevelScreenshot, WithoutGLTheInterfaceAloneIsCapturedAndSaidOnce) {
  test_support::TempDir dir{"tervanel-level-shot"};
  // No EGL vendor library: no GL can be had.
  const ShotRun run = runLevelShot(dir, "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json");
  ASSERT_EQ(run.status, 0) << run.said;
  const std::string line = "ScreenCapture: no 3D view (";
  const auto first = run.said.find(line);
  ASSERT_NE(first, std::string::npos) << run.said;
  EXPECT_EQ(run.said.find(line, first + 1), std::string::npos) << "said once";
  glm::ivec2 size{0};
  std::string error;
  const auto rgba = loadPngPixels(dir / "save" / "ScreenShoot0.png", size, error);
  ASSERT_TRUE(rgba.has_value()) << error;
  // Black where the interface leaves the picture empty, as before the 3D view.
  const testing::Pixels picture{*rgba, size.x, size.y};
  EXPECT_LT(testing::Pixels::brightness(picture.around({size.x * 45 / 100, size.y * 6 / 100}, 3)), 2.0f);
}

}  // namespace
}  // namespace tervanel
