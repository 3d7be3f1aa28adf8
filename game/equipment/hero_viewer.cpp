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

enum Hero : int { kKorvan, kValdor, kZemrin, kHeroCount };

struct HeroInfo {
  bool C::*flag;
  ObjectHandle C::*model;
  ObjectHandle C::*caption;
};
constexpr HeroInfo kHeroes[kHeroCount] = {{&C::Korvan, &C::Korvans, &C::KorvanText},
                                          {&C::Valdor, &C::Valdors, &C::ValdorText},
                                          {&C::Zemrin, &C::Zemrins, &C::ZemrinText}};

// Written in this order when a hero is chosen.
constexpr struct {
  const char* key;
  Hero hero;
} kChoiceKeys[] = {{"Zemrin", kZemrin}, {"Korvan", kKorvan}, {"Valdor", kValdor}};

constexpr const char* kZemrinUnlockKey = "Level20";

struct RequiredField {
  const char* name;
  ObjectHandle C::*member;
};
constexpr RequiredField kRequired[] = {{"SecimButton", &C::SecimButton},
                                       {"Korvans", &C::Korvans},
                                       {"Valdors", &C::Valdors},
                                       {"Zemrins", &C::Zemrins},
                                       {"ZemrinKilit", &C::ZemrinKilit}};

// Shows or hides an authored object; a reference left empty is skipped.
void setShown(const ObjectHandle& handle, bool shown) {
  if (SceneObject* object = handle.get()) object->setActive(shown);
}

}  // namespace

void HeroViewer::onStart() {
  for (const RequiredField& field : kRequired) {
    if (!(this->*field.member)) {
      world().log().error(std::string("Choosen.") + field.name + " is not set.");
    }
  }
  const SettingsStore& settings = world().settings();
  if (keys::isSet(settings.get("Valdor"))) {
    ValdorSec();
  } else if (keys::isSet(settings.get("Zemrin"))) {
    ZemrinSec();
  } else {
    KorvanSec();
  }
  // The hero already chosen needs no select button.
  setShown(SecimButton, false);
  if (keys::isSet(settings.get("Yay2")) && Yay2) {
    setShown(Yay2, true);
    setShown(Yay1, false);
  } else {
    setShown(Yay1, true);
    setShown(Yay2, false);
  }
}

void HeroViewer::show(int hero) {
  for (int other = 0; other < kHeroCount; ++other) {
    if (other != hero) setShown(this->*kHeroes[other].model, false);
  }
  setShown(this->*kHeroes[hero].model, true);
  for (int other = 0; other < kHeroCount; ++other) {
    if (other != hero) setShown(this->*kHeroes[other].caption, false);
  }
  setShown(this->*kHeroes[hero].caption, true);
  for (int i = 0; i < kHeroCount; ++i) this->*kHeroes[i].flag = i == hero;
}

void HeroViewer::KorvanSec() {
  show(kKorvan);
  setShown(SecimButton, true);
}

void HeroViewer::ValdorSec() {
  show(kValdor);
  setShown(SecimButton, true);
}

void HeroViewer::ZemrinSec() {
  show(kZemrin);
  const bool unlocked = keys::isSet(world().settings().get(kZemrinUnlockKey));
  setShown(ZemrinKilit, !unlocked);
  setShown(SecimButton, unlocked);
}

int HeroViewer::shownHero() const {
  for (int i = 0; i < kHeroCount; ++i) {
    if (this->*kHeroes[i].flag) return i;
  }
  return -1;
}

void HeroViewer::ButtonSag() {
  switch (shownHero()) {
    case kKorvan:
      ValdorSec();
      break;
    case kValdor:
      ZemrinSec();
      break;
    case kZemrin:
      KorvanSec();
      break;
    default:
      break;
  }
}

void HeroViewer::ButtonSol() {
  switch (shownHero()) {
    case kKorvan:
      ZemrinSec();
      break;
    case kValdor:
      KorvanSec();
      break;
    case kZemrin:
      ValdorSec();
      break;
    default:
      break;
  }
}

void HeroViewer::Secim() {
  SettingsStore& settings = world().settings();
  for (int hero = 0; hero < kHeroCount; ++hero) {
    if (!(this->*kHeroes[hero].flag)) continue;
    // Saved with the next save of either store.
    for (const auto& choice : kChoiceKeys) settings.set(choice.key, choice.hero == hero ? 1 : 0);
    setShown(SecimButton, false);
  }
}

void HeroViewer::GoScene() {
  // An unknown name is reported by the scene loading; the current scene stays.
  world().scenes().loadScene(loadLevel);
}

void registerHeroViewer(Registry& registry) {
  registry.kind<HeroViewer>("Choosen")
      .field("Korvan", &HeroViewer::Korvan)
      .field("Valdor", &HeroViewer::Valdor)
      .field("Zemrin", &HeroViewer::Zemrin)
      .field("SecimButton", &HeroViewer::SecimButton)
      .field("Korvans", &HeroViewer::Korvans)
      .field("Valdors", &HeroViewer::Valdors)
      .field("Zemrins", &HeroViewer::Zemrins)
      .field("loadLevel", &HeroViewer::loadLevel)
      .field("Yay1", &HeroViewer::Yay1)
      .field("Yay2", &HeroViewer::Yay2)
      .field("KorvanText", &HeroViewer::KorvanText)
      .field("ValdorText", &HeroViewer::ValdorText)
      .field("ZemrinText", &HeroViewer::ZemrinText)
      .field("ZemrinKilit", &HeroViewer::ZemrinKilit)
      .operation("KorvanSec", &HeroViewer::KorvanSec)
      .operation("ValdorSec", &HeroViewer::ValdorSec)
      .operation("ZemrinSec", &HeroViewer::ZemrinSec)
      .operation("ButtonSag", &HeroViewer::ButtonSag)
      .operation("ButtonSol", &HeroViewer::ButtonSol)
      .operation("Secim", &HeroViewer::Secim)
      .operation("GoScene", &HeroViewer::GoScene);
}

}  // namespace tervanel
