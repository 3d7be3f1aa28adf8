#pragma once
// The game's listing in the Android app store: its package identifier and
// the web address of its store page. Configuration (content/store_listing.json),
// not code.

#include <string>

namespace tervanel {

class World;

struct StoreListing {
  std::string packageId;
  std::string webAddress;

  // The built-in listing, the same values the shipped file holds.
  static StoreListing builtIn();
  // The listing of this run, read once; the built-in one (after an error
  // line naming the file and what is wrong) when the file is missing or faulty.
  static const StoreListing& of(World& world);
};

}  // namespace tervanel
