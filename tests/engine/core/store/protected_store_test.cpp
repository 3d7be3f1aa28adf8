// The protected store's integrity tags and the key behind them.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/core/store/save_container.h"
#include "engine/core/store/store_test_support.h"
#include "game/platform/log.h"

namespace tervanel {
namespace {

using store_test::errorCount;
using store_test::errorsMentioning;
using store_test::logMentions;
using store_test::openContainer;
using store_test::RawDatabase;
using store_test::readFile;
using store_test::TempFolder;
using store_test::writeFile;

const std::string kKeyA(64, 'a');
// Has 64 digits like the other key, but in both letter cases, so the tests that open with it also
// show that upper-case hex is accepted.
const std::string kKeyB = "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789ABCDEF";

constexpr std::int32_t kMoney = 987654;  // distinctive, so a leak into the log shows

// With keyHex left empty the container takes its key from the key file in the folder, creating one
// if there is none. The log is declared before the container so that it outlives it.
void writeProtectedValues(const std::filesystem::path& folder, const std::string& keyHex = {}) {
  Log log;
  auto container = openContainer(folder, log, keyHex);
  ASSERT_NE(container, nullptr);
  container->secure().set("CurrentMoney", kMoney);
  container->secure().set("Lives", 3);
  container->plain().set("Volume", 9);
  ASSERT_TRUE(container->save());
}

std::string integrityError(const std::string& key) {
  return "Protected value failed its integrity check: " + key;
}

using Rows = std::vector<StoredRow>;

// The reference points into the vector, so it holds only until rows grows. A missing key fails the
// test but still yields a placeholder row, which lets the tamper functions go on without a null
// check.
StoredRow& rowOf(Rows& rows, std::string_view key) {
  for (StoredRow& row : rows) {
    if (row.key == key) return row;
  }
  ADD_FAILURE() << "no stored row for " << key;
  rows.push_back(StoredRow{std::string(key), 0, {}});
  return rows.back();
}

// Each case saves good values, edits the protected rows behind the container's back and opens the
// save again. Only the edited key may be lost.
TEST(ProtectedStore, TamperedValueReadsAbsentAndOnlyItsKeyIsLogged) {
  struct Case {
    const char* name;
    void (*tamper)(Rows& rows);
  };
  const Case cases[] = {
      {"value changed", [](Rows& r) { rowOf(r, "CurrentMoney").value += 1; }},
      {"tag changed", [](Rows& r) { rowOf(r, "CurrentMoney").tag[7] ^= 0x01; }},
      {"tag cut short", [](Rows& r) { rowOf(r, "CurrentMoney").tag.pop_back(); }},
      {"another key's value and tag copied over",
       [](Rows& r) {
         // A copy, since a later rowOf call may add a row and move the others. The pair 3 and its
         // tag is valid under "Lives", so this case passes only if a tag is bound to its key as
         // well as to its value.
         const StoredRow lives = rowOf(r, "Lives");
         rowOf(r, "CurrentMoney").value = lives.value;
         rowOf(r, "CurrentMoney").tag = lives.tag;
       }},
      {"row written by hand",
       [](Rows& r) {
         // The tag has a plausible length of 32 bytes but was made without the key.
         rowOf(r, "CurrentMoney") = {"CurrentMoney", 1000000, std::string(32, '\0')};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    writeProtectedValues(folder.path());
    {
      // The raw connection is closed at the end of this block, before the container opens the same
      // file.
      RawDatabase disk(folder / "progress.db");
      Rows rows = disk.records("protected");
      c.tamper(rows);
      disk.writeRecords("protected", rows);
    }
    Log log;
    auto container = openContainer(folder.path(), log);
    ASSERT_NE(container, nullptr);
    // get() gives 0 for an absent key, so hasKey() is what tells a rejected value from a stored 0.
    EXPECT_FALSE(container->secure().hasKey("CurrentMoney"));
    EXPECT_EQ(container->secure().get("CurrentMoney"), 0);
    EXPECT_EQ(container->secure().get("Lives"), 3) << "untouched values still read";
    EXPECT_EQ(container->plain().get("Volume"), 9);
    EXPECT_EQ(log.count(LogLevel::Error, integrityError("CurrentMoney")), 1u);
    // With the integrity line as the only error, the tag alone caught the change: a store whose
    // checksum fails would have logged a line of its own.
    EXPECT_EQ(errorCount(log), 1u);
    EXPECT_FALSE(logMentions(log, std::to_string(kMoney)));
    EXPECT_FALSE(logMentions(log, readFile(folder / "progress.key").substr(0, 16)));

    // The game goes on: a new value is written and saved with a good tag.
    container->secure().set("CurrentMoney", 5);
    ASSERT_TRUE(container->save());
    // Closes the first container so that the next one reads what is on disk.
    container.reset();
    Log later;
    auto reopened = openContainer(folder.path(), later);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->secure().get("CurrentMoney"), 5);
    EXPECT_EQ(errorCount(later), 0u);
  }
}

// The key a case opens with: a setting, or whatever the key file holds.
struct KeyChoice {
  std::string setting;  // empty: the key file
  std::string keyFile;  // written before opening when not empty; "-" removes it
};

// The key file is changed before the container opens, as the key is read at opening. An empty
// keyFile leaves whatever file is there, and a non-empty setting wins over it.
std::unique_ptr<SaveContainer> openWith(const TempFolder& folder, Log& log, const KeyChoice& key) {
  if (key.keyFile == "-") {
    std::filesystem::remove(folder / "progress.key");
  } else if (!key.keyFile.empty()) {
    writeFile(folder / "progress.key", key.keyFile);
  }
  return openContainer(folder.path(), log, key.setting);
}

std::int64_t setAsideRows(const TempFolder& folder) {
  RawDatabase disk(folder / "progress.db");
  // A query without a result gives -1, which can't be mistaken for an empty table.
  return disk.queryInt("SELECT count(*) FROM set_aside").value_or(-1);
}

// Each case goes through four opens: save with the right key, open and save with the wrong one,
// open with the wrong one again, then return to the right one. The values under the key not in use
// must wait in set_aside through all of it.
TEST(ProtectedStore, WrongKeyKeepsTheValuesAsideUntilItsKeyReturns) {
  struct Case {
    const char* name;
    KeyChoice right;
    KeyChoice wrong;
    const char* says;  // in the one error line of the wrong key's first open
  };
  const Case cases[] = {
      {"key file replaced",
       {"", kKeyA + "\n"},
       {"", kKeyB + "\n"},
       "written with a key other than the save key file "},
      {"other key setting",
       {kKeyA, ""},
       {kKeyB, ""},
       "written with a key other than the TERVANEL_SAVE_KEY setting"},
      {"key file instead of the setting",
       {kKeyA, ""},
       {"", kKeyB + "\n"},
       "written with a key other than the save key file "},
      {"key file missing", {"", kKeyA + "\n"}, {"", "-"}, "was missing, but "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    {
      Log log;
      auto container = openWith(folder, log, c.right);
      ASSERT_NE(container, nullptr);
      container->secure().set("CurrentMoney", kMoney);
      container->secure().set("Lives", 3);
      container->plain().set("Volume", 9);
      ASSERT_TRUE(container->save());
    }
    {
      Log log;
      auto container = openWith(folder, log, c.wrong);
      ASSERT_NE(container, nullptr);
      EXPECT_FALSE(container->secure().hasKey("CurrentMoney"));
      EXPECT_FALSE(container->secure().hasKey("Lives"));
      EXPECT_EQ(container->plain().get("Volume"), 9);
      ASSERT_EQ(errorCount(log), 1u) << log.lines().front().text;
      const std::string& line = log.lines().front().text;
      EXPECT_NE(line.find(c.says), std::string::npos) << line;
      // The two are CurrentMoney and Lives. Volume is in the plain store, which has no key, so it
      // is neither counted nor moved.
      EXPECT_NE(line.find("2 protected values in " + (folder / "progress.db").string()),
                std::string::npos)
          << line;
      EXPECT_NE(line.find("table set_aside"), std::string::npos) << line;
      EXPECT_NE(line.find("To get them back"), std::string::npos) << line;
      EXPECT_FALSE(logMentions(log, std::to_string(kMoney)));
      EXPECT_FALSE(logMentions(log, kKeyA.substr(0, 16)));
      EXPECT_FALSE(logMentions(log, kKeyB.substr(0, 16)));
      // The game goes on: its first start writes the default over the absent
      // value, which must not touch the one kept aside.
      container->secure().set("CurrentMoney", 0);
      ASSERT_TRUE(container->save());
    }
    // Both values went aside together as one row, and the save with the wrong key added none.
    EXPECT_EQ(setAsideRows(folder), 1);
    {
      RawDatabase disk(folder / "progress.db");
      EXPECT_EQ(disk.storedValue("protected", "CurrentMoney"), 0);
    }
    {
      Log log;  // the same wrong key again: its own values, nothing moves
      // The key file is left alone this time. In the missing-file case the previous open made a
      // new key there, and passing "-" again would remove it and bring in a third key.
      auto container = openWith(folder, log, {c.wrong.setting, ""});
      ASSERT_NE(container, nullptr);
      EXPECT_EQ(container->secure().get("CurrentMoney"), 0);
      EXPECT_EQ(errorCount(log), 0u);
    }
    {
      Log log;  // the right key: its values come back, the other key's go aside
      // Where the right key is a setting, a wrong key file may still be in the folder; the setting
      // takes precedence over it.
      auto container = openWith(folder, log, c.right);
      ASSERT_NE(container, nullptr);
      EXPECT_EQ(container->secure().get("CurrentMoney"), kMoney);
      EXPECT_EQ(container->secure().get("Lives"), 3);
      EXPECT_EQ(container->plain().get("Volume"), 9);
      EXPECT_EQ(log.count(LogLevel::Error, integrityError("CurrentMoney")), 0u);
      // The wrong key saved only CurrentMoney, as 0, so the line counts one value. Its row goes
      // aside as the right key's row comes back, which is why the table still holds one row.
      EXPECT_EQ(errorsMentioning(log, "1 protected value in "), 1u) << "the wrong key's value";
    }
    EXPECT_EQ(setAsideRows(folder), 1) << "one row kept aside: the other key's";
  }
}

// Opening with the wrong key is enough to move the values aside, even with no save. Once they are
// back and money has gone from 987654 to 987655, the last open must read the new number and not
// bring back the older copy.
TEST(ProtectedStore, AValueWrittenWithTheRightKeyIsReadWhateverWasKeptAside) {
  TempFolder folder;
  writeProtectedValues(folder.path(), kKeyA);
  {
    Log log;
    auto wrong = openContainer(folder.path(), log, kKeyB);
    ASSERT_NE(wrong, nullptr);
  }
  {
    Log log;  // back with the right key, a new value is saved as usual
    auto right = openContainer(folder.path(), log, kKeyA);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->secure().get("CurrentMoney"), kMoney);
    right->secure().set("CurrentMoney", kMoney + 1);
    ASSERT_TRUE(right->save());
    EXPECT_EQ(errorCount(log), 0u) << "the wrong key wrote nothing to keep";
  }
  Log log;
  auto again = openContainer(folder.path(), log, kKeyA);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->secure().get("CurrentMoney"), kMoney + 1);
  EXPECT_EQ(again->secure().get("Lives"), 3);
}

TEST(ProtectedStore, KeyFileIsCreatedOwnerOnlyAndKeptAcrossOpens) {
  TempFolder folder;
  writeProtectedValues(folder.path());
  const std::filesystem::path keyFile = folder / "progress.key";
  struct stat info {};
  ASSERT_EQ(::stat(keyFile.c_str(), &info), 0);
  // The mask drops the file type but keeps the set-id and sticky bits, so the check covers more
  // than the nine permission bits.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  const std::string key = readFile(keyFile);
  EXPECT_EQ(key.size(), 65u);
  // The first character that is not lower-case hex is at index 64, so the file is 64 digits and
  // one closing character, 65 bytes in all.
  EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), 64u);

