#pragma once
// Riding and swimming as the kits and the weapon loadout share them: the
// class-wide flags, and the registration of the kit pieces that read and
// write them (the animator, the hero's bow controller, swimming action and
// footsteps, and the horse kit).

namespace tervanel {

class Registry;

// Class-wide: they survive scene changes until the next level's loadout starts.
struct WeaponFlags {
  bool Mount = false;      // the hero is riding
  bool Swimmming = false;  // the hero or the mount is in water
};

}  // namespace tervanel
