// A game source that reaches into the engine: the game's flags must refuse it.
#include "engine/core/runtime/runtime.h"
