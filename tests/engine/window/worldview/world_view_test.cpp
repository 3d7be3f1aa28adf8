// The world view of a shipped level: what it gathers, and where it draws it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/world/character/arrow_flight.h"
#include "engine/world/horse/horse.h"
#include "engine/world/navigation/navigation_system.h"
#include "engine/world/physics/physics_system.h"
#include "engine/window/worldview/blood_splashes.h"
#include "engine/window/worldview/world_painter.h"
#include "game/game_fixture.h"
#include "game/platform/character.h"
#include "game/platform/light.h"
#include "game/platform/scene_object.h"

namespace tervanel {
namespace {

// Each test gets a newly constructed fixture, as googletest does for TEST_F, so a test may hide
// objects, mount the horse or hurt the hero without the next one seeing it.
class WorldViewTest : public ::testing::Test {
 protected:
  // The results of both of() calls are dropped: they are made for their effect on the runtime, and
  // before the level is loaded. Two frames then run, so the tests start from a level that has
  // already been updated.
  void SetUp() override {
    NavigationSystem::of(game.runtime());
    PhysicsSystem::of(game.runtime());
    game.runtime().scenes().loadScene("Level1");
    game.frames(2);
  }

  // std::count_if returns a signed number. The cast lets callers compare it with values such as 3u
  // without mixing signs.
  std::size_t count(const WorldPicture& picture, WorldKind kind) const {
    return static_cast<std::size_t>(
        std::count_if(picture.shapes.begin(), picture.shapes.end(),
                      [kind](const WorldShape& s) { return s.kind == kind; }));
  }

  // A path runs from parent to child, as in "Ambience/Torch1/Glow". It is added to the failure
  // message so that a lookup that misses names itself.
  SceneObject& object(std::string_view path) {
    SceneObject* found = game.runtime().findActiveObject(path).get();
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }

  testing::GameFixture game;
};

TEST_F(WorldViewTest, GathersEveryKindOfTheLevel) {
  const WorldPicture picture = gatherWorld(game.runtime());
  // These counts belong to Level1 as it ships, so placing or removing an object there means
  // changing this table too. Hero 1 and HeroMounted 0 go together: the level starts with the hero
  // on foot. Arrow and Blood are not listed; tests further down cover them.
  const struct {
    WorldKind kind;
    std::size_t count;
  } expected[] = {
      {WorldKind::Ground, 1}, {WorldKind::Water, 1},       {WorldKind::Obstacle, 12},
      {WorldKind::Door, 1},   {WorldKind::Wagon, 1},       {WorldKind::Torch, 3},
      {WorldKind::Horse, 1},  {WorldKind::Deer, 2},        {WorldKind::Villager, 2},
      {WorldKind::Guide, 1},  {WorldKind::Soldier, 1},     {WorldKind::Enemy, 4},
      {WorldKind::Hero, 1},   {WorldKind::HeroMounted, 0},
  };
  for (const auto& [kind, n] : expected) {
    EXPECT_EQ(count(picture, kind), n) << "kind " << static_cast<int>(kind);
  }
  // Drawn in layers: the ground first, characters over the boxes.
  ASSERT_FALSE(picture.shapes.empty());
  // This checks the bottom layer alone, by way of the first shape. The order of the later shapes
  // is not checked here.
  EXPECT_EQ(picture.shapes.front().kind, WorldKind::Ground);
  ASSERT_TRUE(picture.hero.has_value());
  const glm::vec3 hero = object("Hero").worldPosition();
  EXPECT_FLOAT_EQ(picture.hero->x, hero.x);
  // The picture is a view from above: its x is the world's x and its y is the world's z. Height is
  // dropped.
  EXPECT_FLOAT_EQ(picture.hero->y, hero.z);
}

TEST_F(WorldViewTest, TorchLightFollowsItsIntensityAndHiddenThingsAreLeftOut) {
  Light* glow = object("Ambience/Torch1/Glow").getComponent<Light>().get();
  ASSERT_NE(glow, nullptr);
  // No frame runs between this write and the gathering below, so no update can change the
  // intensity first.
  glow->intensity = 2.5f;
  // The world is gathered anew on each call, so a change made between two calls shows. The torch
  // is found by exact equality of its centre, which holds because the shape carries the object's
  // position unrounded. The result -1 means that no such torch was gathered, which differs from 0,
  // a torch that gives no light.
  auto torchLight = [&] {
    const glm::vec3 at = object("Ambience/Torch1").worldPosition();
    for (const WorldShape& s : gatherWorld(game.runtime()).shapes) {
      if (s.kind == WorldKind::Torch && s.centre == glm::vec2(at.x, at.z)) return s.light;
    }
    return -1.0f;
  };
  EXPECT_FLOAT_EQ(torchLight(), 2.5f);
  // Hiding the child takes away the light but not the torch. Its shape must still be there with
  // light 0; had it gone too, the lambda would return -1 and the check would fail.
  object("Ambience/Torch1/Glow").setActive(false);
  EXPECT_FLOAT_EQ(torchLight(), 0.0f);

  object("Enemies/Enemy1").setActive(false);
  // Four enemies less the hidden one leaves three. No frame is needed for the change to show.
  EXPECT_EQ(count(gatherWorld(game.runtime()), WorldKind::Enemy), 3u);
}

TEST_F(WorldViewTest, OnTheHorseTheHeroIsARiderWhereTheHorseStands) {
  HorseMount* horse = object("Horse").getComponent<HorseMount>().get();
  ASSERT_NE(horse, nullptr);
  // The picture is gathered straight after this call, with no frame between, so mounting has to
  // take effect at once.
  horse->Mount();
  const WorldPicture picture = gatherWorld(game.runtime());
  // One HeroMounted shape stands for horse and rider together, so the horse must not be gathered a
  // second time as itself.
  EXPECT_EQ(count(picture, WorldKind::Horse), 0u);
  ASSERT_EQ(count(picture, WorldKind::HeroMounted), 1u);
  const glm::vec3 at = object("Horse").worldPosition();
  EXPECT_EQ(*picture.hero, glm::vec2(at.x, at.z));
}

// The colour of a pixel is near the expected one.
::testing::AssertionResult near(Color actual, Color expected, int tolerance = 24) {
  // The largest difference over the three channels decides, so one channel that is far off fails
  // the colour. Differences of 10, 24 and 3 give 24, which still passes at the default tolerance.
  const int d = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g),
                          std::abs(actual.b - expected.b)});
  if (d <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "colour " << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
         << " is not near " << int(expected.r) << "," << int(expected.g) << "," << int(expected.b);
}

