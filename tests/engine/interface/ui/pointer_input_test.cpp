/*
 * Checks when a button's click is swallowed by an image drawn above it. Small JSON builders put
 * together scenes of buttons, panels and canvases, and the fixture loads them, clicks a button by
 * its path and counts the pings that arrive at a recorder. Clicks carry no screen position, so
 * only an image that fills the whole screen can be said to cover a button. The parameterised cases
 * fix the drawing order, and the tests at the end change a cover while the scene runs.
 */
#include "engine/interface/ui/pointer_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime/runtime_fixture.h"

namespace tervanel {
namespace {

using ::tervanel::testing::RuntimeFixture;

// Anchors from 0 to 1 on both axes make the rectangle fill its parent, so it is full-screen only
// if its parents are too.
constexpr const char* kStretch =
    R"({"kind":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[1,1]}})";

// A button that pings the recorder on the "Probe" root.
std::string button(const std::string& name) {
  // The button has no RectTransform, so nothing here tells where on the screen it lies.
  return R"({"name":")" + name + R"(","components":[{"kind":"Image"},{"kind":"Button","fields":
      {"onClick":[{"target":"Probe","kind":"Recorder","operation":"Ping"}]}}]})";
}

// A full-screen image that takes pointer input unless told otherwise.
std::string panel(const std::string& name,
                  const std::string& imageFields = R"("raycastTarget":true)",
                  const std::string& rect = kStretch, const std::string& children = "") {
  // The children key is written only when there are some. The rectangle comes before the Image,
  // and both imageFields and children are pasted in as raw JSON, so the caller supplies the commas
  // between several entries.
  return R"({"name":")" + name + R"(","components":[)" + rect + R"(,{"kind":"Image","fields":{)" +
         imageFields + "}}]" + (children.empty() ? "" : R"(,"children":[)" + children + "]") + "}";
}

// The Probe root comes first, with the label that pings() looks for. Several roots are passed as
// one string joined by commas.
std::string scene(const std::string& roots) {
  return R"({"objects":[{"name":"Probe","components":[{"kind":"Recorder","fields":{"label":"p"}}]},)" +
         roots + "]}";
}

// One scene, the button to click in it and the outcome; blockedBy doubles as the expected result,
// null meaning that the click goes through.
struct TapCase {
  const char* name;
  std::string roots;      // the scene's interface roots
  const char* tapped;     // the button's path
  const char* blockedBy;  // the swallowing image's path, or null when the tap reaches the button
};

// Makes GoogleTest print the case's name in place of the struct's bytes.
void PrintTo(const TapCase& c, std::ostream* out) {
  *out << c.name;
}

class PointerInputTest : public ::testing::TestWithParam<TapCase>, public RuntimeFixture {
 protected:
  // The scene must hold an active Probe with a Recorder, as scene() provides, because the lookup
  // is used without a check. The recorder gets its journal only after the first frame.
  void load(const std::string& json) {
    content.addScene("Ui", json);
    runtime().setReportListener([this](const std::string& line) { reports.push_back(line); });
    runtime().scenes().loadScene("Ui");
    frames(1);
    runtime().findActiveObject("Probe")->getComponent<testing::Recorder>()->journal = &journal;
  }
  // True when the click reached the button. The path must name an object with a Button, since
  // neither lookup is checked.
  bool tap(std::string_view path) {
    return runtime().findObjectAnywhere(path)->getComponent<Button>()->click();
  }
  // An entry is the recorder's label, a dot and the operation, so this text must match the label
  // in scene() and the operation in button().
  int pings() const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), "p.Ping"));
  }

  std::vector<std::string> reports;
};

