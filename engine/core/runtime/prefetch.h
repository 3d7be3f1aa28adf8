#pragma once
// Starting a cache line's load early, for loops that walk memory they can
// name ahead of time.

namespace tervanel {

// Starts loading the cache line at `address`; never faults. Written out,
// because the compiler treats its own prefetch as having no effect and drops
// it from some branches.
inline void prefetchLine(const void* address) {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#elif defined(__aarch64__)
  asm volatile("prfm pldl1keep, %0" : : "Q"(*static_cast<const char*>(address)));
#else
  __builtin_prefetch(address);
#endif
}

}  // namespace tervanel
