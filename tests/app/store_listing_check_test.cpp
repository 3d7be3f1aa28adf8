// tervanel check on the store listing: a faulty file is a fault naming the
// file and where in it; a content folder without one has none.

#include <gtest/gtest.h>

#include <string>

#include "app/content_check.h"
#include "app_test_support.h"
#include "game/platform/registry.h"

namespace tervanel {
namespace {

TEST(StoreListingCheck, AFaultyListingIsNamedWithItsPointer) {
  app_test::TempDir root;
  Registry registry;
  EXPECT_TRUE(checkContent(registry, root.path()).faults.empty());
  app_test::writeFile(root / "store_listing.json",
                      R"({"packageId": "com.tervanel.game", "webAddress": "ftp://x"})");
  const ContentReport report = checkContent(registry, root.path());
  ASSERT_EQ(report.faults.size(), 1u);
  EXPECT_EQ(report.faults[0], (root / "store_listing.json").string() +
                                  ": /webAddress: expected an http or https address without "
                                  "spaces, found \"ftp://x\"");
}

}  // namespace
}  // namespace tervanel
