/*
 * Hands the click on to the platform's application object, which does the actual quitting.
 */
#include "game/frontend/exit.h"

#include "game/platform/application.h"
#include "game/platform/registry.h"
#include "game/platform/world.h"

namespace tervanel {

void Exit::ExitApp() {
  Application::of(world()).Quit();
}

void registerExit(Registry& registry) {
  registry.kind<Exit>("Exit").operation("ExitApp", &Exit::ExitApp);
}

}  // namespace tervanel
