/*
 * Checks the localization kit: which language it starts in, how it changes language and looks up
 * texts, what it logs about missing or damaged data, and how scene labels follow it. Each test
 * puts its localization data and device language in place first, then reaches the kit through a
 * Runtime that the fixture builds on first use. Results are read back from the kit, from the
 * labels' texts, from the report lines and from the runtime's log. Error counts are exact, so a
 * repeated or extra message fails a test as surely as a lacking one.
 */
#include "engine/interface/localization/localization_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime/runtime.h"
#include "engine/device/system/device.h"
#include "engine/register_kits.h"
#include "engine/core/scenes/content.h"
#include "engine/device/services/stand_ins.h"
#include "engine/core/store/memory_stores.h"
#include "game/platform/localization.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

// "Unknown" is an ordinary entry here, with a text of its own. Every text has all six languages,
// so reading this data logs nothing; the tests that expect an empty log or zero errors depend on
// that.
constexpr const char* kSixLanguages = R"({
  "languages": ["Turkish", "English", "Arabic", "Russian", "Spanish", "Unknown"],
  "texts": {
    "play": {"Turkish": "Oyna", "English": "Play", "Arabic": "العب", "Russian": "Играть",
             "Spanish": "Jugar", "Unknown": "کھیلیں"}
  }})";

// The same with a text that has only two of the six languages.
constexpr const char* kWithPartial = R"({
  "languages": ["Turkish", "English", "Arabic", "Russian", "Spanish", "Unknown"],
  "texts": {
    "play": {"Turkish": "Oyna", "English": "Play", "Arabic": "العب", "Russian": "Играть",
             "Spanish": "Jugar", "Unknown": "کھیلیں"},
    "partial": {"Turkish": "Kısmi", "English": "Partial"}
  }})";

class LocalizationTest : public ::testing::Test {
 protected:
  // The widget and localization kinds must be registered before a scene is loaded, since the
  // scenes below name Text and LocalizedText by kind.
  LocalizationTest() {
    registerWidgets(registry);
    registerLocalization(registry);
  }
  // Built at the first call, not in the constructor, so that a test can still fill content and set
  // the device's language. kit(), label() and errorCount() come through here too and also trigger
  // the build.
  Runtime& runtime() {
    if (!runtime_) {
      runtime_ = std::make_unique<Runtime>(
          registry, content, standIns.fill(RuntimeServices{&stores.plain(), &stores.secure(), &device}));
      // Attached right after construction, so the list holds what is reported from then on.
      runtime_->setReportListener([this](const std::string& line) { reports.push_back(line); });
    }
    return *runtime_;
  }
  LocalizationService& kit() { return LocalizationService::of(runtime()); }
  std::size_t errorCount() {
    std::size_t count = 0;
    // The comparison adds 1 for an error line and 0 for any other level.
    for (const LogLine& line : runtime().log().lines()) count += line.level == LogLevel::Error;
    return count;
  }
  // A scene of labels, each a LocalizedText with a Text.
  void loadLabels(const std::vector<std::string>& ids, const char* scene = "Menu") {
    std::string objects;
    for (const std::string& id : ids) {
      if (!objects.empty()) objects += ",";
      // The id serves as both object name and textId, and is pasted in unescaped, so it must hold
      // no quote or backslash. "authored" is the text a label shows until a localized value
      // replaces it.
      objects += R"({"name":")" + id +
                 R"(","components":[{"kind":"Text","fields":{"text":"authored"}},
          {"kind":"LocalizedText","fields":{"textId":")" +
                 id + R"("}}]})";
    }
    content.addScene(scene, R"({"objects":[)" + objects + "]}");
    runtime().scenes().loadScene(scene);
    runtime().frame(0.02f);
  }
  // The object must exist and carry a Text, as neither is checked. The search also finds hidden
  // objects, which the test of hidden labels needs.
  std::string label(std::string_view name) {
    return runtime().findObjectAnywhere(name)->getComponent<Text>()->text;
  }

  Registry registry;
  ContentLibrary content;
  MemoryStores stores;
  SystemDevice device;
  StandIns standIns;
  std::vector<std::string> reports;

 private:
  // Declared last so that it is destroyed first: the runtime was given pointers to the stores and
  // the device, and its report listener writes to reports.
  std::unique_ptr<Runtime> runtime_;
};

