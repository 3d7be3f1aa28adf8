#pragma once
// Stand-in models made in code, for objects the content gives no model:
// characters with a head, torso, arms and legs carrying a sword, animals on
// four legs with a neck, head and tail, and simple solids (boxes, spheres,
// cones, cylinders) for the ground, walls, torches, arrows and blood. Each is
// a ModelData like a loaded model, so the renderer draws both alike.

#include <glm/vec4.hpp>
#include <string>

#include "engine/world/models/model_data.h"

namespace tervanel::view3d {

// Solids of unit size centred on the origin (the cone and cylinder stand on
// y = 0 and reach y = 1, radius 0.5), in one colour.
models::ModelData boxModel(glm::vec4 color);
models::ModelData sphereModel(glm::vec4 color);
models::ModelData coneModel(glm::vec4 color);
models::ModelData cylinderModel(glm::vec4 color);

// A 1.8 m figure standing on y = 0, facing +z: clothes in `body`, trousers
// and boots darker. Its nodes "ArmRight" (holding "Sword") and "ArmLeft" turn
// about the shoulder, so a swing can be shown.
models::ModelData humanoidModel(const std::string& name, glm::vec4 body, bool shield);

// An animal on four legs standing on y = 0, facing +z, `shoulder` metres
// high at the shoulder and `length` long.
models::ModelData quadrupedModel(const std::string& name, glm::vec4 coat, float shoulder,
                                 float length, bool antlers);

// A tree (trunk and three cones of leaves) and a rock, for the scenery.
models::ModelData treeModel();
// A tent of unit size standing on y = 0: a ridge along z.
models::ModelData tentModel();
models::ModelData rockModel();
models::ModelData grassModel();

// Each node's model-space matrix at rest (parents come first).
std::vector<glm::mat4> restPose(const models::ModelData& model);
std::vector<glm::mat4> restPose(const std::vector<models::Node>& nodes);

}  // namespace tervanel::view3d
