// Saving the whole key set (every value changed) against the floor any
// durable save pays: one write of the same number of bytes and an fsync, to a
// file in the same folder. The save's share of the log's checkpoints is part
// of its cost: the loops run long enough for several automatic checkpoints,
// and count them.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/store/save_container.h"
#include "game/platform/log.h"
#include "tests/engine/core/store/switch_vfs.h"

namespace tervanel {
namespace {

constexpr int kPlainKeys = 100;
const char* const kProtectedKeys[] = {"CurrentMoney", "CurrentHeal", "CurrentArrow"};
// SQLite checkpoints the log once it holds this many pages, then writes it
// again from its start; the baseline file wraps at the same size so both see
// the same mix of appends and overwrites.
constexpr int kCheckpointPages = 1000;
constexpr int kPageBytes = 4096;
constexpr int kFrameHeaderBytes = 24;
constexpr int kFrameBytes = kFrameHeaderBytes + kPageBytes;
constexpr int kLogHeaderBytes = 32;
// Rounds of the alternating loop: with one page per save, four automatic
// checkpoints, and enough rounds that the machine's drift averages out.
constexpr int kRatioRounds = 4000;

std::filesystem::path logOf(const SaveContainer& container) {
  return container.databasePath().string() + "-wal";
}

// The log's checkpoint sequence number (big-endian, bytes 12 to 15 of its
// header), which grows by one each time the log starts again after a
// checkpoint.
std::uint32_t checkpointSequence(const std::filesystem::path& log) {
  const int fd = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
  unsigned char bytes[4] = {};
  const bool ok = fd >= 0 && ::pread(fd, bytes, sizeof bytes, 12) == sizeof bytes;
  if (fd >= 0) ::close(fd);
  if (!ok) return 0;
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
}

// The frames of the log's current run: those after its header that carry
// the header's salts (frames of an earlier run, and unused space, do not).
struct LogFrames {
  std::size_t count = 0;
  std::size_t pageBytes = 0;
};

LogFrames logFrames(const std::filesystem::path& log) {
  LogFrames frames;
  const int fd = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return frames;
  auto bigEndian = [](const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
  };
  unsigned char header[kLogHeaderBytes];
  if (::pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header)) {
    frames.pageBytes = bigEndian(header + 8);
    unsigned char frame[kFrameHeaderBytes];
    off_t at = kLogHeaderBytes;
    while (frames.pageBytes > 0 &&
           ::pread(fd, frame, sizeof frame, at) == static_cast<ssize_t>(sizeof frame) &&
           std::memcmp(frame + 8, header + 16, 8) == 0) {
      ++frames.count;
      at += static_cast<off_t>(kFrameHeaderBytes) + static_cast<off_t>(frames.pageBytes);
    }
  }
  ::close(fd);
  return frames;
}

struct Fixture {
  // `vfs` empty: the system's file layer.
  explicit Fixture(const std::string& vfs = {}) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tervanel-store-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    folder = pattern;
    std::string error;
    container = SaveContainer::open(SaveOptions{folder, "", vfs}, log, error);
    if (!container) return;
    for (int i = 0; i < kPlainKeys; ++i) {
      plainKeys.push_back("Mission" + std::to_string(i) + "Stars");
    }
    // Bytes one full save adds to the write-ahead log, once both of each
    // store's rows exist (the first save of each row inserts it). Counted in
    // frames, not from the file's size: the log may be longer than its frames.
    writeAll(1);
    container->save();
    writeAll(2);
    container->save();
    const LogFrames before = logFrames(logOf(*container));
    writeAll(3);
    container->save();
    const LogFrames after = logFrames(logOf(*container));
    if (after.count > before.count) {
      bytesPerSave = (after.count - before.count) *
                     (static_cast<std::size_t>(kFrameHeaderBytes) + after.pageBytes);
    }
  }
  ~Fixture() {
    container.reset();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }

  void writeAll(std::int32_t value) {
    for (const std::string& key : plainKeys) container->plain().set(key, value);
    for (const char* key : kProtectedKeys) container->secure().set(key, value);
  }
  int pagesPerSave() const { return static_cast<int>(bytesPerSave / kFrameBytes); }

  Log log;
  std::filesystem::path folder;
  std::unique_ptr<SaveContainer> container;
  std::vector<std::string> plainKeys;
  std::size_t bytesPerSave = 0;
};