// Each outcome is checked in three ways: the value click() returns, the pings that arrived and the
// reports. A swallowed click must leave exactly one line naming the image, and one that goes
// through must leave none.
TEST_P(PointerInputTest, ATapReachesTheButtonUnlessAFullScreenTargetIsDrawnAboveIt) {
  const TapCase& c = GetParam();
  load(scene(c.roots));
  const bool clicked = tap(c.tapped);
  EXPECT_EQ(clicked, c.blockedBy == nullptr);
  EXPECT_EQ(pings(), c.blockedBy ? 0 : 1);
  if (c.blockedBy) {
    EXPECT_EQ(reports, (std::vector<std::string>{std::string("tap ") + c.tapped + " swallowed by " +
                                                 c.blockedBy}));
  } else {
    EXPECT_TRUE(reports.empty());
  }
}

std::string canvas(const std::string& name, const std::string& children, int sortingOrder = 0,
                   bool kept = false) {
  // The sorting order is the first thing that ranks two roots; the kept flag matters when it does
  // not decide.
  return R"({"name":")" + name + R"(","keepAcrossScenes":)" + (kept ? "true" : "false") +
         R"(,"components":[{"kind":"Canvas","fields":{"sortingOrder":)" +
         std::to_string(sortingOrder) + R"(}}],"children":[)" + children + "]}";
}

// A root without components: it has neither a Canvas nor a rectangle of its own, and a stretched
// panel inside it still counts as full-screen.
std::string root(const std::string& name, const std::string& children, bool kept = false) {
  return R"({"name":")" + name + R"(","keepAcrossScenes":)" + (kept ? "true" : "false") +
         R"(,"children":[)" + children + "]}";
}

// Canvas order decides first: a button at order 10 stays above a kept cover at order 1. Next, a
// kept root lies above the scene's roots, whichever was created first. Within one root, later
// siblings cover earlier ones together with their children, and a parent lies below its children.
// Two scene roots have no known order, so the click goes through. The same holds for a cover with
// anchorMax 1 by 0.5, which fills only half the height. Opacity plays no part, but a hidden
// object, a disabled image or raycastTarget false takes the cover out of play.
INSTANTIATE_TEST_SUITE_P(
    DrawOrder, PointerInputTest,
    ::testing::Values(
        TapCase{"later_sibling_swallows", root("Ui", button("B") + "," + panel("Cover")), "Ui/B",
                "Ui/Cover"},
        TapCase{"earlier_sibling_is_below", root("Ui", panel("Back") + "," + button("B")), "Ui/B",
                nullptr},
        TapCase{"a_later_sibling_covers_the_earlier_ones_children",
                root("Ui", root("Bar", button("B")) + "," + panel("Cover")), "Ui/Bar/B",
                "Ui/Cover"},
        TapCase{"parent_panel_is_below_its_buttons",
                root("Ui", panel("Back", R"("raycastTarget":true)", kStretch, button("B"))),
                "Ui/Back/B", nullptr},
        TapCase{"the_buttons_own_child_graphic_is_the_button",
                root("Ui", R"({"name":"B","components":[{"kind":"Button","fields":{"onClick":[
                   {"target":"Probe","kind":"Recorder","operation":"Ping"}]}}],"children":[)" +
                               panel("Face") + "]}"),
                "Ui/B", nullptr},
        TapCase{"no_raycast_target",
                root("Ui", button("B") + "," + panel("Cover", R"("raycastTarget":false)")), "Ui/B",
                nullptr},
        TapCase{"opacity_zero_still_swallows",
                root("Ui", button("B") + "," +
                               panel("Cover", R"("raycastTarget":true,"color":[0,0,0,0])")),
                "Ui/B", "Ui/Cover"},
        TapCase{
            "a_partial_rectangle_is_not_known_to_be_over_it",
            root(
                "Ui",
                button("B") + "," +
                    panel(
                        "Cover", R"("raycastTarget":true)",
                        R"({"kind":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[1,0.5]}})")),
            "Ui/B", nullptr},
        TapCase{
            "inside_a_parent_that_is_not_full_screen",
            root(
                "Ui",
                button("B") +
                    "," +
                    R"({"name":"Half","components":[{"kind":"RectTransform","fields":{"offsetMin":[10,10]}}],"children":[)" +
                    panel("Cover") + "]}"),
            "Ui/B", nullptr},
        TapCase{"a_hidden_cover_is_out_of_play",
                root("Ui", button("B") + "," + R"({"name":"Off","active":false,"children":[)" +
                               panel("Cover") + "]}"),
                "Ui/B", nullptr},
        TapCase{
            "a_disabled_image_is_out_of_play",
            root(
                "Ui",
                button("B") +
                    "," +
                    R"({"name":"Cover","components":[{"kind":"Image","enabled":false,"fields":{"raycastTarget":true}}]})"),
            "Ui/B", nullptr},
        TapCase{"kept_root_is_above_the_scene",
                root("Over", panel("Cover"), true) + "," + root("Ui", button("B")), "Ui/B",
                "Over/Cover"},
        TapCase{"scene_is_below_a_kept_root_whatever_the_creation_order",
                root("Ui", button("B")) + "," + root("Over", panel("Cover"), true), "Ui/B",
                "Over/Cover"},
        TapCase{"two_scene_roots_are_unordered",
                root("Ui", button("B")) + "," + root("Other", panel("Cover")), "Ui/B", nullptr},
        TapCase{"higher_canvas_order_is_above",
                root("Ui", button("B")) + "," + canvas("Top", panel("Cover"), 5), "Ui/B",
                "Top/Cover"},
        TapCase{"higher_canvas_order_beats_a_kept_root",
                canvas("Ui", button("B"), 10) + "," + canvas("Over", panel("Cover"), 1, true),
                "Ui/B", nullptr},
        TapCase{
            "the_topmost_of_two_covers_is_named",
            root("Ui", button("B") + "," + panel("Low")) + "," + root("Over", panel("High"), true),
            "Ui/B", "Over/High"}),
    [](const auto& info) { return std::string(info.param.name); });

