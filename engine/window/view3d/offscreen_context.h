#pragma once
// A GL 3.3 core context with no window and no display: EGL on Mesa's
// surfaceless platform. What the headless runs' screen captures draw with.

#include <memory>
#include <string>

namespace tervanel::view3d {

class OffscreenContext {
 public:
  // A new context made current on this thread, or nullptr with `error` set
  // (no EGL, no surfaceless platform, no GL 3.3).
  static std::unique_ptr<OffscreenContext> create(std::string& error);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // Makes it the thread's current context again.
  bool makeCurrent();

 private:
  struct Impl;
  explicit OffscreenContext(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace tervanel::view3d
