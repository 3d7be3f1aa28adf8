#pragma once
// An SQLite file layer for fault and power-loss tests. It wraps the system's
// default layer, passes every call on and counts it, and on request fails the
// Nth call of chosen kinds or "cuts the power" there: that call and every
// later one fail, as if the machine had stopped.
//
// Syncs are never passed on, so a sweep runs at the same speed on any disk.
// Instead the layer keeps, for each named file, its durable image (what it
// held at its last successful sync) and the writes made since. settle() then
// puts every file back as a disk could hold it after the power went off. A
// failed sync loses the file's unsynced writes for good, as a kernel that
// drops dirty pages after a write-back error does; they stay readable until
// the power goes off. A file's first successful sync also makes its name
// durable (as the journalling file systems of phones do), and a deletion is
// durable only when SQLite asks for the folder to be synced.
//
// One thread at a time; the layer must outlive every connection using it.

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tervanel::test_support {

// The calls that can be counted and failed. Closing, unlocking and queries
// about the device are passed on and never fail.
enum class FileCall {
  Open,
  Delete,
  Access,
  Read,
  Write,
  Truncate,
  Sync,
  FileSize,
  Lock,     // xLock and xCheckReservedLock
  ShmMap,   // the WAL index's shared memory
  ShmLock,  // taking (not releasing) a lock on it
};
inline constexpr std::size_t kFileCallKinds = 11;

class FileCalls {
 public:
  constexpr FileCalls() = default;
  constexpr FileCalls(std::initializer_list<FileCall> calls) {
    for (FileCall call : calls) bits_ |= bit(call);
  }
  static constexpr FileCalls all() {
    FileCalls out;
    out.bits_ = (1u << kFileCallKinds) - 1;
    return out;
  }
  constexpr bool has(FileCall call) const { return (bits_ & bit(call)) != 0; }

 private:
  static constexpr unsigned bit(FileCall call) { return 1u << static_cast<unsigned>(call); }
  unsigned bits_ = 0;
};

std::string_view fileCallName(FileCall call);

// Which of the writes not yet synced when the power went off reach the disk.
enum class Survivors {
  None,         // power loss: only what was synced
  All,          // the process died but the machine did not: everything
  SomeSectors,  // power loss with write-back under way: a seeded random
                // choice of 512-byte sectors, truncations and file creations
};

class FaultVfs {
 public:
  // Registers the layer under `name` (not as the default).
  explicit FaultVfs(std::string name = "tervanel-faults");
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;
  ~FaultVfs();

  const std::string& name() const { return name_; }

  // Forgets every file, fault and count, for a fresh run. No file may be open.
  void reset();

  // Calls made since reset() of any kind in `kinds`, not counting those
  // refused because the power was off.
  std::uint64_t count(FileCalls kinds) const;

  // The `n`th call (from 1) of a kind in `kinds` fails, and so does every
  // later such call until heal() when `untilHealed`. A failed write writes
  // the first half of its bytes.
  void failAt(std::uint64_t n, FileCalls kinds, bool untilHealed = false);
  void heal() { failing_ = false; }
  // What a failed write returns: SQLITE_IOERR_WRITE unless set (SQLITE_FULL
  // for a full disk).
  void failWritesWith(int code) { writeError_ = code; }
  int writeError() const { return writeError_; }
  // The call that failed or lost the power, once it has happened.
  std::optional<FileCall> firedAt() const { return firedAt_; }

  // The power goes off instead of the `n`th call of a kind in `kinds`.
  void powerOffAt(std::uint64_t n, FileCalls kinds);
  // The power goes off now, between calls (the process is killed).
  void powerOffNow() { poweredOff_ = true; }
  bool poweredOff() const { return poweredOff_; }

  // Once no file is open: writes each file this layer saw as the disk holds
  // it after the power went off now, and turns the power back on. A fault
  // that has not yet happened stays planned. False when a file is still open
  // or a file could not be written.
  [[nodiscard]] bool settle(Survivors survivors, unsigned seed = 0);

  int openFiles() const { return openFiles_; }

  // What a file would hold after settle(None): nothing if it would not exist.
  std::optional<std::string> durableImage(const std::filesystem::path& file) const;

  // Internal state reached from the C callbacks.
  struct Change {
    enum class Kind { Create, Write, Truncate, Delete } kind;
    std::int64_t offset = 0;  // the size for Truncate
    std::string bytes;
    bool lost = false;  // its sync failed: it never reaches the disk
  };
  struct Image {
    bool exists = false;
    std::string bytes;
  };
  struct TrackedFile {
    Image durable;
    std::vector<Change> unsynced;
  };

  // What to do with a counted call: go ahead, fail it, or fail it because
  // the power is off.
  enum class Verdict { Pass, Fail, Dead };
  Verdict decide(FileCall call);
  TrackedFile* track(const std::string& path);
  TrackedFile* tracked(const std::string& path);
  sqlite3_vfs* real() const { return real_; }
  void opened() { ++openFiles_; }
  void closed() { --openFiles_; }

 private:
  enum class Plan { None, Fail, PowerOff };

  std::string name_;
  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  std::array<std::uint64_t, kFileCallKinds> counts_{};
  Plan plan_ = Plan::None;
  FileCalls planKinds_;
  std::uint64_t planAt_ = 0;
  std::uint64_t planSeen_ = 0;
  bool untilHealed_ = false;
  bool failing_ = false;
  bool poweredOff_ = false;
  std::optional<FileCall> firedAt_;
  int writeError_ = SQLITE_IOERR_WRITE;
  int openFiles_ = 0;
  std::map<std::string, TrackedFile> files_;
};

}  // namespace tervanel::test_support
