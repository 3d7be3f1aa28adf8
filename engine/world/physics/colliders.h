#pragma once
// The contacts the physics reports to components.

#include "game/platform/handles.h"
#include "game/platform/physics.h"

namespace tervanel {

// While a contact is being reported: the receiving object's collider and the
// other object's one. Both empty outside a report.
struct ContactColliders {
  Ref<Collider> own;
  Ref<Collider> other;
};
ContactColliders reportedContact(World& world);

}  // namespace tervanel
