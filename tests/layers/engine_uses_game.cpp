// An engine source that reaches a game component's header: the engine's flags must refuse it.
#include "game/register_components.h"
