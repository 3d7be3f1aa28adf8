#pragma once
// The engine's application: the implementation of the Application face, one
// per world, made by Application::of. Links leave through the world's
// LinkOpener, a quit sets its QuitRequest (engine/device/system/application_requests.h).

#include "game/platform/application.h"

namespace tervanel {

class SystemApplication final : public Application {
 public:
  void OpenURL(std::string_view address) override;
  void Quit() override;

  void attach(World& world) { world_ = &world; }

 private:
  World* world_ = nullptr;  // set by Application::of
};

}  // namespace tervanel
