#pragma once
// One-time start of the cryptography library, safe to call from anywhere.

namespace tervanel {

// True once the library is usable; the start runs only on the first call.
bool sodiumReady();

}  // namespace tervanel
