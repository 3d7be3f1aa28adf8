/*
 * Checks that ProtectedInt gives back exactly the number it was constructed with or assigned, and
 * that its raw memory neither shows that number nor repeats from one write to the next.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <string>

#include "game/platform/stores.h"

namespace tervanel {
namespace {

TEST(ProtectedInt, RoundTripsEveryValue) {
  const std::int32_t values[] = {0,
                                 1,
                                 -1,
                                 std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max(),
                                 -987654321};
  // One object is reused for all the values, so each assignment also has to replace what the one
  // before left.
  ProtectedInt assigned;
  for (const std::int32_t v : values) {
    const ProtectedInt constructed(v);
    assigned = v;
    EXPECT_EQ(constructed.value(), v);
    EXPECT_EQ(static_cast<std::int32_t>(assigned), v);
    EXPECT_EQ(assigned.toString(), std::to_string(v));
  }
}

TEST(ProtectedInt, EveryWriteStoresTheValueUnderAFreshMask) {
  // Guarantees that the two words copied out below are the whole object, with no further field
  // left unchecked.
  static_assert(sizeof(ProtectedInt) == 2 * sizeof(std::uint32_t));
  constexpr std::int32_t kValue = 4242;
  constexpr int kWrites = 16;
  std::set<std::array<std::uint32_t, 2>> seen;
  ProtectedInt p;
  for (int i = 0; i < kWrites; ++i) {
    // The same number is written each time, so the words can differ only through the mask.
    p = kValue;
    std::array<std::uint32_t, 2> words;
    std::memcpy(words.data(), &p, sizeof p);
    EXPECT_NE(words[0], static_cast<std::uint32_t>(kValue)) << "value kept in the clear";
    EXPECT_NE(words[1], static_cast<std::uint32_t>(kValue)) << "value kept in the clear";
    seen.insert(words);
    EXPECT_EQ(p.value(), kValue);
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kWrites)) << "a mask was reused";
}

}  // namespace
}  // namespace tervanel