// Shares the loading and clicking helpers, but its tests run through TEST_F without a parameter,
// so they must not call GetParam().
class PointerTargetsLifeTest : public PointerInputTest {};

// No frame passes between the changes and the clicks, so each click must judge the cover as it is
// at that moment.
TEST_F(PointerTargetsLifeTest, ACoverSwallowsOnlyWhileItIsShownAndExists) {
  load(scene(root("Ui", button("B") + "," + panel("Cover"))));
  ObjectHandle cover = runtime().findActiveObject("Ui/Cover");
  EXPECT_FALSE(tap("Ui/B"));
  cover->setActive(false);
  EXPECT_TRUE(tap("Ui/B"));
  cover->setActive(true);  // shown again at once, before any frame
  EXPECT_FALSE(tap("Ui/B"));
  cover->getComponent<Image>()->raycastTarget = false;
  EXPECT_TRUE(tap("Ui/B"));
  // Set back to true first, so that only the removal can explain why the next click goes through.
  cover->getComponent<Image>()->raycastTarget = true;
  cover->remove();
  EXPECT_TRUE(tap("Ui/B"));
  // The three clicks that went through: cover hidden, not a raycast target, and removed.
  EXPECT_EQ(pings(), 3);
}

TEST_F(PointerTargetsLifeTest, ButtonsOnTheCoverAnswerAndTheOnesBelowDoNot) {
  // The offline-panel shape: a cover over the scene holding a panel with a button.
  load(scene(root("Ui", button("B")) + "," +
             root("Over",
                  panel("Cover") + "," +
                      panel("Offline", R"("raycastTarget":true)", kStretch, button("Retry")),
                  true)));
  // Retry is a child of Offline, which is a later sibling of Cover, so it lies above both images.
  EXPECT_TRUE(tap("Over/Offline/Retry"));
  EXPECT_FALSE(tap("Ui/B"));
  // Cover and Offline both lie above this button; the report names the topmost, which is the later
  // sibling.
  EXPECT_EQ(reports.back(), "tap Ui/B swallowed by Over/Offline");
  // The one ping is Retry's, as both buttons ping the same recorder.
  EXPECT_EQ(pings(), 1);
}

}  // namespace
}  // namespace tervanel