TEST_F(WorldViewTest, DrawsTheHeroAtTheCentreAndOthersWhereTheyStand) {
  std::string error;
  // On failure the target is null and the reason is in error, which the assertion prints.
  auto target = PaintTarget::picture(1280, 720, error);
  ASSERT_NE(target, nullptr) << error;
  const WorldPicture picture = gatherWorld(game.runtime());
  // The camera is built from the picture and needs the target's height. It places the hero at the
  // middle of the picture, here pixel 640, 360, which the checks below rely on.
  const WorldCamera camera = WorldCamera::following(picture, target->height());
  paintWorld(*target, picture, camera);

  // The hero's disc fills the centre; a little off it, still the hero.
  EXPECT_TRUE(near(target->pixel(640, 360 + 4), worldColor(WorldKind::Hero)));
  EXPECT_TRUE(near(target->pixel(640 - 5, 360), worldColor(WorldKind::Hero)));

  // An enemy in view, a few pixels from its centre (its facing mark is dark).
  const glm::vec3 enemy = object("Enemies/Enemy3").worldPosition();
  const glm::vec2 at = camera.toPicture({enemy.x, enemy.z}, {1280.0f, 720.0f});
  // The margin of 10 pixels is wider than the offset of 4 used below, so the sampled pixel lies
  // inside the picture. ASSERT stops the test before a pixel outside it could be read.
  ASSERT_TRUE(at.x > 10 && at.x < 1270 && at.y > 10 && at.y < 710) << "enemy out of view";
  EXPECT_TRUE(near(target->pixel(static_cast<int>(at.x) - 4, static_cast<int>(at.y) + 4),
                   worldColor(WorldKind::Enemy)));

  // Open ground between them is the ground's colour.
  const glm::vec2 ground = camera.toPicture({0.0f, -8.0f}, {1280.0f, 720.0f});
  EXPECT_TRUE(near(target->pixel(static_cast<int>(ground.x), static_cast<int>(ground.y)),
                   worldColor(WorldKind::Ground)));
}