// The floor: the same number of bytes written and synced to a file in the
// save folder, wrapping where the log does. The file is given its whole size
// first, written and synced, so that each write lands on blocks already on
// disk: the cheapest a durable write of those bytes gets, from the first.
class BareWriter {
 public:
  enum class Sync { Fsync, Fdatasync };

  BareWriter(const std::filesystem::path& file, std::size_t size, Sync sync)
      : fd_(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)),
        bytes_(size, 'x'),
        sync_(sync),
        wrap_(static_cast<off_t>(kLogHeaderBytes) +
              static_cast<off_t>(kCheckpointPages) * kFrameBytes) {
    if (fd_ < 0) return;
    const std::vector<char> zeros(static_cast<std::size_t>(wrap_), '\0');
    if (::pwrite(fd_, zeros.data(), zeros.size(), 0) != static_cast<ssize_t>(zeros.size()) ||
        ::fsync(fd_) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  BareWriter(const BareWriter&) = delete;
  BareWriter& operator=(const BareWriter&) = delete;
  ~BareWriter() {
    if (fd_ >= 0) ::close(fd_);
  }

  bool isOpen() const { return fd_ >= 0; }
  bool writeAndSync() {
    if (offset_ + static_cast<off_t>(bytes_.size()) > wrap_) offset_ = kLogHeaderBytes;
    const bool written =
        ::pwrite(fd_, bytes_.data(), bytes_.size(), offset_) == static_cast<ssize_t>(bytes_.size());
    offset_ += static_cast<off_t>(bytes_.size());
    return written && (sync_ == Sync::Fsync ? ::fsync(fd_) : ::fdatasync(fd_)) == 0;
  }

 private:
  int fd_;
  std::vector<char> bytes_;
  Sync sync_;
  off_t wrap_;
  off_t offset_ = kLogHeaderBytes;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void reportSize(benchmark::State& state, const Fixture& f) {
  state.counters["bytes_per_save"] = static_cast<double>(f.bytesPerSave);
  state.counters["pages_per_save"] = f.pagesPerSave();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytesPerSave));
}

void BM_SaveFullKeySet(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.container || f.bytesPerSave == 0) {
    state.SkipWithError("cannot open the save folder");
    return;
  }
  const std::uint32_t before = checkpointSequence(logOf(*f.container));
  std::int32_t value = 100;
  for (auto _ : state) {
    f.writeAll(++value);
    if (!f.container->save()) {
      state.SkipWithError("save failed");
      break;
    }
  }
  state.counters["checkpoints"] = checkpointSequence(logOf(*f.container)) - before;
  reportSize(state, f);
}

void BM_SaveBaselineWriteFsync(benchmark::State& state) {
  Fixture& f = fixture();
  if (f.bytesPerSave == 0) {
    state.SkipWithError("no save size measured");
    return;
  }
  BareWriter bare(f.folder / "baseline.bin", f.bytesPerSave, BareWriter::Sync::Fsync);
  if (!bare.isOpen()) {
    state.SkipWithError("cannot create the baseline file");
    return;
  }
  for (auto _ : state) {
    if (!bare.writeAndSync()) {
      state.SkipWithError("write or fsync failed");
      break;
    }
  }
  reportSize(state, f);
}

