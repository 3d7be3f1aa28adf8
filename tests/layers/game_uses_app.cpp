// A game source that reaches into the command line: the game's flags must refuse it.
#include "app/commands.h"
