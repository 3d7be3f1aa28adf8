#pragma once
// One frame of the 3D view as the renderer takes it, before any GL: the
// models to draw and where, the lights, the camera and the sun. Built from
// the loaded scenes by gatherView (view_gather.h) or by hand in tests.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace tervanel::models {
struct ModelData;
}

namespace tervanel::view3d {

// One copy of a model in the world. `model` must outlive the frame; copies of
// one model are drawn together, instanced.
struct DrawItem {
  const models::ModelData* model = nullptr;
  glm::mat4 transform{1.0f};  // model space to world space
  // Each node's model-space matrix (a pose); empty: the rest pose.
  const std::vector<glm::mat4>* pose = nullptr;
  glm::vec4 tint{1.0f};        // multiplies every mesh's colour
  glm::vec3 emissive{0.0f};    // added light, linear RGB
  bool castsShadow = true;
};

struct PointLight {
  glm::vec3 position{0.0f};
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  float range = 10.0f;
};

struct ViewCamera {
  glm::vec3 position{0.0f, 2.0f, -6.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // looks along its local +z, up +y
  float fovYDegrees = 55.0f;
  float nearPlane = 0.2f;

  glm::vec3 forward() const { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }
  glm::mat4 view() const;
  glm::mat4 projection(float aspect, float farPlane) const;
};

struct Sun {
  glm::vec3 towards{-0.45f, 0.8f, -0.35f};  // from the ground to the sun
  glm::vec3 color{1.0f, 0.9f, 0.74f};
  float intensity = 0.72f;
  glm::vec3 ambientSky{0.42f, 0.46f, 0.56f};
  glm::vec3 ambientGround{0.3f, 0.27f, 0.22f};
};

// The sky colours and ambient light that the sun's height and colour imply,
// from its direction, colour and intensity: by day (the sun high) a blue
// zenith over a pale horizon, both tinted by the sun's colour; as it sinks
// towards the horizon the horizon warms to the sun's colour and the zenith
// deepens; below it, night: a dark blue gradient, a faint cool ambient and
// no sunlight.
struct SkyLook {
  glm::vec3 zenith{0.0f};
  glm::vec3 horizon{0.0f};
  glm::vec3 ambientSky{0.0f};
  glm::vec3 ambientGround{0.0f};
  float sunIntensity = 0.0f;
};
SkyLook skyForSun(const Sun& sun);

struct ViewScene {
  std::vector<DrawItem> items;
  std::vector<PointLight> lights;
  ViewCamera camera;
  Sun sun;
  // Where the shadows are sharpest: the hero, or what the camera looks at.
  glm::vec3 focus{0.0f};
  glm::vec3 skyZenith{0.3f, 0.5f, 0.8f};
  glm::vec3 skyHorizon{0.74f, 0.8f, 0.84f};

  // Sets the sky, the fog's colour and the sun's light as its height and
  // colour imply (skyForSun).
  void lightBySun();
};

}  // namespace tervanel::view3d
