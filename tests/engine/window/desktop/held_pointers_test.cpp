// The one record of the pointers held on the window: several at once, the
// mouse (pointer 0) as one more, moves of pointers not held ignored, what a
// pointer holds given back when it lifts, and a pointer pressed again
// without a lift starting over.

#include "engine/window/desktop/held_pointers.h"

#include <gtest/gtest.h>

namespace tervanel {
namespace {

TEST(HeldPointersTest, SeveralPointersAreHeldAtOnceEachWhereItLastMoved) {
  HeldPointers pointers;
  pointers.press(2, {50, 60});
  pointers.press(0, {10, 20});  // the mouse
  pointers.press(1, {30, 40});
  ASSERT_NE(pointers.move(1, {35, 45}), nullptr);
  EXPECT_EQ(pointers.move(7, {1, 1}), nullptr) << "a pointer that is not down";
  EXPECT_EQ(pointers.positions(), (std::vector<glm::vec2>{{10, 20}, {35, 45}, {50, 60}}))
      << "in the order of their ids";

  EXPECT_TRUE(pointers.release(1));
  EXPECT_FALSE(pointers.release(1)) << "lifted already";
  EXPECT_EQ(pointers.move(1, {1, 1}), nullptr) << "a lifted pointer no longer moves";
  EXPECT_EQ(pointers.positions(), (std::vector<glm::vec2>{{10, 20}, {50, 60}}));
}

TEST(HeldPointersTest, WhatAPointerHoldsIsKeptUntilItLiftsOrPressesAgain) {
  HeldPointers pointers;
  const ObjectHandle button(nullptr, 3, 1);
  pointers.press(4, {5, 5}).button = button;
  HeldPointers::Held* moved = pointers.move(4, {6, 6});
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->button, button) << "a move keeps what it holds";

  // Down again without a lift (the lift was lost): it starts over.
  pointers.press(4, {9, 9});
  EXPECT_EQ(pointers.all().at(4).button, ObjectHandle());
  pointers.all().at(4).button = button;
  const auto lifted = pointers.release(4);
  ASSERT_TRUE(lifted);
  EXPECT_EQ(lifted->button, button);
  EXPECT_EQ(lifted->pixel, glm::vec2(9, 9));
  EXPECT_TRUE(pointers.all().empty());
}

}  // namespace
}  // namespace tervanel