// An arrow in flight is gathered where it flies, pointing along its
// flight, and drawn there as a white stroke.
TEST_F(WorldViewTest, AnArrowInFlightIsDrawnWhereItFliesAlongItsFlight) {
  const glm::vec3 hero = object("Hero").worldPosition();
  const ObjectHandle arrow = game.runtime().instantiateTemplate("Arrow");
  ASSERT_TRUE(arrow);
  // The arrow starts beside the hero's position, 2 along x and 6 back along z, so its stroke is
  // not mixed up with the hero's disc. The height of 1.5 does not show in a view from above.
  arrow->setWorldPosition(hero + glm::vec3(2.0f, 1.5f, -6.0f));
  ArrowFlight* flight = arrow->getComponent<ArrowFlight>().get();
  ASSERT_NE(flight, nullptr);
  // Without gravity the flight stays level along -x, so the expected direction is the same after
  // any number of frames.
  flight->gravity = 0.0f;
  flight->launch({-1.0f, 0.0f, 0.0f}, object("Hero").handle(), {});
  game.frames(3);
  // If the arrow had already come to rest, the checks on its movement and direction would mean
  // nothing, so the test stops here.
  ASSERT_TRUE(flight->flying());

  const WorldPicture picture = gatherWorld(game.runtime());
  const auto shape = std::find_if(picture.shapes.begin(), picture.shapes.end(),
                                  [](const WorldShape& s) { return s.kind == WorldKind::Arrow; });
  ASSERT_NE(shape, picture.shapes.end());
  const glm::vec3 now = arrow->worldPosition();
  EXPECT_LT(now.x, hero.x + 2.0f) << "it has flown";
  // Exact equality is fair because no frame runs between gathering the picture and reading the
  // arrow's position.
  EXPECT_EQ(shape->centre, glm::vec2(now.x, now.z));
  // The direction (-1, 0) in x and z has the angle atan2(-1, 0), which is -pi/2 or about -1.5708.
  // The small tolerance allows for rounding.
  EXPECT_NEAR(shape->yaw, -1.5707963f, 1e-3f) << "pointing along -x";

  std::string error;
  auto target = PaintTarget::picture(1280, 720, error);
  ASSERT_NE(target, nullptr) << error;
  const WorldCamera camera = WorldCamera::following(picture, target->height());
  paintWorld(*target, picture, camera);
  const glm::vec2 at = camera.toPicture(shape->centre, {1280.0f, 720.0f});
  EXPECT_TRUE(near(target->pixel(static_cast<int>(at.x), static_cast<int>(at.y)),
                   worldColor(WorldKind::Arrow), 40));
}

// A character that loses health bleeds: a red splash where it stands,
// fading out over half a second of game time; one that does not, none.
TEST_F(WorldViewTest, ACharacterThatLosesHealthLeavesASplashThatFades) {
  BloodSplashes blood;
  // This update meets the characters for the first time, and the next one follows a frame without
  // damage. Neither may take a health value for a loss, hence the count of 0.
  blood.update(game.runtime());
  game.frames(1);
  blood.update(game.runtime());
  EXPECT_EQ(blood.count(), 0u) << "nothing was hurt";

  SceneObject& hero = object("Hero");
  hero.getComponent<HeroController>()->Damage(10.0f);
  // The place is stored at the moment of the hit, and later looks sample this spot even if the
  // hero has moved since.
  const glm::vec3 where = hero.worldPosition();
  game.frames(1);
  blood.update(game.runtime());
  ASSERT_EQ(blood.count(), 1u);

  std::string error;
  auto target = PaintTarget::picture(1280, 720, error);
  ASSERT_NE(target, nullptr) << error;
  // Gathers, adds the splashes for the present game time, and paints over the same target again.
  // addTo must come before paintWorld, since the splashes are painted as part of the picture.
  auto drawAndLook = [&](glm::vec2 offset) {
    WorldPicture picture = gatherWorld(game.runtime());
    blood.addTo(picture, game.runtime().gameTime());
    const WorldCamera camera = WorldCamera::following(picture, target->height());
    paintWorld(*target, picture, camera);
    const glm::vec2 at = camera.toPicture({where.x, where.z}, {1280.0f, 720.0f}) + offset;
    return target->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
  };
  const Color splash = worldColor(WorldKind::Blood);
  const Color yellow = worldColor(WorldKind::Hero);
  EXPECT_TRUE(near(drawAndLook({0.0f, 0.0f}), splash, 40)) << "over the hero's disc";
  game.frames(15);
  blood.update(game.runtime());
  // One sample is held against both colours: half way through, the splash and the disc below it
  // are mixed, so the pixel is near neither.
  const Color fading = drawAndLook({0.0f, 0.0f});
  EXPECT_FALSE(near(fading, splash, 40)) << "half faded";
  EXPECT_FALSE(near(fading, yellow, 40)) << "not yet gone";

  // Half a second after the hit it is gone, and the hero looks as before.
  game.frames(16);
  // 15 and 16 frames make 31 since the splash appeared. If 15 are about half the fade, 30 would
  // end it, and the extra frame puts this check past the end rather than on it.
  blood.update(game.runtime());
  EXPECT_EQ(blood.count(), 0u);
  EXPECT_TRUE(near(drawAndLook({0.0f, 0.0f}), yellow));
}

// A soldier keeps its health in its own game component; a hit on it
// bleeds as the hero's does.
TEST_F(WorldViewTest, AHitSoldierBleedsToo) {
  BloodSplashes blood;
  // The health before the hit has to be seen first; without this update there would be nothing to
  // measure the loss against.
  blood.update(game.runtime());
  const ComponentHandle bot = game.runtime().findFirstComponentByKindName("Bot", false);
  ASSERT_NE(bot.get(), nullptr);
  // The method is called by its name with the single argument 5, so this test needs no header for
  // the component's type. ASSERT stops the test if the call did not go through.
  ASSERT_TRUE(game.runtime().invoke(bot, "getHit", OpArg{5}));
  game.frames(1);
  blood.update(game.runtime());
  EXPECT_EQ(blood.count(), 1u);
}

}  // namespace
}  // namespace tervanel
