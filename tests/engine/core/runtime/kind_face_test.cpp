// A kind registered by its concrete class and named by a face: every lookup
// by type the game makes finds it by either class.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/runtime/runtime_fixture.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"

namespace tervanel {
namespace {

using ::tervanel::testing::RuntimeFixture;

// The face: what a game component knows of a lamp.
class Lamp : public Component {
 public:
  // The data lives in the face, so code that holds only a Ref<Lamp> can read it without knowing
  // LampKit.
  float brightness = 1.0f;
  virtual bool lit() const = 0;
  virtual void Switch() = 0;
};

// The implementation, known to the engine alone.
class LampKit final : public Lamp {
 public:
  bool lit() const override { return on_; }
  void Switch() override { on_ = !on_; }

 private:
  bool on_ = false;
};

// Never registered as a kind, so lookups by this type must come back empty.
class Unrelated : public Component {};

// A game component holding a reference by the face.
class LampUser : public Component {
 public:
  Ref<Lamp> lamp;
};

class KindFaceTest : public ::testing::Test, public RuntimeFixture {
 protected:
  // The kind is created as LampKit but its field and operation are given as members of Lamp.
  // Switch is virtual, so calling it through the face's member pointer still runs LampKit's
  // override.
  KindFaceTest() {
    registry.kind<LampKit>("Lamp")
        .face<Lamp>()
        .field("brightness", &Lamp::brightness)
        .operation("Switch", &Lamp::Switch);
    registry.kind<LampUser>("LampUser").field("lamp", &LampUser::lamp);
  }
};

TEST_F(KindFaceTest, TheRegistryFindsTheKindByItsClassOrItsFaceAndNothingElse) {
  const KindInfo* lamp = registry.find("Lamp");
  ASSERT_TRUE(lamp);
  EXPECT_EQ(registry.find(typeid(LampKit)), lamp);
  EXPECT_EQ(registry.find(typeid(Lamp)), lamp);
  EXPECT_EQ(registry.find(typeid(Unrelated)), nullptr);
  // Component is a base of both classes, yet it is not found: a lookup matches the registered
  // class or its declared face and does not climb to other bases.
  EXPECT_EQ(registry.find(typeid(Component)), nullptr);
  // A kind without a face is found by its class alone.
  EXPECT_EQ(registry.find(typeid(LampUser)), registry.find("LampUser"));
}

TEST_F(KindFaceTest, FieldsAndOperationsNamedThroughTheFaceActOnTheImplementation) {
  const KindInfo* kind = registry.find("Lamp");
  ASSERT_TRUE(kind);
  auto made = kind->create();
  // create() hands back a component seen through its base, so the cast is what proves that the
  // concrete class was made.
  ASSERT_TRUE(dynamic_cast<LampKit*>(made.get()));
  kind->findField("brightness")->assign(*made, FieldValue(0.25f));
  // 0.25 has an exact binary form, so comparing the floats for equality holds.
  EXPECT_EQ(std::get<float>(kind->findField("brightness")->read(*made)), 0.25f);
  EXPECT_EQ(static_cast<Lamp&>(*made).brightness, 0.25f);
  kind->findOperation("Switch")->call(*made, OpArg{});
  // on_ starts false and one Switch turns it true.
  EXPECT_TRUE(static_cast<Lamp&>(*made).lit());
}

TEST_F(KindFaceTest, ComponentsAreFoundByTheFaceOnAnObjectAndInTheWorld) {
  ObjectHandle object = runtime().createObject("Porch");
  Ref<LampKit> added = object->addComponent<LampKit>();
  ASSERT_TRUE(added);
  EXPECT_EQ(object->getComponent<Lamp>(), ComponentHandle(added));
  EXPECT_EQ(object->getComponent<LampKit>(), ComponentHandle(added));
  // A type without a registered kind gives an empty handle here and in findFirst, not a failure.
  EXPECT_FALSE(object->getComponent<Unrelated>());
  EXPECT_EQ(runtime().findFirst<Lamp>(), ComponentHandle(added));
  EXPECT_FALSE(runtime().findFirst<Unrelated>());
}

TEST_F(KindFaceTest, ASceneReferenceByTheFaceResolvesToTheImplementation) {
  // The user's field holds the name of an object, and the component on it is chosen by the field's
  // type. "Lamp" is both the object's name and the kind's name here; the last check compares the
  // object.
  content.addScene("Porch", R"({"objects":[
      {"name":"Lamp","components":[{"kind":"Lamp","fields":{"brightness":0.5}}]},
      {"name":"User","components":[{"kind":"LampUser","fields":{"lamp":"Lamp"}}]}]})");
  runtime().scenes().loadScene("Porch");
  ObjectHandle user = runtime().findActiveObject("User");
  ASSERT_TRUE(user);
  Ref<Lamp> lamp = user->getComponent<LampUser>()->lamp;
  ASSERT_TRUE(lamp);
  // 0.5 from the scene replaces the default of 1.0, so the reference leads to the loaded
  // component.
  EXPECT_EQ(lamp->brightness, 0.5f);
  EXPECT_EQ(lamp->object(), runtime().findActiveObject("Lamp"));
}

TEST_F(KindFaceTest, ASceneReferenceToAnObjectWithoutTheFacesKindIsRefused) {
  content.addScene("Dark", R"({"objects":[
      {"name":"Empty","components":[]},
      {"name":"User","components":[{"kind":"LampUser","fields":{"lamp":"Empty"}}]}]})");
  runtime().scenes().loadScene("Dark");
  // One reference that cannot be resolved keeps the whole scene from becoming active.
  EXPECT_NE(runtime().activeSceneName(), "Dark");
  bool named = false;
  // The message is searched for as a part of the line, so whatever else the line says does not
  // matter to the test.
  for (const LogLine& line : runtime().log().lines()) {
    if (line.level == LogLevel::Error &&
        line.text.find("object \"Empty\" has no Lamp component") != std::string::npos) {
      named = true;
    }
  }
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace tervanel
