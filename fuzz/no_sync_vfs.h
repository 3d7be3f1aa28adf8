#pragma once
// An SQLite file layer over the system's default one that skips every sync:
// a save that a crash could lose is fine for fuzzing, and a sync costs
// milliseconds where the rest of a save costs microseconds.

namespace tervanel::fuzz {

// Registers the layer on first use; its name, for SaveOptions::sqliteVfs.
const char* noSyncVfsName();

}  // namespace tervanel::fuzz
