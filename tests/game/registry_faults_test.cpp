// The registration's own faults: names registered twice, and operation
// constants that their kind does not register.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/platform/registry.h"

namespace tervanel {
namespace {

// Two fields and two counters let a test see which member a name leads to. verify() also reports
// an operation constant left unregistered, so a case that expects no such fault has to register
// both kPing and kPong.
class Probe : public Component {
 public:
  static inline const OperationName<Probe> kPing{"Ping"};
  static inline const OperationName<Probe> kPong{"Pong"};

  int first = 0;
  int second = 0;
  int pings = 0;
  int pongs = 0;
  void Ping() { ++pings; }
  void Pong() { ++pongs; }
  static void Reset(World&) {}
};

// A kind no registry below registers: its constant is no fault of theirs.
class Elsewhere : public Component {
 public:
  static inline const OperationName<Elsewhere> kAway{"Away"};
};

// The registration is a function so that each case can run on a registry of its own; faults is the
// complete list that verify() must return.
struct FaultCase {
  const char* name;
  std::function<void(Registry&)> registration;
  std::vector<std::string> faults;
};

TEST(RegistryFaultsTest, EachNameRegisteredTwiceIsReported) {
  const FaultCase cases[] = {
      {"clean",
       [](Registry& r) {
         r.kind<Probe>("Probe")
             .field("a", &Probe::first)
             .field("b", &Probe::second)
             .operation(Probe::kPing, &Probe::Ping)
             .operation(Probe::kPong, &Probe::Pong);
       },
       {}},
      {"field",
       [](Registry& r) {
         r.kind<Probe>("Probe")
             .field("a", &Probe::first)
             .field("a", &Probe::second)
             .operation(Probe::kPing, &Probe::Ping)
             .operation(Probe::kPong, &Probe::Pong);
       },
       {"kind \"Probe\" registers the field \"a\" twice"}},
      {"operation",
       [](Registry& r) {
         // The clash is between names: the constant kPing and the text "Ping" count as the same
         // one, although the methods differ. Pong under two different names is no fault.
         r.kind<Probe>("Probe")
             .operation(Probe::kPing, &Probe::Ping)
             .operation("Ping", &Probe::Pong)
             .operation(Probe::kPong, &Probe::Pong);
       },
       {"kind \"Probe\" registers the operation \"Ping\" twice"}},
      {"static operation",
       [](Registry& r) {
         // Repeating a name is a fault even when both registrations give the same function.
         r.kind<Probe>("Probe")
             .operation(Probe::kPing, &Probe::Ping)
             .operation(Probe::kPong, &Probe::Pong)
             .staticOperation("Reset", &Probe::Reset)
             .staticOperation("Reset", &Probe::Reset);
       },
       {"kind \"Probe\" registers the static operation \"Reset\" twice"}},
      {"kind",
       [](Registry& r) {
         r.kind<Probe>("Probe")
             .operation(Probe::kPing, &Probe::Ping)
             .operation(Probe::kPong, &Probe::Pong);
         // The refused registration adds nothing further: kAway, which it leaves out, is not
         // reported.
         r.kind<Elsewhere>("Probe");
       },
       {"the kind \"Probe\" is registered twice"}},
      {"field and operation may share a name",
       [](Registry& r) {
         // Fields and operations are checked for duplicates separately.
         r.kind<Probe>("Probe")
             .field("Ping", &Probe::first)
             .operation(Probe::kPing, &Probe::Ping)
             .operation(Probe::kPong, &Probe::Pong);
       },
       {}},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    Registry registry;
    c.registration(registry);
    // Compares whole lists, so an extra fault fails the case just as a missing one does.
    EXPECT_EQ(registry.verify(), c.faults);
  }
}

// Each name is registered a second time with a different target, so the checks can tell which
// registration was kept.
TEST(RegistryFaultsTest, TheFirstOfTwiceRegisteredNamesStays) {
  Registry registry;
  registry.kind<Probe>("Probe")
      .field("a", &Probe::first)
      .field("a", &Probe::second)
      .operation(Probe::kPing, &Probe::Ping)
      .operation("Ping", &Probe::Pong)
      .operation(Probe::kPong, &Probe::Pong);
  registry.kind<Elsewhere>("Probe");

  const KindInfo* kind = registry.find("Probe");
  ASSERT_NE(kind, nullptr);
  // Elsewhere came second under this name, so the kind still stands for Probe.
  EXPECT_EQ(kind->type, std::type_index(typeid(Probe)));
  EXPECT_EQ(kind->fields.size(), 1u);
  // Ping and Pong; the second "Ping" added no entry.
  EXPECT_EQ(kind->operations.size(), 2u);

  Probe probe;
  // The 7 lands in first, not second, because "a" kept its first member pointer.
  kind->findField("a")->assign(probe, FieldValue(7));
  EXPECT_EQ(probe.first, 7);
  EXPECT_EQ(probe.second, 0);
  // The kept entry calls Ping(); had the later one replaced it, pongs would be 1.
  kind->findOperation("Ping")->call(probe, OpArg());
  EXPECT_EQ(probe.pings, 1);
  EXPECT_EQ(probe.pongs, 0);
}

TEST(RegistryFaultsTest, AConstantItsKindDoesNotRegisterIsReported) {
  Registry registry;
  // kPong is left out on purpose. verify() knows the constant from the class, without its being
  // passed to the registry here.
  registry.kind<Probe>("Probe").operation(Probe::kPing, &Probe::Ping);
  EXPECT_EQ(registry.verify(),
            std::vector<std::string>{"kind \"Probe\" calls its operation \"Pong\", which it does "
                                     "not register"});
}

TEST(RegistryFaultsTest, AConstantIsMatchedByItsClassNotByTheKindName) {
  // The kind name differs from the class's; the same operation registered by
  // text satisfies the constant.
  Registry registry;
  registry.kind<Probe>("Sonda").operation("Ping", &Probe::Ping).operation("Pong", &Probe::Pong);
  // Empty because both constants were found through the class; a search for a kind named "Probe"
  // would find none in this registry.
  EXPECT_TRUE(registry.verify().empty());
}

}  // namespace
}  // namespace tervanel