TEST_F(LocalizationTest, TheKitStartsInTheDevicesLanguageWhenItIsOffered) {
  struct Case {
    SystemLanguage device;
    SystemLanguage starts;
  };
  // French is not in the list, so the kit starts in Turkish, which heads it. Unknown is listed and
  // is therefore kept as it is.
  for (const Case c : {Case{SystemLanguage::Russian, SystemLanguage::Russian},
                       Case{SystemLanguage::Unknown, SystemLanguage::Unknown},
                       Case{SystemLanguage::French, SystemLanguage::Turkish}}) {
    // These locals hide the fixture's members, giving each case a new runtime that starts in its
    // own device language. No scene is loaded, so the registry can stay empty.
    Registry registry;
    ContentLibrary content;
    content.addData("localization", kSixLanguages);
    MemoryStores stores;
    SystemDevice device;
    device.setLanguageOverride(c.device);
    StandIns standIns;
    Runtime runtime(registry, content,
                    standIns.fill(RuntimeServices{&stores.plain(), &stores.secure(), &device}));
    EXPECT_EQ(LocalizationService::of(runtime).currentLanguage(), c.starts)
        << systemLanguageName(c.device);
    // Starting in another language than the device's is not logged as a problem.
    EXPECT_TRUE(runtime.log().lines().empty());
  }
}

TEST_F(LocalizationTest, AChangeIsReportedAndHeardOnceAndAnUnofferedLanguageIsRefused) {
  content.addData("localization", kSixLanguages);
  device.setLanguageOverride(SystemLanguage::Turkish);
  std::vector<SystemLanguage> heard;
  const ObjectHandle owner = runtime().createObject("Listener");
  // The Text only serves as the listener's owner; its content plays no part.
  const ComponentHandle component = owner->addComponent(std::make_unique<Text>());
  kit().addListener(component, [&](SystemLanguage language) { heard.push_back(language); });
  kit().setCurrentLanguage(SystemLanguage::Arabic);
  kit().setCurrentLanguage(SystemLanguage::Arabic);  // no change: nothing heard
  kit().setCurrentLanguage(SystemLanguage::French);
  // A value outside the enumeration is refused just as French is.
  kit().setCurrentLanguage(static_cast<SystemLanguage>(99));
  kit().setCurrentLanguage(SystemLanguage::Unknown);
  EXPECT_EQ(kit().currentLanguage(), SystemLanguage::Unknown);
  EXPECT_EQ(heard, (std::vector<SystemLanguage>{SystemLanguage::Arabic, SystemLanguage::Unknown}));
  EXPECT_EQ(reports, (std::vector<std::string>{"language Arabic", "language Unknown"}));
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "LocalizationService: French (14) is not a language of "
                                  "localization.json; the language stays Arabic (1)."),
            1u);
  // One error each for French and 99; setting Arabic twice adds none.
  EXPECT_EQ(errorCount(), 2u);
  // A removed owner's listener is dropped, not called.
  owner->remove();
  kit().setCurrentLanguage(SystemLanguage::English);
  EXPECT_EQ(heard.size(), 2u);
  // The handle's component is already gone here, so this covers removing a listener after its
  // owner.
  kit().removeListener(component);
}

TEST_F(LocalizationTest, ATextsValueForAGivenLanguage) {
  content.addData("localization", kWithPartial);
  EXPECT_EQ(kit().availableLanguages().size(), 6u);
  EXPECT_EQ(kit().text("play", SystemLanguage::Spanish), "Jugar");
  EXPECT_EQ(kit().text("play", SystemLanguage::Unknown), "کھیلیں");
  // A language that is not offered gives no value, just like an unknown id, rather than another
  // language's text.
  EXPECT_EQ(kit().text("play", SystemLanguage::French), std::nullopt);
  EXPECT_EQ(kit().text("nothing", SystemLanguage::English), std::nullopt);
  EXPECT_TRUE(kit().hasText("partial"));
  EXPECT_FALSE(kit().hasText("nothing"));
  // The file's lacking values were named when it was read.
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "LocalizationService: localization.json: /texts/partial: no "
                                  "text in Arabic"),
            1u);
}

TEST_F(LocalizationTest, WithoutTheFileTheGameGoesOnInTheDevicesLanguage) {
  device.setLanguageOverride(SystemLanguage::Spanish);
  EXPECT_EQ(kit().currentLanguage(), SystemLanguage::Spanish);
  EXPECT_TRUE(kit().availableLanguages().empty());
  kit().setCurrentLanguage(SystemLanguage::Turkish);
  // With no list to check against, the change is accepted.
  EXPECT_EQ(kit().currentLanguage(), SystemLanguage::Turkish);
  EXPECT_EQ(kit().text("play", SystemLanguage::Turkish), std::nullopt);
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "LocalizationService: localization.json is missing: the game "
                                  "has no language list and no localized texts"),
            1u);
  // The missing file is logged once, however many calls follow; the failed lookup adds no error.
  EXPECT_EQ(errorCount(), 1u);
}

