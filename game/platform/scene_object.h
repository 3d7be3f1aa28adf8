#pragma once
// An object of a loaded scene: name, tag, layer, active flag, transform and components.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "game/platform/handles.h"

namespace tervanel {

struct Transform {
  glm::vec3 position{0.0f};  // relative to the parent
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

// Position, then rotation, then scale, as parents compose.
glm::mat4 localMatrix(const Transform& transform);

class SceneObject {
 public:
  SceneObject(World& world, ObjectHandle self, std::string name);

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  // The model that shows the object: a file stem of content/models/ (its
  // scene file's "model"), empty for none. Only drawing reads it.
  const std::string& model() const { return model_; }
  void setModel(std::string model) { model_ = std::move(model); }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Shows (activates) or hides the object and, through it, its descendants.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  // The transform composed with the parents': position, then rotation, then scale.
  glm::vec3 worldPosition() const;
  glm::quat worldRotation() const;
  glm::mat4 worldMatrix() const;
  // Sets the own transform so that the world position (and rotation) become
  // these; the scale stays. An axis a parent scales to nothing stays at 0.
  void setWorldPosition(glm::vec3 position);
  void setWorldPose(glm::vec3 position, glm::quat rotation);
  // "Root/Parent/Child": the names from the root down to this object.
  std::string path() const;

  ObjectHandle handle() const { return self_; }
  ObjectHandle parent() const { return parent_; }
  const std::vector<ObjectHandle>& children() const { return children_; }
  void setParent(ObjectHandle parent);
  // The first direct child with this name, or empty.
  ObjectHandle findChild(std::string_view name) const;
  // A descendant by "Child/Grandchild" path, or empty.
  ObjectHandle findPath(std::string_view path) const;

  const std::vector<ComponentHandle>& components() const { return components_; }
  ComponentHandle findComponent(const std::type_info& kind) const;
  template <class T>
  Ref<T> getComponent() const {
    return Ref<T>(findComponent(typeid(T)));
  }
  template <class T>
  Ref<T> addComponent() {
    return Ref<T>(addComponent(std::make_unique<T>()));
  }
  ComponentHandle addComponent(std::unique_ptr<Component> component);

  // Keeps the object (and its descendants) across scene changes.
  void keepAcrossScenes();
  bool keptAcrossScenes() const { return keptAcrossScenes_; }
  // Removes the object at once, or after a delay of game time.
  void remove(float delay = 0.0f);

  World& world() const { return *world_; }

 private:
  friend class Runtime;

  World* world_;
  ObjectHandle self_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::string model_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool keptAcrossScenes_ = false;
  Transform transform_;
  ObjectHandle parent_;
  std::vector<ObjectHandle> children_;
  std::vector<ComponentHandle> components_;
  std::uint64_t order_ = 0;  // creation order, the scene order of searches
};

}  // namespace tervanel
