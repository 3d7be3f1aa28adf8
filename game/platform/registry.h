#pragma once
// Component registration: every kind lists, in one function, its authored
// fields and its public operations by name. Scene files set fields only
// through this table; bindings, schedules and scenarios call operations
// through it.
//
//   void registerLoadScene(Registry& registry) {
//     registry.kind<LoadScene>("LoadScene")
//         .field("UseLevelSystem", &LoadScene::UseLevelSystem)
//         .operation("ChangeToScene", &LoadScene::ChangeToScene);
//   }
//
// A kind the engine implements is registered by its concrete class and
// names the face the game knows it by, so that the game's lookups by type
// (getComponent<Button>, findFirst<Button>, Ref<Button> fields) find it. Its
// fields and operations may be named through the face's members:
//
//   registry.kind<ButtonWidget>("Button")
//       .face<Button>()
//       .field("interactable", &Button::interactable);

#include <cassert>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "game/platform/component.h"
#include "game/platform/handles.h"
#include "game/platform/operation_name.h"
#include "game/platform/scene_event.h"
#include "game/platform/values.h"

namespace tervanel {

// Tells which FieldValue alternative a field's assign takes and its read returns. The enumerators
// stand in the same order as the alternatives of that variant.
enum class FieldType {
  Bool,
  Int,
  Float,
  Text,
  Vec2,
  Vec3,
  Color,
  TextList,
  Object,
  ObjectList,
  ComponentRef,
  ComponentRefList,
  Event,
};

const char* fieldTypeName(FieldType type);

// The numbers a field type takes (each element of a vector or colour alike);
// scene files refuse any other. Integers are those of the C++ member's type,
// numbers are finite and fit a float, colour channels lie from 0 to 1.
struct FieldNumbers {
  bool integral = false;
  double min = 0;
  double max = 0;
  const char* noun = "a number";  // what one is called in messages
};

// nullopt for a type that holds no number.
constexpr std::optional<FieldNumbers> fieldNumbers(FieldType type) {
  // The lower bound has to be -max(): numeric_limits<float>::min() is the smallest positive normal
  // number, not the most negative one. Held as double, the limits can be compared with a parsed
  // number before it is narrowed to float.
  constexpr double floatMax = std::numeric_limits<float>::max();
  switch (type) {
    case FieldType::Int:
      return FieldNumbers{true, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                          "an integer"};
    case FieldType::Float:
    case FieldType::Vec2:
    case FieldType::Vec3:
      return FieldNumbers{false, -floatMax, floatMax, "a number"};
    case FieldType::Color:
      return FieldNumbers{false, 0.0, 1.0, "a colour channel"};
    // Flags, texts, references, events and lists end here. A new numeric field type needs its own
    // case, or it would silently count as holding no number.
    default:
      return std::nullopt;
  }
}

using FieldValue = std::variant<bool, int, float, std::string, glm::vec2, glm::vec3, glm::vec4,
                                std::vector<std::string>, ObjectHandle, std::vector<ObjectHandle>,
                                ComponentHandle, std::vector<ComponentHandle>, SceneEvent>;

// One named member of a kind, reached without knowing its class. Both functions cast the component
// unchecked, so it must be an instance of the kind this entry belongs to.
struct FieldInfo {
  std::string name;
  FieldType type;
  // Stays typeid(void) for fields that are not references; type_index has no default constructor,
  // so it needs a starting value.
  std::type_index referencedKind = typeid(void);  // for component references
  // The value must hold the alternative that `type` names; any other makes std::get throw
  // std::bad_variant_access.
  std::function<void(Component&, FieldValue)> assign;
  std::function<FieldValue(const Component&)> read;
};

struct OperationInfo {
  std::string name;
  // Selects what `call` expects in its OpArg. Nothing is converted: an Int operation given a float
  // throws, while a None operation ignores the argument.
  ArgType argType;
  std::function<void(Component&, const OpArg&)> call;
};

// A class-wide operation of a kind: it belongs to no instance.
struct StaticOperationInfo {
  std::string name;
  std::function<void(World&)> call;
};

struct KindInfo {
  std::string name;
  std::type_index type = typeid(void);  // the class created
  std::type_index face = typeid(void);  // the class the game knows it by, if another
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  std::vector<StaticOperationInfo> staticOperations;

