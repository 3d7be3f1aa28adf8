#pragma once
// Scene loading by name, directly or in the background with held-back activation.

#include <memory>
#include <string>
#include <string_view>

namespace tervanel {

struct SceneLoadState {
  std::string sceneName;
  bool activationAllowed = false;
  bool done = false;    // true once the new scene is the active one
  bool failed = false;  // the scene does not exist: nothing will be loaded
};

// Handle of a pending background load.
class SceneLoadHandle {
 public:
  SceneLoadHandle() = default;
  explicit SceneLoadHandle(std::shared_ptr<SceneLoadState> state) : state_(std::move(state)) {}

  explicit operator bool() const { return state_ != nullptr; }
  bool isDone() const { return state_ && state_->done; }
  bool failed() const { return state_ && state_->failed; }
  void allowActivation() {
    if (state_) state_->activationAllowed = true;
  }
  bool activationAllowed() const { return state_ && state_->activationAllowed; }

 private:
  std::shared_ptr<SceneLoadState> state_;
};

class SceneManager {
 public:
  virtual ~SceneManager() = default;
  virtual std::string activeSceneName() const = 0;
  virtual bool hasScene(std::string_view name) const = 0;
  // Replaces the current scenes at the end of this frame (at once outside a frame).
  virtual void loadScene(std::string_view name) = 0;
  // Prepares the scene; it replaces the current scenes once activation is allowed.
  virtual SceneLoadHandle loadSceneInBackground(std::string_view name) = 0;
};

}  // namespace tervanel
