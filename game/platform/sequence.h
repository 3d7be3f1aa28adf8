#pragma once
// Timed sequences: coroutines a component starts, which wait for seconds of
// game time or for the end of the frame. A sequence ends with its component.
//
//   Sequence SplashFade::run() {
//     co_await WaitSeconds{2.5f};
//     ...
//   }
//   void SplashFade::onStart() { startSequence(run()); }

#include <coroutine>
#include <exception>
#include <utility>

#include "game/platform/handles.h"

namespace tervanel {

class Sequence {
 public:
  struct promise_type {
    ComponentHandle owner;
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&&) = delete;
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine over to the engine.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Sequence(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Resumes after this many seconds of game time.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const;
  void await_resume() const noexcept {}
};

// Resumes at the end of the current frame.
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const;
  void await_resume() const noexcept {}
};

}  // namespace tervanel