  const FieldInfo* findField(std::string_view fieldName) const;
  const OperationInfo* findOperation(std::string_view operationName) const;
  const StaticOperationInfo* findStaticOperation(std::string_view operationName) const;
  // Whether a lookup by `lookedUp` means this kind: its class or its face.
  bool is(std::type_index lookedUp) const {
    return type == lookedUp || (face != typeid(void) && face == lookedUp);
  }
};

namespace detail {

// Left undefined on purpose of the lookup: registering a member whose type has no specialisation
// below fails to compile.
template <class M>
struct FieldTraits;
template <>
struct FieldTraits<bool> {
  static constexpr FieldType type = FieldType::Bool;
};
template <>
struct FieldTraits<int> {
  static constexpr FieldType type = FieldType::Int;
};
template <>
struct FieldTraits<float> {
  static constexpr FieldType type = FieldType::Float;
};
template <>
struct FieldTraits<std::string> {
  static constexpr FieldType type = FieldType::Text;
};
template <>
struct FieldTraits<glm::vec2> {
  static constexpr FieldType type = FieldType::Vec2;
};
template <>
struct FieldTraits<glm::vec3> {
  static constexpr FieldType type = FieldType::Vec3;
};
template <>
struct FieldTraits<glm::vec4> {
  static constexpr FieldType type = FieldType::Color;
};
template <>
struct FieldTraits<std::vector<std::string>> {
  static constexpr FieldType type = FieldType::TextList;
};
template <>
struct FieldTraits<ObjectHandle> {
  static constexpr FieldType type = FieldType::Object;
};
template <>
struct FieldTraits<std::vector<ObjectHandle>> {
  static constexpr FieldType type = FieldType::ObjectList;
};
template <>
struct FieldTraits<SceneEvent> {
  static constexpr FieldType type = FieldType::Event;
};
// Matches a reference to any component class. The tag alone loses T, which RefKind recovers for
// FieldInfo::referencedKind.
template <class T>
struct FieldTraits<Ref<T>> {
  static constexpr FieldType type = FieldType::ComponentRef;
};
template <class T>
struct FieldTraits<std::vector<Ref<T>>> {
  static constexpr FieldType type = FieldType::ComponentRefList;
};

// Yields void for everything but references and lists of them, which gives those other fields
// typeid(void).
template <class M>
struct RefKind {
  using type = void;
};
template <class T>
struct RefKind<Ref<T>> {
  using type = T;
};
template <class T>
struct RefKind<std::vector<Ref<T>>> {
  using type = T;
};

template <class M>
void assignField(M& member, FieldValue value) {
  // The branch must be resolved at compile time, because Ref<T> is no alternative of FieldValue
  // and std::get<M> would not compile for it.
  if constexpr (FieldTraits<M>::type == FieldType::ComponentRef) {
    member = M(std::get<ComponentHandle>(value));
  } else if constexpr (FieldTraits<M>::type == FieldType::ComponentRefList) {
    // Assigning replaces the list instead of extending it, so an empty value leaves the member
    // empty.
    member.clear();
    for (const auto& handle : std::get<std::vector<ComponentHandle>>(value)) {
      member.emplace_back(handle);
    }
  } else {
    member = std::get<M>(std::move(value));
  }
}

template <class M>
FieldValue readField(const M& member) {
  if constexpr (FieldTraits<M>::type == FieldType::ComponentRef) {
    // The alternative is named explicitly, so a typed reference is stored as a plain
    // ComponentHandle.
    return FieldValue(std::in_place_type<ComponentHandle>, member);
  } else if constexpr (FieldTraits<M>::type == FieldType::ComponentRefList) {
    return FieldValue(std::in_place_type<std::vector<ComponentHandle>>, member.begin(),
                      member.end());
  } else {
    return FieldValue(std::in_place_type<M>, member);
  }
}

}  // namespace detail

template <class C>
class KindBuilder {
 public:
  explicit KindBuilder(KindInfo& info, std::vector<std::string>* problems = nullptr)
      : info_(info), problems_(problems) {}

  // The class the game looks the kind up by: a base of C, abstract as a rule.
  template <class F>
  KindBuilder& face() {
    static_assert(std::is_base_of_v<Component, F> && std::is_base_of_v<F, C> &&
                  !std::is_same_v<F, C>);
    assert(info_.face == typeid(void) && "a kind has one face");
    info_.face = typeid(F);
    return *this;
  }

  // A member of C or of one of its bases (its face).
  template <class M, class B>
  requires std::is_base_of_v<B, C> KindBuilder& field(std::string name, M B::*member) {
    if (!fresh("field", info_.findField(name), name)) return *this;
    FieldInfo field;
    field.name = std::move(name);
    field.type = detail::FieldTraits<M>::type;
    field.referencedKind = typeid(typename detail::RefKind<M>::type);
    field.assign = [member](Component& c, FieldValue v) {
      detail::assignField(static_cast<C&>(c).*member, std::move(v));
    };
    field.read = [member](const Component& c) {
      return detail::readField(static_cast<const C&>(c).*member);
    };
    info_.fields.push_back(std::move(field));
    return *this;
  }

