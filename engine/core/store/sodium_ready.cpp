#include "engine/core/store/sodium_ready.h"

#include <sodium.h>

namespace tervanel {

bool sodiumReady() {
  // sodium_init() returns 1 when already started, which is fine too.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace tervanel