TEST_F(LocalizationTest, AMalformedFileIsNamedAndTheGameGoesOn) {
  // The JSON breaks off inside "texts". The list before it is complete but does not count: English
  // stays although only Turkish is named.
  content.addData("localization", R"({"languages": ["Turkish"], "texts": {)");
  device.setLanguageOverride(SystemLanguage::English);
  EXPECT_EQ(kit().currentLanguage(), SystemLanguage::English);
  // Asserted, because the next check reads the first log line.
  ASSERT_EQ(errorCount(), 1u);
  EXPECT_TRUE(runtime().log().lines()[0].text.starts_with(
      "LocalizationService: localization.json: /: invalid JSON"))
      << runtime().log().lines()[0].text;
  kit().setCurrentLanguage(SystemLanguage::Turkish);  // no list loaded: any language serves
  EXPECT_EQ(kit().currentLanguage(), SystemLanguage::Turkish);
}

TEST_F(LocalizationTest, LabelsFollowTheLanguageWhileTheyAreShown) {
  content.addData("localization", kWithPartial);
  device.setLanguageOverride(SystemLanguage::English);
  loadLabels({"play", "partial"});
  EXPECT_EQ(label("play"), "Play");
  EXPECT_EQ(label("partial"), "Partial");
  kit().setCurrentLanguage(SystemLanguage::Russian);
  EXPECT_EQ(label("play"), "Играть");
  EXPECT_EQ(label("partial"), "Partial");  // no Russian value: it keeps what it shows
  // Looked up while it is still shown, and the reference is then used to hide it and show it
  // again.
  SceneObject& play = *runtime().findActiveObject("play");
  play.setActive(false);
  kit().setCurrentLanguage(SystemLanguage::Spanish);
  EXPECT_EQ(label("play"), "Играть");  // hidden labels do not follow
  play.setActive(true);
  EXPECT_EQ(label("play"), "Jugar");  // and catch up when shown
  kit().setCurrentLanguage(SystemLanguage::Turkish);
  EXPECT_EQ(label("play"), "Oyna");
  EXPECT_EQ(label("partial"), "Kısmi");
}

TEST_F(LocalizationTest, TheLanguageOutlivesASceneChangeAndNewLabelsShowIt) {
  content.addData("localization", kSixLanguages);
  device.setLanguageOverride(SystemLanguage::English);
  loadLabels({"play"}, "Menu");
  kit().setCurrentLanguage(SystemLanguage::Arabic);
  // The second scene has a label of the same name, so label() now reads the new one, written in
  // the language chosen before the change.
  loadLabels({"play"}, "Level1");
  EXPECT_EQ(runtime().scenes().activeSceneName(), "Level1");
  EXPECT_EQ(label("play"), "العب");
  kit().setCurrentLanguage(SystemLanguage::Unknown);  // the old scene's labels are gone
  EXPECT_EQ(label("play"), "کھیلیں");
  // A leftover listener from the first scene must not cause an error either.
  EXPECT_EQ(errorCount(), 0u);
}

TEST_F(LocalizationTest, ALabelWithoutATextOrWithAnUnknownIdSaysSoOnce) {
  content.addData("localization", kSixLanguages);
  device.setLanguageOverride(SystemLanguage::English);
  // Bare has a valid id but no Text to write to; Typo has a Text but an id the data lacks.
  content.addScene("Menu", R"({"objects":[
      {"name":"Bare","components":[{"kind":"LocalizedText","fields":{"textId":"play"}}]},
      {"name":"Typo","components":[{"kind":"Text","fields":{"text":"authored"}},
                                   {"kind":"LocalizedText","fields":{"textId":"paly"}}]}]})");
  runtime().scenes().loadScene("Menu");
  // Two further changes after loading give both labels new occasions to complain, yet each message
  // must still be counted once.
  kit().setCurrentLanguage(SystemLanguage::Turkish);
  kit().setCurrentLanguage(SystemLanguage::Spanish);
  EXPECT_EQ(label("Typo"), "authored");
  EXPECT_EQ(runtime().log().count(LogLevel::Error, "LocalizedText on Bare: no Text on its object."),
            1u);
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "LocalizedText on Typo: no text \"paly\" in localization.json."),
            1u);
}

}  // namespace
}  // namespace tervanel
