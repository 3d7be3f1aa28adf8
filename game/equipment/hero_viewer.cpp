/*
 * Keeps the models, captions and flags of three heroes in step by driving them from one table of
 * member pointers. Stepping and choosing read the current hero back from the flags, so both depend
 * on show() having run, which onStart sees to. The choice travels through the settings store:
 * Choose writes one key per hero, and onStart reads them to decide which hero opens the menu. The
 * equipped bow is read in onStart as well and is not refreshed later.
 */
#include "game/equipment/hero_viewer.h"

#include <string>

#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/scenes.h"
#include "game/platform/stores.h"
#include "game/platform/world.h"
#include "game/progress/progress_keys.h"

namespace tervanel {
namespace {

using C = HeroViewer;

// The values index kHeroes, so the rows there must keep this order.
enum Hero : int { kKorvan, kValdor, kZemrin, kHeroCount };

struct HeroInfo {
  bool C::*flag;
  ObjectHandle C::*model;
  ObjectHandle C::*caption;
};
constexpr HeroInfo kHeroes[kHeroCount] = {{&C::korvanShown, &C::korvanModel, &C::korvanCaption},
                                          {&C::valdorShown, &C::valdorModel, &C::valdorCaption},
                                          {&C::zemrinShown, &C::zemrinModel, &C::zemrinCaption}};

// Written in this order when a hero is chosen.
constexpr struct {
  const char* key;
  Hero hero;
} kChoiceKeys[] = {{"Zemrin", kZemrin}, {"Korvan", kKorvan}, {"Valdor", kValdor}};

// Read in ShowZemrin to decide between the lock overlay and the select button.
constexpr const char* kZemrinUnlockKey = "Level20";

struct RequiredField {
  const char* name;
  ObjectHandle C::*member;
};
// A missing reference here is logged on start but stops nothing, because setShown skips empty
// handles.
constexpr RequiredField kRequired[] = {{"SecimButton", &C::selectButton},
                                       {"Korvans", &C::korvanModel},
                                       {"Valdors", &C::valdorModel},
                                       {"Zemrins", &C::zemrinModel},
                                       {"ZemrinKilit", &C::zemrinLock}};

// Shows or hides an authored object; a reference left empty is skipped.
void setShown(const ObjectHandle& handle, bool shown) {
  if (SceneObject* object = handle.get()) object->setActive(shown);
}

}  // namespace

// Valdor is tested before Zemrin, so Valdor wins if both keys are set. With neither set, as before
// a first choice, Korvan is shown. The select button must be hidden after this, since the Show
// methods may turn it on.
void HeroViewer::onStart() {
  for (const RequiredField& field : kRequired) {
    if (!(this->*field.member)) {
      world().log().error(std::string("Choosen.") + field.name + " is not set.");
    }
  }
  const SettingsStore& settings = world().settings();
  if (keys::isSet(settings.get("Valdor"))) {
    ShowValdor();
  } else if (keys::isSet(settings.get("Zemrin"))) {
    ShowZemrin();
  } else {
    ShowKorvan();
  }
  // The hero already chosen needs no select button.
  setShown(selectButton, false);
  // The second bow needs both its key and its model. If the key is set but the model is empty, the
  // first bow is shown instead of nothing.
  if (keys::isSet(settings.get("Yay2")) && bow2Model) {
    setShown(bow2Model, true);
    setShown(bow1Model, false);
  } else {
    setShown(bow1Model, true);
    setShown(bow2Model, false);
  }
}

// Indexes kHeroes unchecked, so hero must be 0 to 2. The others are hidden before the chosen one
// is shown, so an object shared by two heroes ends up visible.
void HeroViewer::show(int hero) {
  for (int other = 0; other < kHeroCount; ++other) {
    if (other != hero) setShown(this->*kHeroes[other].model, false);
  }
  setShown(this->*kHeroes[hero].model, true);
  for (int other = 0; other < kHeroCount; ++other) {
    if (other != hero) setShown(this->*kHeroes[other].caption, false);
  }
  setShown(this->*kHeroes[hero].caption, true);
  // Rewriting all three flags keeps them one-hot: for kValdor they become false, true, false.
  for (int i = 0; i < kHeroCount; ++i) this->*kHeroes[i].flag = i == hero;
}

void HeroViewer::ShowKorvan() {
  show(kKorvan);
  setShown(selectButton, true);
}

void HeroViewer::ShowValdor() {
  show(kValdor);
  setShown(selectButton, true);
}

// A locked hero can still be looked at; the overlay and the select button are opposites, so
// exactly one of them is asked to show.
void HeroViewer::ShowZemrin() {
  show(kZemrin);
  const bool unlocked = keys::isSet(world().settings().get(kZemrinUnlockKey));
  setShown(zemrinLock, !unlocked);
  setShown(selectButton, unlocked);
}

// The flags are also registered fields, so more than one could be set from outside; the lowest
// index then wins.
int HeroViewer::shownHero() const {
  for (int i = 0; i < kHeroCount; ++i) {
    if (this->*kHeroes[i].flag) return i;
  }
  return -1;
}

// Goes Korvan, Valdor, Zemrin and round to Korvan. It calls the public Show methods rather than
// show(), so that the select button and lock are updated too. With no hero shown it does nothing.
void HeroViewer::ShowNext() {
  switch (shownHero()) {
    case kKorvan:
      ShowValdor();
      break;
    case kValdor:
      ShowZemrin();
      break;
    case kZemrin:
      ShowKorvan();
      break;
    default:
      break;
  }
}

void HeroViewer::ShowPrevious() {
  switch (shownHero()) {
    case kKorvan:
      ShowZemrin();
      break;
    case kValdor:
      ShowKorvan();
      break;
    case kZemrin:
      ShowValdor();
      break;
    default:
      break;
  }
}

void HeroViewer::Choose() {
  SettingsStore& settings = world().settings();
  for (int hero = 0; hero < kHeroCount; ++hero) {
    // With no flag set, no key is written and the button stays as it was. With Valdor shown,
    // Zemrin and Korvan are set to 0 and Valdor to 1, which clears the earlier choice.
    if (!(this->*kHeroes[hero].flag)) continue;
    // Saved with the next save of either store.
    for (const auto& choice : kChoiceKeys) settings.set(choice.key, choice.hero == hero ? 1 : 0);
    setShown(selectButton, false);
  }
}

void HeroViewer::GoScene() {
  // An unknown name is reported by the scene loading; the current scene stays.
  world().scenes().loadScene(loadLevel);
}

// Some names serve twice: "Yay2" is here the field for bow2Model, while onStart uses the same text
// as a settings key.
void registerHeroViewer(Registry& registry) {
  registry.kind<HeroViewer>("Choosen")
      .field("Korvan", &HeroViewer::korvanShown)
      .field("Valdor", &HeroViewer::valdorShown)
      .field("Zemrin", &HeroViewer::zemrinShown)
      .field("SecimButton", &HeroViewer::selectButton)
      .field("Korvans", &HeroViewer::korvanModel)
      .field("Valdors", &HeroViewer::valdorModel)
      .field("Zemrins", &HeroViewer::zemrinModel)
      .field("loadLevel", &HeroViewer::loadLevel)
      .field("Yay1", &HeroViewer::bow1Model)
      .field("Yay2", &HeroViewer::bow2Model)
      .field("KorvanText", &HeroViewer::korvanCaption)
      .field("ValdorText", &HeroViewer::valdorCaption)
      .field("ZemrinText", &HeroViewer::zemrinCaption)
      .field("ZemrinKilit", &HeroViewer::zemrinLock)
      .operation("KorvanSec", &HeroViewer::ShowKorvan)
      .operation("ValdorSec", &HeroViewer::ShowValdor)
      .operation("ZemrinSec", &HeroViewer::ShowZemrin)
      .operation("ButtonSag", &HeroViewer::ShowNext)
      .operation("ButtonSol", &HeroViewer::ShowPrevious)
      .operation("Secim", &HeroViewer::Choose)
      .operation("GoScene", &HeroViewer::GoScene);
}

}  // namespace tervanel
