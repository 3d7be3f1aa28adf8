// The layout check on small interfaces, one fault (or none) per case, on a
// 1280 x 720 screen: what it finds and what it leaves alone.

#include "engine/interface/canvas/layout_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/interface/canvas/interface_picture.h"
#include "game/frontend/frontend_fixture.h"

namespace tervanel {
namespace {

// For scale in the cases below: a third of the screen is about 427 wide and 240 high, so the Jump
// button at (600,300)-(700,400) lies in the middle on both axes, and the one starting at x 1100
// lies to the side.
constexpr glm::vec2 kScreen{1280.0f, 720.0f};

// An element with a rectangle of `size` whose lower left corner stands at
// `at` (from the parent's lower left), its components and children.
std::string element(const std::string& name, glm::vec2 at, glm::vec2 size,
                    const std::string& components, const std::string& children = "") {
  // With anchors and pivot all zero, the anchored position is the lower left corner itself, so
  // positions add up through parents: Resume at (80,80) in Pause at (400,200) stands at (480,280)
  // on the screen.
  const std::string rect =
      R"({"kind":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],)"
      R"("anchoredPosition":[)" +
      std::to_string(at.x) + "," + std::to_string(at.y) + R"(],"sizeDelta":[)" +
      std::to_string(size.x) + "," + std::to_string(size.y) + "]}}";
  // The commas and the children key are written only when there is something to follow them, as a
  // trailing comma would make the JSON invalid.
  return R"({"name":")" + name + R"(","components":[)" + rect +
         (components.empty() ? "" : "," + components) + "]" +
         (children.empty() ? "" : R"(,"children":[)" + children + "]") + "}";
}

// The component lists carry no brackets, because element() puts them after the rectangle in its
// own array.
const std::string kButton = R"({"kind":"Image"},{"kind":"Button"})";
const std::string kBar = R"({"kind":"Image"})";
// Differs from kBar only in taking touches, which decides whether the Attack button under the
// Pause panel counts as hidden or as overlapping Resume.
const std::string kPanel = R"({"kind":"Image","fields":{"raycastTarget":true}})";
// The value goes into the JSON unescaped, so it must hold no quotes or backslashes.
std::string text(const std::string& value) {
  return R"({"kind":"Text","fields":{"text":")" + value + R"("}})";
}

// Elements of one root, drawn in their order.
std::string canvas(const std::string& children) {
  // Gives the elements a common parent, so that they are siblings and faults name them by path, as
  // in Canvas/Attack.
  return R"({"name":"Canvas","children":[)" + children + "]}";
}

struct Case {
  const char* name;
  std::string roots;
  bool clearCentre;
  // Null and an empty string differ: an empty one would still demand exactly one fault, but accept
  // whatever it says.
  const char* fault;  // a part of the one fault expected, or null for none
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case;
// failures then show the case's name instead of the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// The leading colons matter: inside tervanel, a plain testing means tervanel::testing, where the
// fixture lives, and not GoogleTest's namespace.
class LayoutCheckTest : public ::testing::TestWithParam<Case>, public testing::FrontendFixture {};

TEST_P(LayoutCheckTest, FindsTheOneFaultOfTheCaseOrNone) {
  open(R"({"objects":[)" + GetParam().roots + "]}", "Ui");
  InterfaceFonts fonts;
  const std::vector<std::string> faults =
      checkInterfaceLayout(runtime(), kScreen, fonts, {.clearCentre = GetParam().clearCentre});
  std::string listed;
  for (const std::string& fault : faults) listed += "\n  " + fault;
  if (!GetParam().fault) {
    EXPECT_TRUE(faults.empty()) << listed;
    // Leaves before the lines below, which need a fault to read and a non-null text to search for.
    return;
  }
  // Stops the test on a wrong count, so faults[0] is not read from an empty list; a pair reported
  // once from each side would fail here too.
  ASSERT_EQ(faults.size(), 1u) << listed;
  EXPECT_NE(faults[0].find(GetParam().fault), std::string::npos) << faults[0];
}

// Many cases come in near pairs that differ in one thing: A ends at x 110, so B starting at 120 is
// fine and at 90 overlaps. In out_of_view both buttons start beyond x 1280 and overlap each other,
// yet no fault is expected, while Pause, reaching from 1230 to 1330, crosses the edge and is one.
// The case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutCheckTest,
    ::testing::Values(
        Case{"two_buttons_apart",
             element("A", {10, 10}, {100, 100}, kButton) + "," +
                 element("B", {120, 10}, {100, 100}, kButton),
             false, nullptr},
        Case{"two_buttons_overlapping",
             element("A", {10, 10}, {100, 100}, kButton) + "," +
                 element("B", {90, 10}, {100, 100}, kButton),
             false, "A at (10,10)-(110,110) overlaps B"},
        Case{"a_button_over_a_counter",
             element("Gold", {10, 10}, {150, 40}, kBar + "," + text("12")) + "," +
                 element("Buy", {100, 20}, {80, 80}, kButton),
             false, "Buy at (100,20)-(180,100) covers the text Gold"},
        Case{"a_button_over_a_bar",
             element("Health", {10, 10}, {300, 20}, kBar) + "," +
                 element("Buy", {100, 20}, {80, 80}, kButton),
             false, "covers Health"},
        Case{"two_texts_overlapping",
             element("Title", {10, 10}, {200, 40}, text("Hi")) + "," +
                 element("Hint", {100, 20}, {200, 40}, text("Ho")),
             false, "Hint at (100,20)-(300,60) overlaps the text Title"},
        Case{"a_label_on_its_button",
             element("Play", {10, 10}, {200, 80}, kButton,
                     element("Label", {10, 10}, {180, 60}, text("Play"))),
             false, nullptr},
        Case{"a_panel_hides_what_it_covers",
             canvas(element("Attack", {500, 300}, {100, 100}, kButton) + "," +
                    element("Pause", {400, 200}, {400, 300}, kPanel,
                            element("Resume", {80, 80}, {160, 100}, kButton))),
             false, nullptr},
        Case{"a_panel_that_takes_no_touch_hides_nothing",
             canvas(element("Attack", {500, 300}, {100, 100}, kButton) + "," +
                    element("Pause", {400, 200}, {400, 300}, kBar,
                            element("Resume", {80, 80}, {160, 100}, kButton))),
             false, "Canvas/Attack at (500,300)-(600,400) overlaps Canvas/Pause/Resume"},
        Case{"a_text_too_long", element("Hint", {10, 10}, {60, 40}, text("Drink a potion")),
             false, "\"Drink a potion\" is"},
        Case{"a_button_off_the_edge", element("Pause", {1230, 600}, {100, 100}, kButton), false,
             "Pause at (1230,600)-(1330,700) leaves the screen"},
        Case{"a_text_without_a_rectangle",
             R"({"name":"Call","components":[{"kind":"Text","fields":{"text":"Keep up!"}}]})",
             false, "Call has no rectangle of its own"},
        Case{"a_button_in_the_middle_of_a_level",
             element("Jump", {600, 300}, {100, 100}, kButton), true,
             "Jump at (600,300)-(700,400) meets the middle third"},
        Case{"a_button_in_the_middle_of_a_menu",
             element("Jump", {600, 300}, {100, 100}, kButton), false, nullptr},
        Case{"a_button_at_the_side_of_a_level",
             element("Jump", {1100, 300}, {100, 100}, kButton), true, nullptr},
        Case{"out_of_view", element("Next", {1300, 10}, {100, 100}, kButton) + "," +
                                element("Other", {1310, 10}, {100, 100}, kButton),
             false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervanel
