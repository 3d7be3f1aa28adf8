#pragma once
// An operation's authored name, declared once as a constant of its kind's
// class, for the registration and for the calls a component makes by name on
// operations of its own kind (schedules):
//
//   class Deer : public Component {
//    public:
//     static inline const OperationName<Deer> kRefresh{"Yenile"};
//     void refresh();
//   };
//   registry.kind<Deer>("Geyik").operation(Deer::kRefresh, &Deer::refresh);
//   schedule(kRefresh, 0.5f);
//
// A misspelt constant does not build. A constant whose name its kind does not
// register is reported by Registry::verify, which every start runs. The call
// passes the name as a literal would, so it costs what a call by text does.

#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace tervanel {

struct DeclaredOperation {
  std::type_index (*kind)();  // the class the constant belongs to
  std::string_view name;
};

// Every operation constant the program has made, in the order made. The
// constants are made before main, so the list is complete by any start.
inline std::vector<DeclaredOperation>& declaredOperations() {
  static std::vector<DeclaredOperation> all;
  return all;
}

template <class C>
class OperationName {
 public:
  explicit OperationName(std::string_view name) : name_(name) {
    declaredOperations().push_back(DeclaredOperation{&kind, name_});
  }
  OperationName(const OperationName&) = delete;
  OperationName& operator=(const OperationName&) = delete;

  std::string_view name() const { return name_; }

 private:
  static std::type_index kind() { return typeid(C); }
  std::string_view name_;
};

}  // namespace tervanel
