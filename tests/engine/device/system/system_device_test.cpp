/*
 * Tests what the game learns about the machine: its language, memory and screen shape. The
 * language goes from environment variables to a locale name and from there to a SystemLanguage,
 * and each of these steps is tested alone before SystemDevice joins them. Language and memory can
 * be overridden, and clearing the override brings the machine's own value back. Tests that touch
 * the environment restore it through a scoped object, since it is shared by the whole process.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "engine/device/system/device.h"
#include "engine/device/system/system_locale.h"

namespace tervanel {
namespace {

TEST(SystemLanguageTest, NumbersAndNamesAreThePlatformsOwn) {
  EXPECT_EQ(static_cast<int>(SystemLanguage::Turkish), 37);
  EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
  EXPECT_EQ(static_cast<int>(SystemLanguage::Arabic), 1);
  EXPECT_EQ(static_cast<int>(SystemLanguage::Russian), 30);
  EXPECT_EQ(static_cast<int>(SystemLanguage::Spanish), 34);
  EXPECT_EQ(static_cast<int>(SystemLanguage::French), 14);
  EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);
  // The numbers run from 0 to 42 without a gap. Going from number to name and back also proves
  // that no two languages share a name, as one of them would come back wrong.
  for (int number = 0; number <= 42; ++number) {
    const auto language = systemLanguageFromNumber(number);
    ASSERT_TRUE(language) << number;
    const std::string_view name = systemLanguageName(*language);
    EXPECT_FALSE(name.empty()) << number;
    EXPECT_EQ(systemLanguageFromName(name), language) << name;
  }
  EXPECT_EQ(systemLanguageName(SystemLanguage::Turkish), "Turkish");
  EXPECT_EQ(systemLanguageFromNumber(-1), std::nullopt);
  EXPECT_EQ(systemLanguageFromNumber(43), std::nullopt);
  EXPECT_EQ(systemLanguageName(static_cast<SystemLanguage>(43)), "");
  // A name must match exactly, including its capitals, and an unknown one gives no value rather
  // than Unknown.
  EXPECT_EQ(systemLanguageFromName("Urdu"), std::nullopt);
  EXPECT_EQ(systemLanguageFromName("turkish"), std::nullopt);
}

struct LocaleCase {
  const char* locale;
  SystemLanguage language;
};

class LocaleLanguageTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleLanguageTest, ALocaleNameGivesItsLanguage) {
  EXPECT_EQ(languageOfLocale(GetParam().locale), GetParam().language) << GetParam().locale;
}

// The language code decides, while encoding and modifier are ignored, as in "de_AT.utf8@euro".
// Chinese also looks at the territory: CN is simplified, TW is traditional, and plain "zh" stays
// general. A separator with nothing after it spoils the whole name, so "tr_" is Unknown although
// "tr" is Turkish.
INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleLanguageTest,
    ::testing::Values(
        LocaleCase{"tr_TR.UTF-8", SystemLanguage::Turkish},
        LocaleCase{"tr", SystemLanguage::Turkish},
        LocaleCase{"en_GB.ISO-8859-1", SystemLanguage::English},
        LocaleCase{"ar_EG.UTF-8", SystemLanguage::Arabic},
        LocaleCase{"ru_RU.KOI8-R", SystemLanguage::Russian},
        LocaleCase{"es_ES@euro", SystemLanguage::Spanish},
        LocaleCase{"fr_FR.UTF-8", SystemLanguage::French},
        LocaleCase{"de_AT.utf8@euro", SystemLanguage::German},
        LocaleCase{"pt_BR", SystemLanguage::Portuguese},
        LocaleCase{"nb_NO.UTF-8", SystemLanguage::Norwegian},
        LocaleCase{"sr_RS@latin", SystemLanguage::SerboCroatian},
        LocaleCase{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        LocaleCase{"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        LocaleCase{"zh", SystemLanguage::Chinese},
        // Urdu and the other languages the platform cannot name.
        LocaleCase{"ur_PK.UTF-8", SystemLanguage::Unknown},
        LocaleCase{"fil_PH", SystemLanguage::Unknown},
        // The portable locales and malformed names.
        LocaleCase{"C", SystemLanguage::Unknown}, LocaleCase{"POSIX", SystemLanguage::Unknown},
        LocaleCase{"C.UTF-8", SystemLanguage::Unknown}, LocaleCase{"", SystemLanguage::Unknown},
        LocaleCase{"english", SystemLanguage::Unknown}, LocaleCase{"tr_", SystemLanguage::Unknown},
        LocaleCase{"tr_TR.", SystemLanguage::Unknown},
        LocaleCase{"tr_TR@", SystemLanguage::Unknown}, LocaleCase{"t1_TR", SystemLanguage::Unknown},
        LocaleCase{"/usr/lib/locale/tr_TR", SystemLanguage::Unknown}),
    [](const auto& info) {
      std::string name;
      // Test names may hold letters, digits and underscores, and must be unique. "tr_TR." and
      // "tr_TR@" both turn into "tr_TR_", so the index is added to tell them apart.
      for (const char c : std::string(info.param.locale)) name += std::isalnum(c) ? c : '_';
      return name.empty() ? std::string("empty") : name + "_" + std::to_string(info.index);
    });

TEST(MessagesLocaleTest, LcAllThenLcMessagesThenLangAndEmptyCountsAsUnset) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::string expected;
  };
  const Case cases[] = {
      {{{"LC_ALL", "tr_TR.UTF-8"}, {"LC_MESSAGES", "en_US"}, {"LANG", "fr_FR"}}, "tr_TR.UTF-8"},
      {{{"LC_MESSAGES", "en_US"}, {"LANG", "fr_FR"}}, "en_US"},
      {{{"LANG", "fr_FR"}}, "fr_FR"},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "es_ES"}}, "es_ES"},
      {{{"LC_ALL", "C"}, {"LANG", "tr_TR"}}, "C"},  // a set LC_ALL rules, "C" as well
      {{{"LC_CTYPE", "tr_TR"}}, ""},                // other categories say nothing of messages
      {{}, ""},
  };
  for (const Case& c : cases) {
    // The lookup is passed in, so the cases need not touch the real environment. As with getenv, a
    // null pointer means unset, which differs from the empty string, though the result treats both
    // alike.
    const std::string found = messagesLocale([&](const char* name) -> const char* {
      const auto it = c.environment.find(name);
      return it == c.environment.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(found, c.expected);
  }
}

// Sets one environment variable for the life of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // The old value is copied, because the text getenv points to may change or vanish once the
    // variable is set.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    // A variable that did not exist before is removed again rather than left empty. Nested objects
    // unwind in reverse order, so an inner one gives back what the outer one had set.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SystemDeviceTest, TheLanguageComesFromTheLocaleUnlessOneIsSet) {
  // LC_ALL outranks the other two variables, so a value from the machine running the test has to
  // be cleared first.
  const ScopedEnvironment all("LC_ALL", nullptr);
  const ScopedEnvironment messages("LC_MESSAGES", "tr_TR.UTF-8");
  const ScopedEnvironment lang("LANG", "fr_FR.UTF-8");
  SystemDevice device;
  EXPECT_EQ(device.systemLanguage(), SystemLanguage::Turkish);
  {
    const ScopedEnvironment frenchAll("LC_ALL", "fr_FR.UTF-8");
    // The same device object gives a new answer after the environment changes, so the language
    // must not be cached at construction or at the first call.
    EXPECT_EQ(device.systemLanguage(), SystemLanguage::French);
  }
  {
    const ScopedEnvironment posix("LC_MESSAGES", "POSIX");
    // POSIX is a set value and therefore wins over the French LANG, even though it names no
    // language.
    EXPECT_EQ(device.systemLanguage(), SystemLanguage::Unknown);
  }
  device.setLanguageOverride(SystemLanguage::Arabic);
  EXPECT_EQ(device.systemLanguage(), SystemLanguage::Arabic);
  device.setLanguageOverride(std::nullopt);
  EXPECT_EQ(device.systemLanguage(), SystemLanguage::Turkish);
}

// MemTotal of /proc/meminfo in MiB, or nullopt.
std::optional<int> memTotalMegabytes() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kilobytes = 0;
  // Each turn reads a key and its number, then drops the rest of the line, such as the unit. A
  // missing file or a line of another form ends the loop without a value. The kernel counts in
  // units of 1024 bytes, so 8192000 becomes 8000 MiB.
  while (meminfo >> key >> kilobytes) {
    if (key == "MemTotal:") return static_cast<int>(kilobytes / 1024);
    std::string rest;
    std::getline(meminfo, rest);
  }
  return std::nullopt;
}

TEST(SystemDeviceTest, TheMemoryIsTheMachinesUnlessASizeIsSet) {
  SystemDevice device;
  const int machine = device.systemMemorySize();
  EXPECT_GT(machine, 0);
  // Where the total cannot be read, this comparison is skipped and the check above zero remains.
  if (const auto total = memTotalMegabytes()) {
    EXPECT_NEAR(machine, *total, 1);
  }
  device.setMemoryOverride(6001);
  EXPECT_EQ(device.systemMemorySize(), 6001);
  // A negative size is taken as zero and not as a request to clear the override; nullopt does
  // that.
  device.setMemoryOverride(-5);
  EXPECT_EQ(device.systemMemorySize(), 0);
  device.setMemoryOverride(std::nullopt);
  EXPECT_EQ(device.systemMemorySize(), machine);
}

TEST(SystemDeviceTest, TheMainCameraTakesTheScreensShape) {
  SystemDevice device;
  // Before a screen size is set, the aspect is that of a 16 to 9 screen.
  EXPECT_FLOAT_EQ(device.mainCameraAspect(), 16.0f / 9.0f);
  EXPECT_TRUE(device.setScreenSize(2048, 1536));
  EXPECT_FLOAT_EQ(device.mainCameraAspect(), 4.0f / 3.0f);
  EXPECT_FALSE(device.setScreenSize(0, 1080));
  EXPECT_FALSE(device.setScreenSize(1920, -1));
  // The two refused sizes must leave the earlier one whole, including the side that was valid in
  // the refused call.
  EXPECT_EQ(device.screenWidth(), 2048);
  EXPECT_EQ(device.screenHeight(), 1536);
  // The layout threshold of narrow screens, compared in double precision.
  ASSERT_TRUE(device.setScreenSize(151, 100));
  // As a float, 151/100 is about 1.50999999, just under the double 1.51, so the comparison is
  // false; a width of 152 gives 1.52 and passes.
  EXPECT_FALSE(static_cast<double>(device.mainCameraAspect()) > 1.51);
  ASSERT_TRUE(device.setScreenSize(152, 100));
  EXPECT_TRUE(static_cast<double>(device.mainCameraAspect()) > 1.51);
}

}  // namespace
}  // namespace tervanel
