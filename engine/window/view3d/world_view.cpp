#include "engine/window/view3d/world_view.h"

#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <typeindex>

#include "engine/core/runtime/runtime.h"
#include "engine/window/view3d/offscreen_context.h"
#include "engine/window/view3d/placeholder_models.h"
#include "engine/world/models/model_library.h"
#include "game/platform/log.h"
#include "game/platform/physics.h"
#include "game/platform/registry.h"
#include "game/platform/rendering.h"
#include "game/platform/character.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/world.h"

namespace tervanel::view3d {

namespace {

// The viewer's models: the heroes in their colours, the bows in wood.
struct ViewerModels {
  models::ModelData heroes[3] = {
      humanoidModel("Korvan", {0.95f, 0.72f, 0.12f, 1.0f}, true),
      humanoidModel("Valdor", {0.3f, 0.45f, 0.72f, 1.0f}, true),
      humanoidModel("Zemrin", {0.7f, 0.1f, 0.16f, 1.0f}, true)};
  models::ModelData bows[2] = {bow({0.5f, 0.32f, 0.16f, 1.0f}), bow({0.25f, 0.2f, 0.22f, 1.0f})};

  static models::ModelData bow(glm::vec4 wood) {
    // A bent stave of short boxes and a string, upright, facing +z.
    models::ModelData model;
    model.name = "bow";
    const models::ModelData piece = boxModel(wood);
    const models::ModelData string = boxModel({0.9f, 0.88f, 0.8f, 1.0f});
    model.meshes.push_back(piece.meshes[0]);
    model.meshes.push_back(string.meshes[0]);
    constexpr int kPieces = 7;
    for (int i = 0; i < kPieces; ++i) {
      const float t = (static_cast<float>(i) + 0.5f) / kPieces * 2.0f - 1.0f;  // -1 … 1
      models::Node node;
      node.name = "Stave" + std::to_string(i);
      node.mesh = 0;
      // Bent across the picture, so that it is seen broadside.
      node.translation = {-0.3f * (1.0f - t * t), 0.9f + t * 0.62f, 0.0f};
      node.rotation = glm::angleAxis(-0.75f * t, glm::vec3(0, 0, 1));
      node.scale = {0.09f, 0.22f, 0.09f};
      model.nodes.push_back(node);
    }
    models::Node cord;
    cord.name = "String";
    cord.mesh = 1;
    cord.translation = {0.0f, 0.9f, 0.0f};
    cord.scale = {0.02f, 1.25f, 0.02f};
    model.nodes.push_back(cord);
    model.boundsMin = {-0.35f, 0.2f, -0.05f};
    model.boundsMax = {0.05f, 1.6f, 0.05f};
    return model;
  }
};

const ViewerModels& viewerModels() {
  static const ViewerModels models;
  return models;
}

// Where a viewer model is among its parent's heroes or bows (the bows are
// the objects named "Bow...").
int siblingIndex(const SceneObject& object, bool figure) {
  const SceneObject* parent = object.parent().get();
  if (!parent) return 0;
  int index = 0;
  for (const ObjectHandle& child : parent->children()) {
    const SceneObject* c = child.get();
    if (!c) continue;
    if (c == &object) return index;
    const bool childFigure = c->name().rfind("Bow", 0) != 0;
    if (childFigure == figure) ++index;
  }
  return index;
}

}  // namespace

std::string chosenHeroModel(const SettingsStore& settings) {
  if (settings.get("Valdor") == 1) return "hero_valdor";
  if (settings.get("Zemrin") == 1) return "hero_zemrin";
  return "hero_korvan";
}

std::function<const models::ModelData*(const SceneObject&)> contentModels(Runtime& runtime) {
  models::ModelLibrary* library = &models::ModelLibrary::of(runtime);
  const std::string hero = chosenHeroModel(runtime.settings());
  return [library, hero](const SceneObject& object) -> const models::ModelData* {
    const std::string& named = object.model();
    if (named.empty()) return nullptr;
    if (named.rfind("hero_", 0) == 0 && named != hero && object.tag() == "Player" &&
        object.getComponent<HeroController>()) {
      if (const models::ModelData* chosen = library->model(hero)) return chosen;
    }
    return library->model(named);
  };
}

WorldView::WorldView(std::unique_ptr<SceneRenderer> renderer) : renderer_(std::move(renderer)) {}
WorldView::~WorldView() = default;

std::unique_ptr<WorldView> WorldView::create(std::string& error) {
  std::unique_ptr<SceneRenderer> renderer = SceneRenderer::create(error);
  if (!renderer) return nullptr;
  return std::unique_ptr<WorldView>(new WorldView(std::move(renderer)));
}

std::optional<ViewCamera> WorldView::menuCamera(const Runtime& runtime) const {
  const KindInfo* kind = runtime.registry().find("MenuCamControl");
  if (!kind) return std::nullopt;
  std::optional<ViewCamera> found;
  runtime.forEachObject([&](SceneObject& object) {
    if (!object.activeInHierarchy()) return true;
    for (const ComponentHandle& handle : object.components()) {
      const Component* component = handle.get();
      if (component && component->enabled() && std::type_index(typeid(*component)) == kind->type) {
        ViewCamera camera;
        camera.position = object.worldPosition();
        camera.rotation = object.worldRotation();
        found = camera;
        return false;
      }
    }
    return true;
  });
  return found;
}

FrameStats WorldView::draw(Runtime& runtime, const BloodSplashes* blood, glm::ivec2 window,
                           float seconds, bool settle, const std::vector<ViewerInset>& insets) {
  RenderingSettings& settings = RenderingSettings::of(runtime);
  quality_ = ViewQuality::forLevel(settings.qualityLevel());
  const glm::ivec2 viewSize = scaledViewSize(window, settings.resolutionScalingFixedDPIFactor());
  const auto began = std::chrono::steady_clock::now();
  // Objects that name a model of the content are drawn with it; the others
  // with the stand-in shapes. The library and the hero's choice are the
  // run's, asked each frame.
  gatherer_.modelOf = contentModels(runtime);
  // Poses only where the camera can see them: around where it stood last
  // frame, with room for a frame's move. A picture that settles the camera
  // at once poses everything.
  gatherer_.poseReach.reset();
  if (!settle && followed_) {
    gatherer_.poseReach = ViewGatherer::PoseReach{scene_.camera.position, quality_.drawDistance + 15.0f};
  }
  gatherer_.gather(runtime, blood, scene_);
  // No scene sets a time of day: the sun of a clear day, and the sky and
  // the ambient light it implies.
  scene_.sun = Sun{};
  scene_.lightBySun();
  if (const std::optional<ViewHero>& hero = gatherer_.hero()) {
    if (hero->object != followed_) {
      follow_.reset();
      followed_ = hero->object;
    }
    const CameraCast cast = physicsCameraCast(runtime, hero->object);
    scene_.camera = settle ? FollowCamera::settled(*hero, cast) : follow_.follow(*hero, seconds, cast);
    scene_.focus = hero->position;
  } else {
    followed_ = {};
    if (std::optional<ViewCamera> menu = menuCamera(runtime)) scene_.camera = *menu;
    scene_.focus = scene_.camera.position + scene_.camera.forward() * 6.0f;
    scene_.focus.y = gatherer_.groundHeight();
  }
  gatherSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  renderer_->beginView(viewSize, quality_);
  FrameStats stats = renderer_->render(scene_, quality_);

  // The viewer's models, each in its square, lit by the sun, over the view.
  const glm::vec2 toView = glm::vec2(viewSize) / glm::max(glm::vec2(window), glm::vec2(1.0f));
  for (const ViewerInset& inset : insets) {
    const SceneObject* object = inset.object.get();
    if (!object || inset.side <= 0.0f) continue;
    const bool figure = object->name().rfind("Bow", 0) != 0;
    const ViewerModels& shelf = viewerModels();
    const int index = siblingIndex(*object, figure);
    const models::ModelData* model = gatherer_.modelOf ? gatherer_.modelOf(*object) : nullptr;
    if (!model) model = figure ? &shelf.heroes[std::min(index, 2)] : &shelf.bows[std::min(index, 1)];
    ViewScene one;
    one.sun = scene_.sun;
    one.sun.towards = {-0.3f, 0.7f, 0.65f};
    one.items.push_back(DrawItem{model, glm::mat4_cast(object->worldRotation()), nullptr,
                                 glm::vec4(1.0f), glm::vec3(0.0f), false});
    // Seen from the front: the model faces its +z, the camera looks back at it.
    one.camera.position = {0.0f, 1.0f, 3.4f};
    one.camera.rotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)) *
                          glm::angleAxis(glm::radians(2.0f), glm::vec3(1, 0, 0));
    one.camera.fovYDegrees = 35.0f;
    const glm::vec2 topLeft = inset.topLeft * toView;
    const float side = inset.side * toView.y;
    const glm::ivec4 area(static_cast<int>(std::lround(topLeft.x)),
                          static_cast<int>(std::lround(static_cast<float>(viewSize.y) - topLeft.y - side)),
                          static_cast<int>(std::lround(side)), static_cast<int>(std::lround(side)));
    ViewQuality plain = quality_;
    plain.shadowMapSize = 0;
    const FrameStats more = renderer_->render(one, plain, PassOptions{false, area});
    stats.drawCalls += more.drawCalls;
    stats.drawn += more.drawn;
  }
  return stats;
}

