#pragma once
// Renderers and their materials.
//
// A renderer draws its object within an authored box (local centre and size)
// and names its materials. Materials of one name are shared by every renderer
// naming them; `materials()` gives the renderer its own copies, made on first
// use, so that a change shows on that renderer only.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/platform/component.h"

namespace tervanel {

class Registry;

// An axis-aligned box in world space.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};

  glm::vec3 extents() const { return size * 0.5f; }
  glm::vec3 min() const { return center - extents(); }
  glm::vec3 max() const { return center + extents(); }
};

// A named material with colour properties ("_EmissionColor").
class Material {
 public:
  explicit Material(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  bool hasColor(std::string_view property) const;
  // The property's colour; transparent black when it was never set.
  glm::vec4 color(std::string_view property) const;
  void setColor(std::string_view property, glm::vec4 value);

 private:
  std::string name_;
  std::map<std::string, glm::vec4, std::less<>> colors_;
};

class Renderer : public Component {
 public:
  std::vector<std::string> materialNames;  // authored as "materials"
  glm::vec3 boundsCenter{0.0f};            // in the object's own space
  glm::vec3 boundsSize{1.0f};

  // Enabled, on an active object.
  bool active() const;
  // The authored box placed by the object's transform and its parents'.
  Bounds bounds() const;
  // The run's shared material of each name, in order.
  std::vector<Material*> sharedMaterials() const;
  // This renderer's own copies of its materials, in order.
  std::vector<Material>& materials();

 private:
  std::vector<Material> copies_;
  bool copied_ = false;
};

}  // namespace tervanel
