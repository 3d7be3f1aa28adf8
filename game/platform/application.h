#pragma once
// What the game asks of the application outside the game proper: opening a
// web address, and quitting.

#include <string_view>

namespace tervanel {

class World;

class Application {
 public:
  // Hands the address to the device's opener (the browser, or the app
  // registered for it), reported on the timeline ("url open ADDRESS"). An
  // empty address, or one whose scheme is not http, https, mailto or market
  // (a file, a script, or text the opener would take as an option), is
  // refused with one error line.
  static void OpenURL(World& world, std::string_view address);
  // Asks the application to end: the session ends the run in order, saving
  // what is pending. Reported on the timeline ("quit requested").
  static void Quit(World& world);
};

}  // namespace tervanel
