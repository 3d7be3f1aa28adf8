/*
 * Stores an integer as its XOR with a random mask, drawn afresh even when the same value is
 * assigned again.
 */
#include <sodium.h>

#include <cassert>

#include "engine/store/sodium_ready.h"
#include "game/platform/stores.h"

namespace tervanel {

void ProtectedInt::assign(std::int32_t value) {
  [[maybe_unused]] const bool ready = sodiumReady();
  assert(ready && "the cryptography library did not start");
  mask_ = randombytes_random();
  masked_ = static_cast<std::uint32_t>(value) ^ mask_;
}

}  // namespace tervanel
