#pragma once
// What the game asks of the application outside the game proper: opening a
// web address, and quitting. The run's application is reached through
// Application::of(world).

#include <string_view>

namespace tervanel {

class World;

class Application {
 public:
  static Application& of(World& world);

  // Hands the address to the device's opener (the browser, or the app
  // registered for it), reported on the timeline ("url open ADDRESS"). An
  // empty address, or one whose scheme is not http, https, mailto or market
  // (a file, a script, or text the opener would take as an option), is
  // refused with one error line.
  virtual void OpenURL(std::string_view address) = 0;
  // Asks the application to end: the session ends the run in order, saving
  // what is pending. Reported on the timeline ("quit requested").
  virtual void Quit() = 0;

 protected:
  ~Application() = default;  // the world owns the application
};

}  // namespace tervanel
