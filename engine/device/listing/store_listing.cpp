/*
 * Gives a world its store listing, a package identifier and a web address read from JSON content.
 * StoreListing::of fetches the text, readStoreListing parses and checks it, and the result stays
 * in the world's shared RunListing, so later calls return it without reading again. Faults are
 * gathered as strings on the way and logged by StoreListing::of, which then falls back to the
 * built-in listing.
 */
#include "game/platform/store_listing.h"

#include <cctype>

#include "engine/device/listing/store_listing_file.h"
#include "engine/core/scenes/content_json.h"
#include "game/platform/log.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

bool isPackageId(std::string_view id) {
  int names = 0;
  std::size_t start = 0;
  // The bound is <= so that a trailing dot gets one more pass: "a." yields "a", then an empty name
  // at start 2, which is refused. "a.b" leaves the loop with start 4, past its size of 3, and two
  // names counted.
  while (start <= id.size()) {
    const std::size_t dot = std::min(id.find('.', start), id.size());
    const std::string_view name = id.substr(start, dot - start);
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name.front()))) return false;
    for (char c : name) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    ++names;
    start = dot + 1;
  }
  return names >= 2;
}

bool isWebAddress(std::string_view address) {
  const bool schemed = address.starts_with("https://") || address.starts_with("http://");
  const std::size_t host = address.find("//") + 2;
  if (!schemed || address.size() == host) return false;
  for (char c : address) {
    if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c)))
      return false;
  }
  return true;
}

// The text under `key`, or nullopt after a fault.
std::optional<std::string> member(const nlohmann::ordered_json& doc, std::string_view origin,
                                  const char* key, bool (*valid)(std::string_view),
                                  std::string_view expected, std::vector<std::string>& errors) {
  const std::string at = std::string(origin) + ": /" + key + ": expected ";
  const auto found = doc.find(key);
  if (found == doc.end() || !found->is_string()) {
    errors.push_back(at + std::string(expected));
    return std::nullopt;
  }
  const std::string& value = found->get_ref<const std::string&>();
  if (!valid(value)) {
    errors.push_back(at + std::string(expected) + ", found \"" + value + "\"");
    return std::nullopt;
  }
  return value;
}

// The listing of one run, read on first use.
struct RunListing {
  std::optional<StoreListing> listing;
};

}  // namespace

StoreListing StoreListing::builtIn() {
  return StoreListing{"com.tervanel.game",
                      "https://store.tervanel.example/apps/details?id=com.tervanel.game"};
}

std::optional<StoreListing> readStoreListing(std::string_view origin, std::string_view text,
                                             std::vector<std::string>& errors) {
  const auto doc = parseContentJson(origin, text, errors);
  if (!doc) return std::nullopt;
  if (!doc->is_object()) {
    errors.push_back(std::string(origin) +
                     ": the whole file: expected an object with packageId and webAddress");
    return std::nullopt;
  }
  const auto packageId =
      member(*doc, origin, "packageId", isPackageId,
             "a package identifier such as \"com.tervanel.game\" (dot-separated names)", errors);
  // Both members are read before either result is tested, so one pass collects the faults of both.
  const auto webAddress = member(*doc, origin, "webAddress", isWebAddress,
                                 "an http or https address without spaces", errors);
  if (!packageId || !webAddress) return std::nullopt;
  return StoreListing{*packageId, *webAddress};
}

const StoreListing& StoreListing::of(World& world) {
  RunListing& run = world.shared<RunListing>();
  if (run.listing) return *run.listing;
  const std::string origin = std::string(kStoreListingName) + ".json";
  std::vector<std::string> errors;
  if (const auto text = world.contentData(kStoreListingName)) {
    run.listing = readStoreListing(origin, *text, errors);
  } else {
    errors.push_back(origin + ": the file is missing");
  }
  if (!run.listing) {
    for (const std::string& error : errors) world.log().error(error);
    world.log().error(origin + ": the built-in store listing is used instead");
    // Keeping the fallback in the run as well means the faults are logged once, not at every call.
    run.listing = builtIn();
  }
  return *run.listing;
}

}  // namespace tervanel