  Log log;
  auto container = openContainer(folder.path(), log);
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->secure().get("CurrentMoney"), kMoney);
  EXPECT_EQ(readFile(keyFile), key);
  // No half-made key file may be left beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(folder / "progress.key.new"));
  EXPECT_EQ(errorCount(log), 0u);
}

TEST(ProtectedStore, KeySettingIsUsedInsteadOfTheKeyFile) {
  TempFolder folder;
  writeProtectedValues(folder.path(), kKeyB);
  EXPECT_FALSE(std::filesystem::exists(folder / "progress.key"));
  Log log;
  auto container = openContainer(folder.path(), log, kKeyB);
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->secure().get("CurrentMoney"), kMoney);
  EXPECT_EQ(errorCount(log), 0u);
}

TEST(ProtectedStore, MalformedKeySettingIsRefusedWithoutRepeatingIt) {
  // Overwrites as many digits as the text has, so the result keeps its 64 characters and is
  // refused for its content, not for its length.
  auto withAt = [](std::size_t at, const char* text) {
    return std::string(kKeyA).replace(at, std::char_traits<char>::length(text), text);
  };
  const std::string cases[] = {
      kKeyA.substr(1),           // 63 digits
      std::string(kKeyA) + "a",  // 65 digits
      withAt(0, "g"),            // not a hex digit
      withAt(0, "0x"),           // prefix
      withAt(32, " "),           // space inside
  };
  for (const std::string& keyHex : cases) {
    SCOPED_TRACE(keyHex);
    TempFolder folder;
    Log log;
    std::string error;
    // Opened directly, not through the helper, because the test needs the error text. The folder
    // named here does not exist yet.
    const auto container = SaveContainer::open(SaveOptions{folder / "save", keyHex}, log, error);
    EXPECT_EQ(container, nullptr);
    EXPECT_NE(error.find("save key setting"), std::string::npos) << error;
    // Each malformed key still has a run of at least twenty 'a' digits, so an error that quoted
    // the setting would contain this text.
    EXPECT_EQ(error.find(kKeyA.substr(2, 20)), std::string::npos) << "no part of the secret";
    // The key is checked before the save folder is created, so a bad setting leaves nothing
    // behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "save")) << "nothing touched";
  }
}

