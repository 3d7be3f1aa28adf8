// A real window under Xvfb: tervanel play runs to the menu on an X server of
// its own and writes a screenshot of it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/window/desktop/paint_target.h"
#include "support/temp_dir.h"

namespace tervanel {
namespace {

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    if (std::filesystem::exists(std::filesystem::path(rest.substr(0, colon)) / program))
      return true;
    if (colon == std::string::npos) break;
    rest = rest.substr(colon + 1);
  }
  return false;
}

// Width and height from a PNG file's header, or 0, 0 when it is none.
std::array<std::uint32_t, 2> pngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  const std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!in || !std::equal(signature.begin(), signature.end(), head.begin())) return {0, 0};
  auto word = [&](int at) {
    return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
           (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]};
  };
  return {word(16), word(20)};
}

TEST(PlayWindowXvfb, OpensARealWindowAndTakesAScreenshotOfTheMenu) {
  if (!onPath("xvfb-run")) {
    GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb; tools/bootstrap.sh adds it)";
  }
  test_support::TempDir dir{"tervanel-xvfb"};
  const std::filesystem::path shot = dir / "menu.png";
  // 400 frames of 1/60 s: past the splash's 5.85 s, into the menu. Under the
  // sanitizers the child does not check leaks: the X11 stack keeps a message
  // bus client alive past the end (our own code's leaks are checked in
  // process by the dummy-driver tests).
  const std::string command =
      "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "
      "'-screen 0 1280x800x24' " +
      std::string(TERVANEL_BINARY) + " play --frames 400 --save-dir '" + (dir / "save").string() +
      "' --screenshot '" + shot.string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
  std::filesystem::create_directories(dir / "save");
  const int status = std::system(command.c_str());
  std::ifstream out(dir / "out.txt");
  const std::string said((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  ASSERT_EQ(status, 0) << said;
  EXPECT_EQ(said.find("no display"), std::string::npos) << said;
  EXPECT_NE(said.find("scene Menu"), std::string::npos) << said;
  EXPECT_NE(said.find("session end"), std::string::npos) << said;
  const auto size = pngSize(shot);
  EXPECT_EQ(size[0], 1280u) << said;
  EXPECT_EQ(size[1], 720u) << said;
  // Drawn through the window's GL context: the menu's camp in 3D, its sky
  // above the buttons.
  EXPECT_EQ(said.find("seen from above"), std::string::npos) << said;
  glm::ivec2 read{0};
  std::string error;
  const auto rgba = loadPngPixels(shot, read, error);
  ASSERT_TRUE(rgba.has_value()) << error;
  const std::size_t skyAt = (static_cast<std::size_t>(read.x) * 200 + 640) * 4;
  EXPECT_GT((*rgba)[skyAt + 2], (*rgba)[skyAt] + 30) << "blue sky above the camp";
}

}  // namespace
}  // namespace tervanel
