// The fault layer itself: what it keeps and loses at a power cut, and which
// call it fails. The save sweeps trust these rules.

#include "support/fault_vfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/store/store_test_support.h"

namespace tervanel {
namespace {

using store_test::readFile;
using store_test::TempFolder;
using test_support::FaultVfs;
using test_support::FileCall;
using test_support::Survivors;

// One file opened straight through a file layer, as SQLite would.
class LayerFile {
 public:
  // The storage is counted in 64-bit words so that the layer's file object is aligned, and the
  // division rounds up: a szOsFile of 100 gives 13 words, or 104 bytes. The vector starts zeroed,
  // so pMethods is null until xOpen sets it.
  LayerFile(sqlite3_vfs* vfs, const std::filesystem::path& path)
      : path_(path.string()), storage_(static_cast<std::size_t>(vfs->szOsFile) / 8 + 1) {
    int flags = 0;
    openResult_ =
        vfs->xOpen(vfs, path_.c_str(), file(),
                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MAIN_DB, &flags);
    EXPECT_EQ(openResult_, SQLITE_OK) << path;
  }
  LayerFile(const LayerFile&) = delete;
  LayerFile& operator=(const LayerFile&) = delete;
  ~LayerFile() { close(); }

  // Goes straight to the layer's method table, so a test sees the layer's own result code with no
  // pager or retry in between. A closed file answers SQLITE_MISUSE.
  int write(std::string_view bytes, std::int64_t offset) {
    if (!file()->pMethods) return SQLITE_MISUSE;
    return file()->pMethods->xWrite(file(), bytes.data(), static_cast<int>(bytes.size()), offset);
  }
  int sync() {
    return file()->pMethods ? file()->pMethods->xSync(file(), SQLITE_SYNC_NORMAL) : SQLITE_MISUSE;
  }
  void close() {
    if (file()->pMethods) file()->pMethods->xClose(file());
    // Clearing the table makes a second close do nothing, so a test may close early, before
    // settling, and still leave the destructor to run.
    file()->pMethods = nullptr;
  }

 private:
  sqlite3_file* file() { return reinterpret_cast<sqlite3_file*>(storage_.data()); }

  // Kept as a member because SQLite's file layers may hold on to the name pointer for as long as
  // the file is open.
  std::string path_;
  std::vector<std::uint64_t> storage_;
  int openResult_;
};

class FaultVfsTest : public ::testing::Test {
 protected:
  sqlite3_vfs* layer() { return sqlite3_vfs_find(vfs.name().c_str()); }

