#pragma once
// The per-install secret that authenticates protected values, and the tags it
// makes. The secret lives in a key file beside the save, or comes from a
// setting; it never appears in logs or error texts.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tervanel {

class IntegrityKey {
 public:
  static constexpr std::size_t kKeyBytes = 32;
  static constexpr std::size_t kTagBytes = 32;
  using Tag = std::array<unsigned char, kTagBytes>;

  // From 64 hexadecimal characters; nothing when the text is anything else.
  static std::optional<IntegrityKey> fromHex(std::string_view hex);
  // Reads the key file. Nothing, with `missing` true, when there is no such
  // file; nothing with `error` set when it cannot be read or holds no key.
  static std::optional<IntegrityKey> load(const std::filesystem::path& file, bool& missing,
                                          std::string& error);
  // Makes a key file with a fresh random key (owner-only, synced to disk).
  static std::optional<IntegrityKey> create(const std::filesystem::path& file, std::string& error);

  IntegrityKey(const IntegrityKey&) = default;
  IntegrityKey& operator=(const IntegrityKey&) = default;
  ~IntegrityKey();

  Tag tag(std::string_view store, std::string_view key, std::int32_t value) const;
  // A tag over a fixed label: stored beside the protected values, it tells
  // which key wrote them without revealing the key.
  Tag keyCheck() const;
  bool verify(std::string_view store, std::string_view key, std::int32_t value,
              std::string_view tag) const;

 private:
  IntegrityKey() = default;

  std::array<unsigned char, kKeyBytes> bytes_{};
};

}  // namespace tervanel
