// The size a PNG file claims, read before decoding.

#include "engine/interface/canvas/png_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/interface/canvas/interface_picture.h"
#include "support/temp_dir.h"
#include "app/app_test_support.h"

namespace tervanel {
namespace {

TEST(PngHeader, ReadsTheClaimedSizeOrSaysWhatIsWrong) {
  const std::string good = app_test::pngClaiming(64, 32);
  struct Case {
    std::string bytes;
    std::string error;  // empty: read
  };
  const std::vector<Case> cases = {
      {good, ""},
      {"hello", "not a PNG file"},
      {good.substr(0, 20), "cut short before its header"},
      {good.substr(0, 12) + "IDAT" + good.substr(16), "its first chunk is not a 13-byte IHDR header"},
      {app_test::pngClaiming(0, 10), "its header gives a picture of 0x10 pixels"},
  };
  for (const Case& c : cases) {
    const PngHeader header = readPngHeader(c.bytes);
    EXPECT_EQ(header.ok, c.error.empty()) << c.error;
    EXPECT_EQ(header.error, c.error);
  }
  EXPECT_EQ(readPngHeader(good).width, 64u);
  EXPECT_EQ(readPngHeader(good).height, 32u);
}

// The largest side is still decoded; one pixel more is refused unread.
TEST(PngHeader, ASpriteAboveTheLargestSideIsRefusedBeforeDecoding) {
  test_support::TempDir folder{"tervanel-png"};
  const auto bomb = folder / "bomb.png";
  app_test::writeFile(bomb, app_test::pngClaiming(kLargestSpriteSide + 1, 1));
  const PngCheck refused = checkSpriteFile(bomb);
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error.find("claims 4097x1 pixels"), std::string::npos) << refused.error;

  app_test::writeFile(bomb, app_test::pngClaiming(kLargestSpriteSide, 1));
  const PngCheck decoded = checkSpriteFile(bomb);
  EXPECT_FALSE(decoded.ok);  // the token data does not decode: it got past the header
  EXPECT_NE(decoded.error.find("does not decode"), std::string::npos) << decoded.error;
}

}  // namespace
}  // namespace tervanel