// A key file that can't be used must stop the opening. Making a new key in its place would cut the
// player off from values written with the old one.
TEST(ProtectedStore, UnreadableKeyFileIsAnErrorAndLeavesTheFolderAlone) {
  struct Case {
    const char* name;
    void (*make)(const std::filesystem::path& keyFile);
  };
  const Case cases[] = {
      {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }},
      {"too short", [](const std::filesystem::path& f) { writeFile(f, "abc123\n"); }},
      {"not hex", [](const std::filesystem::path& f) { writeFile(f, std::string(64, 'z')); }},
      {"too long", [](const std::filesystem::path& f) { writeFile(f, kKeyA + kKeyA); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::filesystem::path keyFile = folder / "progress.key";
    c.make(keyFile);
    // Stays empty for the folder case, which has no contents to compare afterwards.
    const std::string before = std::filesystem::is_regular_file(keyFile) ? readFile(keyFile) : "";
    Log log;
    std::string error;
    EXPECT_EQ(SaveContainer::open(SaveOptions{folder.path(), ""}, log, error), nullptr);
    EXPECT_NE(error.find(keyFile.string()), std::string::npos) << error;
    // The key is read before the database is created, so a refused open doesn't leave an empty
    // save.
    EXPECT_FALSE(std::filesystem::exists(folder / "progress.db"));
    if (!before.empty()) {
      EXPECT_EQ(readFile(keyFile), before) << "never replaced";
    }
  }
}

}  // namespace
}  // namespace tervanel
