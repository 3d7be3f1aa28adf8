#pragma once
// The weapon loadout's class-wide flags: they survive scene changes until the
// next level's loadout starts.

namespace tervanel {

struct SilahFlags {
  bool Mount = false;      // the hero is riding
  bool Swimmming = false;  // the hero or the mount is in water
};

}  // namespace tervanel
