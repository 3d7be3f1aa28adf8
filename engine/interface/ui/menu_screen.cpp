/*
 * Registers the MenuScreen kind and exposes its mount as an authored field.
 */
#include "engine/interface/ui/menu_screen.h"

#include "engine/register_kits.h"
#include "game/platform/registry.h"

namespace tervanel {

void registerMenuScreen(Registry& registry) {
  registry.kind<MenuScreen>("MenuScreen").field("mount", &MenuScreen::mount);
}

}  // namespace tervanel
