#include <sodium.h>

#include <array>
#include <cassert>
#include <cstddef>

#include "engine/core/store/sodium_ready.h"
#include "game/platform/stores.h"

namespace tervanel {

namespace {

// Masks drawn from the system's randomness a batch at a time: one system
// call per 64 writes instead of one per write.
std::uint32_t freshMask() {
  thread_local std::array<std::uint32_t, 64> batch;
  thread_local std::size_t left = 0;
  if (left == 0) {
    [[maybe_unused]] const bool ready = sodiumReady();
    assert(ready && "the cryptography library did not start");
    randombytes_buf(batch.data(), sizeof batch);
    left = batch.size();
  }
  return batch[--left];
}

}  // namespace

void ProtectedInt::assign(std::int32_t value) {
  mask_ = freshMask();
  masked_ = static_cast<std::uint32_t>(value) ^ mask_;
}

}  // namespace tervanel
