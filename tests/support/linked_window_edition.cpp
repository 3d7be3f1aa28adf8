// The tests link the window edition in: captures and play sessions use it
// directly, and no test process loads the window module.

#include "app/window_edition.h"

extern "C" const tervanel::WindowEdition* tervanel_window_edition();

namespace {

const bool linked = [] {
  tervanel::linkWindowEdition(*tervanel_window_edition());
  return true;
}();

}  // namespace
