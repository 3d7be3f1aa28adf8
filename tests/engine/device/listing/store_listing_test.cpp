/*
 * Tests the reader that turns the JSON text of a store listing into a package identifier and a web
 * address. On a fault it returns an empty result and adds a message to the caller's vector, naming
 * the file and the place in it. The shipped file is compared with the built-in values, a table of
 * faulty texts goes through one parameterized test, and a last test accepts a listing that differs
 * from the shipped one.
 */
#include "game/platform/store_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/text_file.h"
#include "engine/device/listing/store_listing_file.h"

namespace tervanel {
namespace {

TEST(StoreListingFile, TheShippedFileHoldsTheBuiltInValues) {
  std::string text;
  // This reads the real content file, so changing either that file or the built-in values alone
  // makes the test fail.
  ASSERT_TRUE(readTextFile(std::string(TERVANEL_CONTENT_DIR) + "/store_listing.json", text));
  std::vector<std::string> errors;
  const auto listing = readStoreListing("store_listing.json", text, errors);
  ASSERT_TRUE(listing) << errors.front();
  EXPECT_EQ(listing->packageId, StoreListing::builtIn().packageId);
  EXPECT_EQ(listing->webAddress, StoreListing::builtIn().webAddress);
}

// A row must hold a single fault, because the test expects exactly one error; the other member is
// therefore valid or, where the text is no object at all, never reached.
struct BadListing {
  const char* name;
  const char* text;
  const char* fault;  // the start of the one fault
};

class BadStoreListingTest : public ::testing::TestWithParam<BadListing> {};

TEST_P(BadStoreListingTest, IsRefusedNamingTheFileAndWhere) {
  std::vector<std::string> errors;
  EXPECT_FALSE(readStoreListing("listing.json", GetParam().text, errors));
  ASSERT_EQ(errors.size(), 1u);
  // Comparing just the start lets a row leave out wording that may vary, such as the JSON parser's
  // own message after "listing.json: ".
  EXPECT_TRUE(errors[0].starts_with(GetParam().fault)) << errors[0];
}

// A bare JSON member without braces, to be spliced into an object by the test that uses it.
constexpr const char* kAddress = R"("webAddress": "https://tervanel.example/store")";

// The package rows show the rule by parts: "tervanel" has one name where two are needed,
// "com..game" has an empty name in the middle, and "com.1game" has a name that starts with a
// digit.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadStoreListingTest,
    ::testing::Values(
        BadListing{"not_json", "{", "listing.json: "},
        BadListing{"not_an_object", "[1]", "listing.json: the whole file: expected an object"},
        BadListing{"no_package", R"({"webAddress": "https://tervanel.example/"})",
                   "listing.json: /packageId: expected a package identifier"},
        BadListing{"one_name_only", R"({"packageId": "tervanel", "webAddress": "https://a"})",
                   "listing.json: /packageId: expected"},
        BadListing{"empty_name", R"({"packageId": "com..game", "webAddress": "https://a"})",
                   "listing.json: /packageId: expected"},
        BadListing{"digit_first", R"({"packageId": "com.1game", "webAddress": "https://a"})",
                   "listing.json: /packageId: expected"},
        BadListing{"number_address", R"({"packageId": "com.tervanel.game", "webAddress": 5})",
                   "listing.json: /webAddress: expected an http or https address"},
        BadListing{"no_scheme",
                   R"({"packageId": "com.tervanel.game", "webAddress": "tervanel.example"})",
                   "listing.json: /webAddress: expected"},
        BadListing{"space", R"({"packageId": "com.tervanel.game", "webAddress": "https://a b"})",
                   "listing.json: /webAddress: expected"},
        BadListing{"bare_scheme", R"({"packageId": "com.tervanel.game", "webAddress": "https://"})",
                   "listing.json: /webAddress: expected"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreListingFile, AcceptsAnyWellFormedListing) {
  std::vector<std::string> errors;
  const auto listing = readStoreListing(
      "listing.json", std::string(R"({"packageId": "org.example_2.Game", )") + kAddress + "}",
      errors);
  ASSERT_TRUE(listing);
  // Digits, underscores and capitals are fine within a name, as long as the name does not begin
  // with a digit.
  EXPECT_EQ(listing->packageId, "org.example_2.Game");
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace tervanel
