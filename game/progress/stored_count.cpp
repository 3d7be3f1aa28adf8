/*
 * Reads, adds to and shows a count through free functions that keep no state of their own. The add
 * function only computes, so storing and saving the result is left to the caller.
 */
#include "game/progress/stored_count.h"

#include <algorithm>
#include <limits>
#include <string>

#include "game/platform/stores.h"
#include "game/platform/widgets.h"

namespace tervanel::counts {

std::int32_t loadOrCreate(ProtectedSettingsStore& store, std::string_view key,
                          std::int32_t fallback) {
  if (store.hasKey(key)) return store.get(key);
  store.set(key, fallback);
  return fallback;
}

std::int32_t add(std::int32_t count, std::int64_t delta) {
  // The sum is formed in 64 bits before it is clamped: 2147483647 plus 5 gives 2147483652, which
  // comes back as 2147483647.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      static_cast<std::int64_t>(count) + delta, std::numeric_limits<std::int32_t>::min(),
      std::numeric_limits<std::int32_t>::max()));
}

void show(std::int32_t count, std::initializer_list<Ref<Text>> displays) {
  const std::string shown = std::to_string(count);
  for (const Ref<Text>& display : displays) {
    if (Text* text = display.get()) text->text = shown;
  }
}

}  // namespace tervanel::counts