  // A field read and set through the component's accessors: a value derived
  // from others, such as a rectangle's edge offsets. Scene files set it in
  // the order written, among the other fields.
  template <class M, class B>
  requires std::is_base_of_v<B, C> KindBuilder& property(std::string name, M (B::*get)() const,
                                                         void (B::*set)(M)) {
    static_assert(detail::FieldTraits<M>::type != FieldType::ComponentRef &&
                  detail::FieldTraits<M>::type != FieldType::ComponentRefList);
    if (!fresh("field", info_.findField(name), name)) return *this;
    FieldInfo field;
    field.name = std::move(name);
    field.type = detail::FieldTraits<M>::type;
    field.assign = [set](Component& c, FieldValue v) {
      (static_cast<C&>(c).*set)(std::get<M>(std::move(v)));
    };
    field.read = [get](const Component& c) {
      return FieldValue(std::in_place_type<M>, (static_cast<const C&>(c).*get)());
    };
    info_.fields.push_back(std::move(field));
    return *this;
  }

  KindBuilder& operation(std::string name, void (C::*op)()) {
    return add(std::move(name), ArgType::None,
               [op](Component& c, const OpArg&) { (static_cast<C&>(c).*op)(); });
  }
  KindBuilder& operation(std::string name, void (C::*op)(int)) {
    return add(std::move(name), ArgType::Int,
               [op](Component& c, const OpArg& a) { (static_cast<C&>(c).*op)(std::get<int>(a)); });
  }
  KindBuilder& operation(std::string name, void (C::*op)(float)) {
    return add(std::move(name), ArgType::Float, [op](Component& c, const OpArg& a) {
      (static_cast<C&>(c).*op)(std::get<float>(a));
    });
  }
  // Calls `written` on the component after each write of one of the fields
  // registered so far, for a kind that builds something from its fields.
  // A scene file writes the fields before the component loads.
  KindBuilder& afterFieldWrite(void (C::*written)()) {
    for (FieldInfo& field : info_.fields) {
      field.assign = [assign = std::move(field.assign), written](Component& c, FieldValue v) {
        assign(c, std::move(v));
        (static_cast<C&>(c).*written)();
      };
    }
    return *this;
  }
  // A class-wide operation, such as one a platform kit calls by name.
  KindBuilder& staticOperation(std::string name, void (*op)(World&)) {
    if (!fresh("static operation", info_.findStaticOperation(name), name)) return *this;
    info_.staticOperations.push_back(StaticOperationInfo{std::move(name), op});
    return *this;
  }
  KindBuilder& operation(std::string name, void (C::*op)(const std::string&)) {
    return add(std::move(name), ArgType::Text, [op](Component& c, const OpArg& a) {
      (static_cast<C&>(c).*op)(std::get<std::string>(a));
    });
  }
  // An operation the kind also calls through its constant (operation_name.h).
  template <class Op>
  KindBuilder& operation(const OperationName<C>& name, Op op) {
    return operation(std::string(name.name()), op);
  }

 private:
  KindBuilder& add(std::string name, ArgType type,
                   std::function<void(Component&, const OpArg&)> call) {
    if (!fresh("operation", info_.findOperation(name), name)) return *this;
    info_.operations.push_back(OperationInfo{std::move(name), type, std::move(call)});
    return *this;
  }
  // A name registered twice is a fault of the registration: the first stays.
  bool fresh(const char* what, const void* existing, const std::string& name) {
    if (!existing) return true;
    if (problems_) {
      problems_->push_back("kind \"" + info_.name + "\" registers the " + what + " \"" + name +
                           "\" twice");
    }
    return false;
  }
  KindInfo& info_;
  std::vector<std::string>* problems_;
};

class Registry {
 public:
  template <class C>
  KindBuilder<C> kind(std::string name) {
    static_assert(std::is_base_of_v<Component, C>);
    if (find(name)) {
      // Refused: the builder fills a kind that nothing finds.
      problems_.push_back("the kind \"" + name + "\" is registered twice");
      refused_.push_back(std::make_unique<KindInfo>());
      refused_.back()->name = std::move(name);
      return KindBuilder<C>(*refused_.back(), &problems_);
    }
    KindInfo& info = add(std::move(name), typeid(C));
    info.create = [] { return std::unique_ptr<Component>(new C()); };
    return KindBuilder<C>(info, &problems_);
  }

  // The faults of the registration: names registered twice, and operation
  // constants whose kind is registered here without that operation. Every
  // start checks that there are none.
  std::vector<std::string> verify() const {
    std::vector<std::string> faults = problems_;
    for (const DeclaredOperation& declared : declaredOperations()) {
      const KindInfo* kind = find(declared.kind());
      if (kind && !kind->findOperation(declared.name)) {
        faults.push_back("kind \"" + kind->name + "\" calls its operation \"" +
                         std::string(declared.name) + "\", which it does not register");
      }
    }
    return faults;
  }

  const KindInfo* find(std::string_view name) const;
  // The kind of that class or face.
  const KindInfo* find(std::type_index type) const;
  const std::vector<std::unique_ptr<KindInfo>>& kinds() const { return kinds_; }

 private:
  KindInfo& add(std::string name, const std::type_info& type);
  std::vector<std::unique_ptr<KindInfo>> kinds_;
  std::vector<std::string> problems_;
  std::vector<std::unique_ptr<KindInfo>> refused_;
};

}  // namespace tervanel