// The save and the bare write in one loop, the order turning each round, so
// drift in the machine's load and in the disk's state falls on both alike.
// `ratio` is save / (write + fsync), the target; `ratio_fdatasync` is against
// write + fdatasync, the call SQLite itself syncs with on Linux.
//
// It starts from a fresh save folder, as a new game does: the log's first
// run, before the first checkpoint, is where a log that grows with each
// save would cost most. `ratio_first_run` is the ratio over those rounds.
void BM_SaveRatio(benchmark::State& state) {
  Fixture f;
  if (!f.container || f.bytesPerSave == 0) {
    state.SkipWithError("cannot open the save folder");
    return;
  }
  BareWriter fsyncing(f.folder / "ratio-fsync.bin", f.bytesPerSave, BareWriter::Sync::Fsync);
  BareWriter datasyncing(f.folder / "ratio-fdatasync.bin", f.bytesPerSave,
                         BareWriter::Sync::Fdatasync);
  if (!fsyncing.isOpen() || !datasyncing.isOpen()) {
    state.SkipWithError("cannot create the baseline files");
    return;
  }
  using Clock = std::chrono::steady_clock;
  std::int32_t value = 100000;
  Clock::duration saving{}, bare{}, bareData{};
  bool ok = true;
  auto timeSave = [&] {
    const auto start = Clock::now();
    f.writeAll(++value);
    ok = f.container->save() && ok;
    saving += Clock::now() - start;
  };
  auto timeBare = [&] {
    const auto start = Clock::now();
    ok = fsyncing.writeAndSync() && ok;
    bare += Clock::now() - start;
  };
  auto timeBareData = [&] {
    const auto start = Clock::now();
    ok = datasyncing.writeAndSync() && ok;
    bareData += Clock::now() - start;
  };
  const std::uint32_t before = checkpointSequence(logOf(*f.container));
  Clock::duration firstRunSaving{}, firstRunBare{};
  bool inFirstRun = true;
  std::uint64_t round = 0;
  for (auto _ : state) {
    if (inFirstRun && checkpointSequence(logOf(*f.container)) != before) {
      inFirstRun = false;
      firstRunSaving = saving;
      firstRunBare = bare;
    }
    switch (round++ % 3) {
      case 0:
        timeSave();
        timeBare();
        timeBareData();
        break;
      case 1:
        timeBare();
        timeBareData();
        timeSave();
        break;
      default:
        timeBareData();
        timeSave();
        timeBare();
        break;
    }
    if (!ok) {
      state.SkipWithError("save, write or sync failed");
      break;
    }
  }
  const auto micros = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() /
           static_cast<double>(state.iterations());
  };
  state.counters["save_us"] = micros(saving);
  state.counters["bare_us"] = micros(bare);
  state.counters["bare_fdatasync_us"] = micros(bareData);
  state.counters["ratio"] = micros(saving) / micros(bare);
  state.counters["ratio_fdatasync"] = micros(saving) / micros(bareData);
  if (inFirstRun) {
    firstRunSaving = saving;
    firstRunBare = bare;
  }
  state.counters["ratio_first_run"] = std::chrono::duration<double>(firstRunSaving).count() /
                                      std::chrono::duration<double>(firstRunBare).count();
  state.counters["checkpoints"] = checkpointSequence(logOf(*f.container)) - before;
  reportSize(state, f);
}

// The work of a save apart from the disk: the same save on a file layer that
// skips its syncs (the writes still go to the file). What the ratio above
// adds to a bare write is mostly this.
void BM_SaveWithoutSync(benchmark::State& state) {
  store_test::SwitchVfs vfs("tervanel-bench-no-sync");
  vfs.skipSyncs = true;
  Fixture f(vfs.name());  // closed before the file layer goes
  if (!f.container) {
    state.SkipWithError("cannot open the save folder");
    return;
  }
  std::int32_t value = 100;
  for (auto _ : state) {
    f.writeAll(++value);
    if (!f.container->save()) {
      state.SkipWithError("save failed");
      break;
    }
  }
}

// Opening a fresh save folder, as a new game's first start does: the file
// made, checked and read, and the log given its working size. What a later
// start pays is the same but for making the file.
void BM_SaveOpenFreshFolder(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tervanel-store-open-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      state.SkipWithError("cannot make a folder");
      break;
    }
    Log log;
    std::string error;
    state.ResumeTiming();
    std::unique_ptr<SaveContainer> container =
        SaveContainer::open(SaveOptions{pattern, "", ""}, log, error);
    state.PauseTiming();
    const bool opened = container != nullptr;
    container.reset();
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
    state.ResumeTiming();
    if (!opened) {
      state.SkipWithError("cannot open the save folder");
      break;
    }
  }
}

void BM_SaveNothingPending(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.container) {
    state.SkipWithError("cannot open the save folder");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(f.container->save());
}

BENCHMARK(BM_SaveFullKeySet)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(3000);
BENCHMARK(BM_SaveBaselineWriteFsync)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(3000);
BENCHMARK(BM_SaveRatio)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(kRatioRounds);
BENCHMARK(BM_SaveWithoutSync)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(20000);
BENCHMARK(BM_SaveOpenFreshFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_SaveNothingPending);

}  // namespace
}  // namespace tervanel
