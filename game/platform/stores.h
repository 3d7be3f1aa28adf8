#pragma once
// The two persistent key-value stores of 32-bit integers, and the in-memory
// tamper-resistant integer used for the counts.

#include <cstdint>
#include <string>
#include <string_view>

namespace tervanel {

// The plain store. An absent key reads 0.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual void set(std::string_view key, std::int32_t value) = 0;
  virtual std::int32_t get(std::string_view key) const = 0;
  // Makes every pending write of both stores durable; false when it did not.
  virtual bool save() = 0;
};

// The tamper-resistant store. An absent key, or one whose stored value failed
// its integrity check, reads 0 and has no key.
class ProtectedSettingsStore {
 public:
  virtual ~ProtectedSettingsStore() = default;
  virtual void set(std::string_view key, std::int32_t value) = 0;
  virtual std::int32_t get(std::string_view key) const = 0;
  virtual bool hasKey(std::string_view key) const = 0;
  virtual bool save() = 0;
};

// An integer kept in memory under a fresh random mask at every write, so that
// the plain value is never stored as such.
class ProtectedInt {
 public:
  ProtectedInt() : ProtectedInt(0) {}
  ProtectedInt(std::int32_t value) { assign(value); }  // NOLINT: converts like an int
  ProtectedInt& operator=(std::int32_t value) {
    assign(value);
    return *this;
  }
  operator std::int32_t() const { return value(); }  // NOLINT: converts like an int
  std::int32_t value() const { return static_cast<std::int32_t>(masked_ ^ mask_); }
  std::string toString() const { return std::to_string(value()); }

 private:
  void assign(std::int32_t value);

  std::uint32_t masked_ = 0;
  std::uint32_t mask_ = 0;
};

}  // namespace tervanel
