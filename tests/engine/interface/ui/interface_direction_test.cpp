// Where an element is laid out and which element a point reaches: below a
// canvas that mirrors, each rectangle stands mirrored in its parent's while
// the localization kit's language is written right to left, the canvas's own
// object and a menu screen keeping their places; a panel that takes pointer
// input hides the controls below it from taps.

#include <gtest/gtest.h>

#include <string>

#include "engine/interface/ui/interface_hit.h"
#include "game/frontend/frontend_fixture.h"
#include "game/platform/localization.h"
#include "game/platform/scene_object.h"

namespace tervanel {
namespace {

constexpr glm::vec2 kScreen{1000.0f, 500.0f};

// A rectangle of `size` whose lower left corner stands `at` from its
// parent's lower left.
std::string rect(glm::vec2 at, glm::vec2 size) {
  return R"({"kind":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],)"
         R"("anchoredPosition":[)" +
         std::to_string(at.x) + "," + std::to_string(at.y) + R"(],"sizeDelta":[)" +
         std::to_string(size.x) + "," + std::to_string(size.y) + "]}}";
}

// A canvas over the whole screen; a screen of it (a MenuScreen) at its left
// half holding a row of two tiles; a tile straight on the canvas.
std::string scene(bool mirrors) {
  const std::string fill =
      R"({"kind":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[1,1]}})";
  return R"({"objects":[{"name":"Canvas","components":[)" + fill +
         R"(,{"kind":"Canvas","fields":{"mirrorsRightToLeft":)" + (mirrors ? "true" : "false") +
         R"(}}],"children":[{"name":"Screen","components":[)" + rect({0, 0}, {500, 500}) +
         R"(,{"kind":"MenuScreen"}],"children":[{"name":"First","components":[)" +
         rect({50, 100}, {100, 50}) + R"(]},{"name":"Second","components":[)" +
         rect({200, 100}, {100, 50}) + R"(]}]},{"name":"Gold","components":[)" +
         rect({700, 400}, {250, 60}) + "]}]}]}";
}

class InterfaceDirectionTest : public ::testing::Test, public testing::FrontendFixture {
 protected:
  RectTransform::Rect rectOf(const std::string& path) {
    SceneObject* object = runtime().findActiveObject(path).get();
    EXPECT_NE(object, nullptr) << path;
    return object ? screenRectOf(*object, kScreen) : RectTransform::Rect{};
  }
  void speak(SystemLanguage language) {
    LocalizationService::of(runtime()).setCurrentLanguage(language);
  }
};

TEST_F(InterfaceDirectionTest, RightToLeftEachElementStandsMirroredInItsParent) {
  open(scene(true), "Ui");
  speak(SystemLanguage::English);
  EXPECT_EQ(rectOf("Canvas/Screen/First").min, glm::vec2(50, 100));
  EXPECT_EQ(rectOf("Canvas/Gold").min, glm::vec2(700, 400));
  EXPECT_FALSE(laidOutRightToLeft(*runtime().findActiveObject("Canvas/Gold")));

  for (const SystemLanguage language : {SystemLanguage::Arabic, SystemLanguage::Unknown}) {
    speak(language);
    // The screen keeps its place; its row reads from the right within it.
    EXPECT_EQ(rectOf("Canvas/Screen").min, glm::vec2(0, 0));
    EXPECT_EQ(rectOf("Canvas/Screen/First").min, glm::vec2(350, 100));
    EXPECT_EQ(rectOf("Canvas/Screen/First").max, glm::vec2(450, 150));
    EXPECT_EQ(rectOf("Canvas/Screen/Second").min, glm::vec2(200, 100));
    // On the canvas itself: mirrored in the screen.
    EXPECT_EQ(rectOf("Canvas/Gold").min, glm::vec2(50, 400));
    EXPECT_EQ(rectOf("Canvas").min, glm::vec2(0, 0));
    EXPECT_TRUE(laidOutRightToLeft(*runtime().findActiveObject("Canvas/Gold")));
  }
}

TEST_F(InterfaceDirectionTest, ACanvasThatDoesNotMirrorKeepsItsLayoutInArabic) {
  open(scene(false), "Ui");
  speak(SystemLanguage::Arabic);
  EXPECT_EQ(rectOf("Canvas/Screen/First").min, glm::vec2(50, 100));
  EXPECT_EQ(rectOf("Canvas/Gold").min, glm::vec2(700, 400));
  EXPECT_FALSE(laidOutRightToLeft(*runtime().findActiveObject("Canvas/Gold")));
}

TEST_F(InterfaceDirectionTest, APanelAboveAButtonTakesTheTapsOnItAndOneBelowDoesNot) {
  const std::string button = R"({"kind":"Image"},{"kind":"Button"})";
  const auto withPanel = [&](bool above, bool takesTouches) {
    const std::string panel = R"({"name":"Panel","components":[)" + rect({100, 100}, {400, 300}) +
                              R"(,{"kind":"Image","fields":{"raycastTarget":)" +
                              (takesTouches ? "true" : "false") +
                              R"(}}],"children":[{"name":"Close","components":[)" +
                              rect({300, 200}, {80, 80}) + "," + button + "]}]}";
    const std::string below = R"({"name":"Attack","components":[)" + rect({150, 150}, {100, 100}) +
                              "," + button + "]}";
    return R"({"objects":[{"name":"Canvas","children":[)" +
           (above ? below + "," + panel : panel + "," + below) + "]}]}";
  };
  const glm::vec2 onAttack{200, 200};
  const glm::vec2 onClose{440, 340};
  struct Case {
    bool above, takesTouches;
    const char* reached;  // at the attack button's middle
  };
  for (const Case c : {Case{true, true, "Canvas/Panel"}, Case{true, false, "Canvas/Attack"},
                       Case{false, true, "Canvas/Attack"}}) {
    SCOPED_TRACE(std::string(c.above ? "above" : "below") + (c.takesTouches ? ", takes" : ""));
    open(withPanel(c.above, c.takesTouches), "Ui");
    const SceneObject* element = elementAt(runtime(), onAttack, kScreen).get();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->path(), c.reached);
    const bool hidden = c.reached == std::string("Canvas/Panel");
    const SceneObject& attack = *runtime().findActiveObject("Canvas/Attack");
    EXPECT_EQ(controlAt(runtime(), onAttack, kScreen).get() == &attack, !hidden);
    EXPECT_EQ(reachableControl(runtime(), attack, kScreen), !hidden);
    // The panel's own button answers wherever it lies.
    EXPECT_EQ(controlAt(runtime(), onClose, kScreen).get(),
              runtime().findActiveObject("Canvas/Panel/Close").get());
  }
}

}  // namespace
}  // namespace tervanel
