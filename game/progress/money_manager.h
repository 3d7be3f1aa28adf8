#pragma once
// Gold: the count, its up to three displays, and its place in the protected store.

#include <cstdint>

#include "game/platform/component.h"
#include "game/platform/handles.h"
#include "game/platform/stores.h"

namespace tervanel {

class Text;
class Registry;

class MoneyManager : public Component {
 public:
  Ref<Text> moneyText;   // may be empty
  Ref<Text> moneyText2;  // may be empty
  Ref<Text> moneyText3;  // may be empty
  ProtectedInt currentGold;

  void AddMoney(int goToAdd);
  void ReduceMoney(int goToReduce);

 protected:
  void onStart() override;

 private:
  // Loads the count once, at start or at the first change if that comes earlier.
  void load();
  void change(std::int64_t delta);
  void store();
  void refreshDisplays();

  bool loaded_ = false;
};

void registerMoneyManager(Registry& registry);

}  // namespace tervanel
