// The content folder a run uses when no setting names one: beside an
// installed binary, else the source tree's.

#include "app/content_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app_test_support.h"

namespace tervanel {
namespace {

namespace fs = std::filesystem;

TEST(ContentFolderTest, InstalledContentBesideTheBinaryWinsOverTheSourceTree) {
  app_test::TempDir prefix;
  fs::create_directories(prefix.path() / "bin");
  const std::string bin = (prefix.path() / "bin").string();
  const std::string source = "/src/tervanel/content";

  // A build folder's binary: nothing installed beside it.
  EXPECT_EQ(defaultContentFolder(bin, source), source);
  // No folder known for the binary.
  EXPECT_EQ(defaultContentFolder("", source), source);

  // A file where the folder should be is not content.
  fs::create_directories(prefix.path() / "share/tervanel");
  app_test::writeFile(prefix.path() / "share/tervanel/content", "not a folder");
  EXPECT_EQ(defaultContentFolder(bin, source), source);

  fs::remove(prefix.path() / "share/tervanel/content");
  fs::create_directories(prefix.path() / "share/tervanel/content");
  EXPECT_EQ(defaultContentFolder(bin, source),
            (prefix.path() / "share/tervanel/content").lexically_normal().string());
}

TEST(ContentFolderTest, TheExecutableFolderHoldsThisTestBinary) {
  const fs::path folder = executableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(fs::exists(folder / "tervanel_tests"));
}

}  // namespace
}  // namespace tervanel
