/*
 * Keeps a secret key in a hex text file and uses it to make and check keyed hashes (tags) of
 * stored values. A key comes from load or create, both of which deal in the same hex form. Tags
 * are computed over store name, key name and value, so a tag copied to another entry does not
 * verify there. Buffers that held key material are wiped after use.
 */
#include "engine/core/store/integrity_key.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tervanel {
namespace {

constexpr std::size_t kHexChars = IntegrityKey::kKeyBytes * 2;
// Longest key file content accepted: the hex text plus a line ending or two.
constexpr std::size_t kMaxFileBytes = kHexChars + 8;

std::string errnoText() {
  return std::strerror(errno);
}

// write may accept only part of the data, so the loop continues from where it stopped, and a call
// interrupted by a signal is simply retried.
bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Syncing a file does not make its directory entry durable; the folder needs its own fsync for a
// rename to survive a power cut.
bool syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Lengths go in as fixed 8-byte fields so that no two (store, key, value)
// triples feed the same bytes to the hash.
void hashLength(crypto_generichash_state& state, std::size_t length) {
  unsigned char bytes[8];
  auto n = static_cast<std::uint64_t>(length);
  // Low byte first whatever the machine's byte order, so tags stay the same across machines:
  // length 300 gives 2C 01 and six zero bytes.
  for (unsigned char& b : bytes) {
    b = static_cast<unsigned char>(n & 0xffu);
    n >>= 8;
  }
  crypto_generichash_update(&state, bytes, sizeof bytes);
}

// With the length in front, ("ab", "c") feeds 2, ab, 1, c while ("a", "bc") feeds 1, a, 2, bc;
// without it both would feed abc.
void hashText(crypto_generichash_state& state, std::string_view text) {
  hashLength(state, text.size());
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(text.data()),
                            text.size());
}

}  // namespace

std::optional<IntegrityKey> IntegrityKey::fromHex(std::string_view hex) {
  if (hex.size() != kHexChars) return std::nullopt;
  IntegrityKey key;
  std::size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, sodium_hex2bin stops at the first non-hex character and still reports
  // success, so the decoded length and the end position have to be checked too.
  if (sodium_hex2bin(key.bytes_.data(), key.bytes_.size(), hex.data(), hex.size(), nullptr, &length,
                     &end) != 0 ||
      length != kKeyBytes || end != hex.data() + hex.size()) {
    return std::nullopt;
  }
  return key;
}

// Without a key there are two outcomes: `missing` is true and `error` untouched when no file
// exists, otherwise `missing` is false and `error` is set. A symbolic link counts as the second,
// since O_NOFOLLOW refuses it.
std::optional<IntegrityKey> IntegrityKey::load(const std::filesystem::path& file, bool& missing,
                                               std::string& error) {
  missing = false;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) {
      missing = true;
    } else {
      error = "Cannot read the save key file " + file.string() + ": " + errnoText();
    }
    return std::nullopt;
  }
  // The spare byte reveals an oversized file: reading it makes `size` exceed kMaxFileBytes and the
  // file is refused instead of being cut short.
  char text[kMaxFileBytes + 1];
  std::size_t size = 0;
  bool readOk = true;
  while (size < sizeof text) {
    const ssize_t n = ::read(fd, text + size, sizeof text - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) readOk = false;
    if (n <= 0) break;
    size += static_cast<std::size_t>(n);
  }
  ::close(fd);
  std::string_view content(text, size);
  while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) {
    content.remove_suffix(1);
  }
  std::optional<IntegrityKey> key;
  if (readOk && size <= kMaxFileBytes) key = fromHex(content);
  sodium_memzero(text, sizeof text);
  if (!key) error = "The save key file " + file.string() + " is unreadable or damaged";
  return key;
}

// A key file already at `file` is replaced by the rename, after which tags made with the old key
// no longer verify.
std::optional<IntegrityKey> IntegrityKey::create(const std::filesystem::path& file,
                                                 std::string& error) {
  // A new key goes to a temporary file that is renamed into place once it is
  // on disk, so a crash never leaves a partial key file behind. The file is
  // created owner-only from the start.
  IntegrityKey key;
  crypto_generichash_keygen(key.bytes_.data());
  char hex[kHexChars + 1];
  sodium_bin2hex(hex, sizeof hex, key.bytes_.data(), key.bytes_.size());
  // Overwrites the terminating zero that sodium_bin2hex wrote, so the whole array is file content
  // and is no longer a C string. load strips the newline again.
  hex[kHexChars] = '\n';

  std::filesystem::path temporary = file;
  temporary += ".new";
  ::unlink(temporary.c_str());
  // O_EXCL fails if the name exists, which is why a temporary file left by an interrupted run is
  // unlinked first.
  const int out =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  bool ok = out >= 0;
  if (ok) {
    ok = writeAll(out, hex, sizeof hex) && ::fsync(out) == 0;
    // close stands on the left of && so that the descriptor is closed even when writing failed.
    ok = (::close(out) == 0) && ok;
  }
  sodium_memzero(hex, sizeof hex);
  ok = ok && ::rename(temporary.c_str(), file.c_str()) == 0 && syncFolder(file.parent_path());
  if (!ok) {
    error = "Cannot create the save key file " + file.string() + ": " + errnoText();
    ::unlink(temporary.c_str());
    return std::nullopt;
  }
  return key;
}

// Depends on nothing but the key, so the same key gives the same result each time.
IntegrityKey::Tag IntegrityKey::keyCheck() const {
  // No store is named like this, so the label never meets a value's tag.
  return tag("save key check", {}, 0);
}

IntegrityKey::~IntegrityKey() {
  sodium_memzero(bytes_.data(), bytes_.size());
}

IntegrityKey::Tag IntegrityKey::tag(std::string_view store, std::string_view key,
                                    std::int32_t value) const {
  crypto_generichash_state state;
  crypto_generichash_init(&state, bytes_.data(), bytes_.size(), kTagBytes);
  hashText(state, store);
  hashText(state, key);
  unsigned char valueBytes[4];
  auto v = static_cast<std::uint32_t>(value);
  // The value always takes four bytes, so it needs no length field; -2 becomes FE FF FF FF.
  for (unsigned char& b : valueBytes) {
    b = static_cast<unsigned char>(v & 0xffu);
    v >>= 8;
  }
  crypto_generichash_update(&state, valueBytes, sizeof valueBytes);
  Tag out;
  crypto_generichash_final(&state, out.data(), out.size());
  sodium_memzero(&state, sizeof state);
  return out;
}

bool IntegrityKey::verify(std::string_view store, std::string_view key, std::int32_t value,
                          std::string_view tag) const {
  // Must come before the comparison, which reads kTagBytes bytes from `tag` whatever its size.
  if (tag.size() != kTagBytes) return false;
  const Tag expected = this->tag(store, key, value);
  // sodium_memcmp takes the same time wherever the first difference lies, so timing does not
  // reveal how much of a tag matched.
  return sodium_memcmp(expected.data(), tag.data(), kTagBytes) == 0;
}

}  // namespace tervanel