  FaultVfs vfs{"tervanel-faults-self-test"};
  TempFolder folder;
};

TEST_F(FaultVfsTest, APowerCutKeepsWhatWasSyncedAndWhatSurvivesChoosesTheRest) {
  const std::string synced(1024, 'A');
  const std::string late(512, 'B');
  // The first 512 bytes stay 'A' and the next 512 become 'B', the image once the late write has
  // landed.
  const std::string both = synced.substr(0, 512) + late;
  struct Case {
    Survivors survivors;
    std::string expected;
  };
  for (const Case& c : {Case{Survivors::None, synced}, Case{Survivors::All, both}}) {
    // Both cases use the same path, so the layer's record and the real file are cleared before
    // each one.
    vfs.reset();
    const auto path = folder / "file";
    std::filesystem::remove(path);
    {
      LayerFile file(layer(), path);
      ASSERT_EQ(file.write(synced, 0), SQLITE_OK);
      ASSERT_EQ(file.sync(), SQLITE_OK);
      ASSERT_EQ(file.write(late, 512), SQLITE_OK);
      EXPECT_EQ(readFile(path), both) << "what is written is readable at once";
    }
    ASSERT_TRUE(vfs.settle(c.survivors));
    EXPECT_EQ(readFile(path), c.expected);
  }
}

// The three files differ in one step each: no sync at all, a deletion with xDelete's directory
// sync flag at 0, and one with it at 1. Only the middle one is there after the cut, with its
// synced bytes.
TEST_F(FaultVfsTest, AFileNeverSyncedIsGoneAfterAPowerCutAndADeletionComesBackUnlessSynced) {
  const auto never = folder / "never-synced";
  const auto kept = folder / "deleted-without-sync";
  const auto gone = folder / "deleted-with-sync";
  for (const auto& path : {never, kept, gone}) {
    LayerFile file(layer(), path);
    ASSERT_EQ(file.write("bytes", 0), SQLITE_OK);
    if (path != never) {
      ASSERT_EQ(file.sync(), SQLITE_OK);
    }
  }
  ASSERT_EQ(layer()->xDelete(layer(), kept.c_str(), 0), SQLITE_OK);
  ASSERT_EQ(layer()->xDelete(layer(), gone.c_str(), 1), SQLITE_OK);
  ASSERT_TRUE(vfs.settle(Survivors::None));
  EXPECT_FALSE(std::filesystem::exists(never));
  EXPECT_EQ(readFile(kept), "bytes");
  EXPECT_FALSE(std::filesystem::exists(gone));
}

TEST_F(FaultVfsTest, AFailedSyncLosesItsWritesForGoodButTheyStayReadableUntilThePowerGoes) {
  const auto path = folder / "file";
  LayerFile file(layer(), path);
  ASSERT_EQ(file.write(std::string(1024, 'A'), 0), SQLITE_OK);
  ASSERT_EQ(file.sync(), SQLITE_OK);
  ASSERT_EQ(file.write(std::string(512, 'B'), 0), SQLITE_OK);
  // Armed just before the call, so a count of 1 means the very next sync.
  vfs.failAt(1, {FileCall::Sync});
  EXPECT_EQ(file.sync(), SQLITE_IOERR_FSYNC);
  EXPECT_EQ(vfs.firedAt(), FileCall::Sync);
  ASSERT_EQ(file.write(std::string(512, 'C'), 512), SQLITE_OK);
  ASSERT_EQ(file.sync(), SQLITE_OK) << "only one call fails";
  EXPECT_EQ(readFile(path), std::string(512, 'B') + std::string(512, 'C'));
  file.close();
  ASSERT_TRUE(vfs.settle(Survivors::None));
  // The second sync succeeded, yet it covers only the 'C' half written after the failure. The 'B'
  // half falls back to the 'A' bytes of the first sync, so a caller can't repair a failed sync by
  // calling it again.
  EXPECT_EQ(readFile(path), std::string(512, 'A') + std::string(512, 'C'));
}

TEST_F(FaultVfsTest, WriteBackUnderWayLeavesWholeSectorsOldOrNewTheSameForTheSameSeed) {
  const auto path = folder / "file";
  auto cutWithSeed = [&](unsigned seed) {
    vfs.reset();
    std::filesystem::remove(path);
    {
      LayerFile file(layer(), path);
      EXPECT_EQ(file.write(std::string(4096, 'A'), 0), SQLITE_OK);
      EXPECT_EQ(file.sync(), SQLITE_OK);
      EXPECT_EQ(file.write(std::string(4096, 'B'), 0), SQLITE_OK);
    }
    // Runs after the block has closed the file. The lambda returns a string, so the fatal ASSERT
    // macros can't be used in it.
    EXPECT_TRUE(vfs.settle(Survivors::SomeSectors, seed));
    return readFile(path);
  };
  std::set<std::string> seen;
  for (unsigned seed = 1; seed <= 8; ++seed) {
    const std::string image = cutWithSeed(seed);
    ASSERT_EQ(image.size(), 4096u);
    for (std::size_t sector = 0; sector < 8; ++sector) {
      const std::string_view bytes = std::string_view(image).substr(sector * 512, 512);
      EXPECT_TRUE(bytes == std::string(512, 'A') || bytes == std::string(512, 'B'))
          << "seed " << seed << " tore sector " << sector;
    }
    EXPECT_EQ(cutWithSeed(seed), image) << "seed " << seed;
    seen.insert(image);
  }
  // More than two different images are needed because all-old and all-new alone would make two,
  // without showing any mix of sectors.
  EXPECT_GT(seen.size(), 2u) << "the seed chooses what survives";
}

TEST_F(FaultVfsTest, TheNthCallFailsOnceOrUntilHealedAndAPowerCutFailsEverythingAfter) {
  const auto path = folder / "file";
  LayerFile file(layer(), path);
  vfs.failAt(2, {FileCall::Write});
  EXPECT_EQ(file.write("1111", 0), SQLITE_OK);
  EXPECT_EQ(file.sync(), SQLITE_OK) << "syncs are not counted for a write fault";
  EXPECT_EQ(file.write("2222", 4), SQLITE_IOERR_WRITE);
  // The first write left "1111", and the failed one put two of its four bytes at offset 4.
  EXPECT_EQ(readFile(path), "111122") << "a failed write writes half its bytes";
  EXPECT_EQ(file.write("3333", 8), SQLITE_OK);

  // The count starts afresh when a fault is armed, whatever was called before. With the last
  // argument true the fault stays on, so the sync and then the write both fail until heal().
  vfs.failAt(1, {FileCall::Write, FileCall::Sync}, true);
  EXPECT_EQ(file.sync(), SQLITE_IOERR_FSYNC);
  EXPECT_EQ(file.write("4444", 0), SQLITE_IOERR_WRITE);
  vfs.heal();
  EXPECT_EQ(file.write("5555", 0), SQLITE_OK);

  // The write below passes because only syncs are counted here; the power goes at the sync itself,
  // and from then on other kinds of call fail too.
  vfs.powerOffAt(1, {FileCall::Sync});
  EXPECT_EQ(file.write("6666", 0), SQLITE_OK);
  EXPECT_FALSE(vfs.poweredOff());
  EXPECT_EQ(file.sync(), SQLITE_IOERR_FSYNC);
  EXPECT_TRUE(vfs.poweredOff());
  EXPECT_EQ(file.write("7777", 0), SQLITE_IOERR_WRITE);
  // Failed calls do count: 1111, 2222, 3333, 4444, 5555 and 6666 make six, and 7777 came after the
  // cut. The three syncs include the failed one and the one that cut the power.
  EXPECT_EQ(vfs.count({FileCall::Write}), 6u) << "calls refused for the power cut are not counted";
  EXPECT_EQ(vfs.count({FileCall::Sync}), 3u);
  file.close();
  ASSERT_TRUE(vfs.settle(Survivors::None));
  EXPECT_EQ(vfs.count({FileCall::Open}), 1u);
}

}  // namespace
}  // namespace tervanel
