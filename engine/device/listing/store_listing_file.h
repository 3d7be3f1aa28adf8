#pragma once
// Reads the store listing file, content/store_listing.json:
//   {"packageId": "com.tervanel.game",
//    "webAddress": "https://..."}
// Both are required: the package identifier as Android writes one (two or
// more dot-separated names of letters, digits and '_', each starting with a
// letter), the web address an http or https address without spaces.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/platform/store_listing.h"

namespace tervanel {

inline constexpr std::string_view kStoreListingName = "store_listing";  // content/NAME.json

// The listing, or nullopt with every fault appended to `errors` as
// "ORIGIN: /pointer: what was expected".
std::optional<StoreListing> readStoreListing(std::string_view origin, std::string_view text,
                                             std::vector<std::string>& errors);

}  // namespace tervanel
