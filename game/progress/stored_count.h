#pragma once
// What the gold, potion and arrow counts share: a 32-bit count in the
// protected store, shown as a decimal integer on the displays that are set.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "game/platform/handles.h"

namespace tervanel {

class ProtectedSettingsStore;
class Text;

namespace counts {

// The stored count; when the store has none, `fallback` is written under the
// key (not saved) and returned.
std::int32_t loadOrCreate(ProtectedSettingsStore& store, std::string_view key,
                          std::int32_t fallback);

// count + delta, stopping at the 32-bit edges instead of wrapping around.
std::int32_t add(std::int32_t count, std::int64_t delta);

// Shows `count` on every display that is set.
void show(std::int32_t count, std::initializer_list<Ref<Text>> displays);

}  // namespace counts
}  // namespace tervanel
