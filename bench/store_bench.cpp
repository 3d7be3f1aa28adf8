// Saving the whole key set (every value changed) against the floor any
// durable save pays: one write of the same number of bytes and an fsync, to a
// file in the same folder.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/store/save_container.h"
#include "game/platform/log.h"

namespace tervanel {
namespace {

constexpr int kPlainKeys = 100;
const char* const kProtectedKeys[] = {"CurrentMoney", "Lives", "Tokens"};
// The log restarts from its start after a checkpoint (about 1000 pages); the
// baseline file wraps at the same size so both see the same mix of appends
// and overwrites.
constexpr off_t kLogWrap = 1000 * 4096;

struct Fixture {
  Fixture() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tervanel-store-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    folder = pattern;
    std::string error;
    container = SaveContainer::open(SaveOptions{folder, ""}, log, error);
    if (!container) return;
    for (int i = 0; i < kPlainKeys; ++i)
      plainKeys.push_back("Mission" + std::to_string(i) + "Stars");
    // Bytes one full save adds to the write-ahead log.
    const std::filesystem::path wal = container->databasePath().string() + "-wal";
    writeAll(1);
    container->save();
    std::error_code ec;
    const auto before = std::filesystem::file_size(wal, ec);
    writeAll(2);
    container->save();
    bytesPerSave = static_cast<std::size_t>(std::filesystem::file_size(wal, ec) - before);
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

  Log log;
  std::filesystem::path folder;
  std::unique_ptr<SaveContainer> container;
  std::vector<std::string> plainKeys;
  std::size_t bytesPerSave = 0;
};

// The floor: the same number of bytes written and fsynced to a file in the
// save folder, wrapping where the log does.
class BareWriter {
 public:
  BareWriter(const std::filesystem::path& file, std::size_t size)
      : fd_(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)),
        bytes_(size, 'x') {}
  BareWriter(const BareWriter&) = delete;
  BareWriter& operator=(const BareWriter&) = delete;
  ~BareWriter() {
    if (fd_ >= 0) ::close(fd_);
  }

  bool isOpen() const { return fd_ >= 0; }
  bool writeAndSync() {
    const bool ok = ::pwrite(fd_, bytes_.data(), bytes_.size(), offset_) ==
                        static_cast<ssize_t>(bytes_.size()) &&
                    ::fsync(fd_) == 0;
    offset_ = (offset_ + static_cast<off_t>(bytes_.size())) % kLogWrap;
    return ok;
  }

 private:
  int fd_;
  std::vector<char> bytes_;
  off_t offset_ = 0;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_SaveFullKeySet(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.container || f.bytesPerSave == 0) {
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
  state.counters["bytes_per_save"] = static_cast<double>(f.bytesPerSave);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytesPerSave));
}

void BM_SaveBaselineWriteFsync(benchmark::State& state) {
  Fixture& f = fixture();
  if (f.bytesPerSave == 0) {
    state.SkipWithError("no save size measured");
    return;
  }
  BareWriter bare(f.folder / "baseline.bin", f.bytesPerSave);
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
  state.counters["bytes_per_save"] = static_cast<double>(f.bytesPerSave);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytesPerSave));
}

// Both in one loop, alternating which goes first, so drift in the machine's
// load and in the disk's state falls on both alike: `ratio` is save / bare.
void BM_SaveRatio(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.container || f.bytesPerSave == 0) {
    state.SkipWithError("cannot open the save folder");
    return;
  }
  BareWriter writer(f.folder / "ratio-baseline.bin", f.bytesPerSave);
  if (!writer.isOpen()) {
    state.SkipWithError("cannot create the baseline file");
    return;
  }
  using Clock = std::chrono::steady_clock;
  std::int32_t value = 100000;
  Clock::duration saving{}, bare{};
  bool ok = true;
  auto timeSave = [&] {
    const auto start = Clock::now();
    f.writeAll(++value);
    ok = ok && f.container->save();
    saving += Clock::now() - start;
  };
  auto timeBare = [&] {
    const auto start = Clock::now();
    ok = ok && writer.writeAndSync();
    bare += Clock::now() - start;
  };
  std::uint64_t round = 0;
  for (auto _ : state) {
    if (round++ % 2 == 0) {
      timeSave();
      timeBare();
    } else {
      timeBare();
      timeSave();
    }
    if (!ok) {
      state.SkipWithError("save, write or fsync failed");
      break;
    }
  }
  const auto micros = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() /
           static_cast<double>(state.iterations());
  };
  state.counters["save_us"] = micros(saving);
  state.counters["bare_us"] = micros(bare);
  state.counters["ratio"] = micros(saving) / micros(bare);
}

void BM_SaveNothingPending(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.container) {
    state.SkipWithError("cannot open the save folder");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(f.container->save());
}

BENCHMARK(BM_SaveFullKeySet)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SaveBaselineWriteFsync)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SaveRatio)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SaveNothingPending);

}  // namespace
}  // namespace tervanel
