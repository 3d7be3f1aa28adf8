/*
 * Writes go straight into one of two separate maps and read back at once, with no pending state,
 * so a save has nothing to commit and only raises a counter that both stores share.
 */
#pragma once
// Both stores held in memory only: for tests and benchmarks that need no disk.

#include <map>
#include <string>

#include "game/platform/stores.h"

namespace tervanel {

class MemoryStores {
 public:
  SettingsStore& plain() { return plain_; }
  ProtectedSettingsStore& secure() { return secure_; }
  int saves() const { return saves_; }

 private:
  class Plain final : public SettingsStore {
   public:
    explicit Plain(MemoryStores& owner) : owner_(owner) {}
    void set(std::string_view key, std::int32_t value) override {
      values_[std::string(key)] = value;
    }
    std::int32_t get(std::string_view key) const override {
      auto it = values_.find(key);
      // An absent key reads as 0, just like a stored 0.
      return it == values_.end() ? 0 : it->second;
    }
    // Succeeds even with nothing written; one save through each store makes saves() return 2.
    bool save() override { return ++owner_.saves_, true; }

   private:
    MemoryStores& owner_;
    // The transparent comparator lets get() search by string_view without building a string.
    std::map<std::string, std::int32_t, std::less<>> values_;
  };
  class Secure final : public ProtectedSettingsStore {
   public:
    explicit Secure(MemoryStores& owner) : owner_(owner) {}
    void set(std::string_view key, std::int32_t value) override {
      values_[std::string(key)] = value;
    }
    std::int32_t get(std::string_view key) const override {
      auto it = values_.find(key);
      return it == values_.end() ? 0 : it->second;
    }
    // Tells a stored 0 from an absent key, which get() cannot.
    bool hasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
    bool save() override { return ++owner_.saves_, true; }

   private:
    MemoryStores& owner_;
    std::map<std::string, std::int32_t, std::less<>> values_;
  };

  // Both constructors run before saves_ is initialised, so they may only bind the reference, not
  // touch the count.
  Plain plain_{*this};
  Secure secure_{*this};
  int saves_ = 0;
};

}  // namespace tervanel
