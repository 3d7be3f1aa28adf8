// The window's sounds on the shipped menu, through SDL's dummy audio driver:
// the menu music plays once (from the game's own source, none of the
// player's), at the volume the sound settings give its source, and follows
// the volume slider; a tap's click sounds once, from the button's own sound
// where it has one and from the player where the control has none.

#include "engine/window/desktop/sound_player.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/world/character/melee_input.h"
#include "game/frontend/frontend_fixture.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

class SoundPlayerTest : public ::testing::Test, public testing::FrontendFixture {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    sounds = SoundPlayer::open(std::filesystem::path(TERVANEL_CONTENT_DIR) / "sounds", runtime());
    ASSERT_NE(sounds, nullptr) << "no audio device under the dummy driver";
    runtime().scenes().loadScene("Menu");
    frames(2);
  }
  void TearDown() override { sounds.reset(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      runtime().frame(1.0f / 60.0f);
      sounds->afterFrame(runtime(), false);
    }
  }
  template <class Control>
  Control& control(std::string_view path) {
    SceneObject* object = runtime().findActiveObject(path).get();
    EXPECT_NE(object, nullptr) << path;
    return *object->getComponent<Control>();
  }

  std::unique_ptr<SoundPlayer> sounds;
};

TEST_F(SoundPlayerTest, TheMenuMusicPlaysOnceAtTheVolumeTheSoundSettingsGiveIt) {
  // With the sound on, the settings start the music's source at 0.25.
  EXPECT_EQ(sounds->loopVolumes("menu_music"), std::vector<float>{0.25f});
  frames(30);
  EXPECT_EQ(sounds->loopVolumes("menu_music"), std::vector<float>{0.25f}) << "still once";
  EXPECT_EQ(sounds->ownEffects(), 0u) << "the player adds no music of its own";

  Slider& volume = control<Slider>("Canvas/Settings/VolumeSlider");
  ASSERT_TRUE(volume.drag(0.6f));
  EXPECT_EQ(sounds->loopVolumes("menu_music"), std::vector<float>{0.6f});
  // Off: the source is disabled and the music stops; back on, it plays again.
  ASSERT_TRUE(volume.drag(0.0f));
  EXPECT_TRUE(sounds->loopVolumes("menu_music").empty());
  ASSERT_TRUE(volume.drag(0.3f));
  frames(1);
  EXPECT_EQ(sounds->loopVolumes("menu_music"), std::vector<float>{0.3f});
}

TEST_F(SoundPlayerTest, ATapClicksOnceFromTheButtonsOwnSoundOrElseFromThePlayer) {
  ASSERT_TRUE(sounds->hasClip(SoundPlayer::kClick));
  // A button with its own sound: its one-shot is the click.
  std::uint64_t before = sounds->cuesHeard();
  ASSERT_TRUE(control<Button>("Canvas/RewardButton").click());
  EXPECT_EQ(sounds->cuesHeard(), before + 1);
  sounds->tapped(true, before);
  EXPECT_EQ(sounds->ownEffects(), 0u);

  // The volume slider has none: the player clicks.
  before = sounds->cuesHeard();
  sounds->tapped(true, before);
  EXPECT_EQ(sounds->ownEffects(), 1u);
  // A press that reached no control is silent.
  sounds->tapped(false, sounds->cuesHeard());
  EXPECT_EQ(sounds->ownEffects(), 1u);
}

// With the sound off in the settings the player's own sounds keep quiet too,
// from the moment the slider reaches 0, and sound again once it is back up.
TEST_F(SoundPlayerTest, ThePlayersOwnSoundsAreSilentWhileTheSoundIsOff) {
  Slider& volume = control<Slider>("Canvas/Settings/VolumeSlider");
  ASSERT_TRUE(volume.drag(0.0f));
  const std::uint64_t before = sounds->ownEffects();
  sounds->tapped(true, sounds->cuesHeard());
  sounds->playEffect("hit");
  EXPECT_EQ(sounds->ownEffects(), before);
  EXPECT_EQ(sounds->voices(), 0u);

  ASSERT_TRUE(volume.drag(0.5f));
  sounds->tapped(true, sounds->cuesHeard());
  EXPECT_EQ(sounds->ownEffects(), before + 1);
}

// The hero's swing sounds once when its wind-up begins, however the attack
// came (the keys, a touch, a held button all reach the same operations).
TEST_F(SoundPlayerTest, EachSwingOfTheHeroSoundsOnceAsItBegins) {
  runtime().scenes().loadScene("Level1");
  frames(2);
  const ComponentHandle melee = runtime().findFirstComponentByKindName("MeleeInput", false);
  ASSERT_NE(melee.get(), nullptr);
  const std::uint64_t before = sounds->ownEffects();
  ASSERT_TRUE(runtime().invoke(melee, "WeakAttack"));
  frames(1);
  EXPECT_EQ(sounds->ownEffects(), before + 1) << "the swing";
  frames(10);
  EXPECT_EQ(sounds->ownEffects(), before + 1) << "the same swing, winding up";
  frames(60);
  ASSERT_TRUE(runtime().invoke(melee, "StrongAttack"));
  frames(1);
  EXPECT_EQ(sounds->ownEffects(), before + 2) << "the next swing";
}

}  // namespace
}  // namespace tervanel