void WorldView::compose(SceneRenderer::Target target, glm::ivec2 size, const std::uint8_t* overlay,
                        glm::ivec2 overlaySize) {
  renderer_->compose(target, size, overlay, overlaySize);
}

WorldPictureSource& WorldPictureSource::of(World& world) {
  return world.shared<WorldPictureSource>();
}

namespace {

// The run's offscreen context and view, made by the first capture; a failure
// is kept, so that it is tried and said once.
struct OffscreenView {
  bool tried = false;
  std::string failure;
  std::unique_ptr<OffscreenContext> context;
  std::unique_ptr<WorldView> view;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> renderWorldPicture(Runtime& runtime, glm::ivec2 size,
                                                            std::string& why) {
  if (const auto& window = WorldPictureSource::of(runtime).window) {
    if (auto picture = window(size)) return picture;
  }
  OffscreenView& offscreen = runtime.shared<OffscreenView>();
  if (!offscreen.tried) {
    offscreen.tried = true;
    offscreen.context = OffscreenContext::create(offscreen.failure);
    if (offscreen.context) offscreen.view = WorldView::create(offscreen.failure);
  }
  if (!offscreen.view) {
    why = offscreen.failure;
    return std::nullopt;
  }
  offscreen.context->makeCurrent();
  offscreen.view->draw(runtime, nullptr, size, 0.0f, true);
  offscreen.view->compose(SceneRenderer::Target::Picture, size, nullptr, glm::ivec2(0));
  return offscreen.view->renderer().readPicture();
}

}  // namespace tervanel::view3d
