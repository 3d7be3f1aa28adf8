// The first start's language in the window edition, from the process's
// locale to the flags the menu stores: the game's own device, no override.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "game/platform/localization.h"
#include "window_play_fixture.h"

namespace tervanel {
namespace {

// Sets (or, with null, unsets) an environment variable for the object's life.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct LocaleCase {
  const char* name;
  const char* lang;  // LANG, null for unset; LC_ALL and LC_MESSAGES are unset
  const char* flag;  // the one flag the menu's first start writes
  SystemLanguage kit;
};

class FirstRunLanguageTest : public test_support::WindowPlayTest,
                             public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(FirstRunLanguageTest, TheLocaleChoosesTheFirstLanguage) {
  const LocaleCase& c = GetParam();
  const ScopedVariable all("LC_ALL", nullptr);
  const ScopedVariable messages("LC_MESSAGES", nullptr);
  const ScopedVariable lang("LANG", c.lang);
  language.reset();  // as a first start finds the machine
  openMenu();
  ASSERT_TRUE(play);
  for (const char* flag : {"Turkce", "English", "Arapca", "Rusca", "Spanish", "Urduca"}) {
    EXPECT_EQ(play->runtime().settings().get(flag), flag == std::string(c.flag) ? 1 : 0) << flag;
  }
  EXPECT_EQ(LocalizationService::of(play->runtime()).currentLanguage(), c.kit);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, FirstRunLanguageTest,
    ::testing::Values(
        LocaleCase{"C", "C", "English", SystemLanguage::English},
        LocaleCase{"POSIX", "POSIX", "English", SystemLanguage::English},
        LocaleCase{"unset", nullptr, "English", SystemLanguage::English},
        LocaleCase{"C_UTF8", "C.UTF-8", "English", SystemLanguage::English},
        LocaleCase{"en_US", "en_US.UTF-8", "English", SystemLanguage::English},
        LocaleCase{"tr_TR", "tr_TR.UTF-8", "Turkce", SystemLanguage::Turkish},
        LocaleCase{"ar_SA", "ar_SA", "Arapca", SystemLanguage::Arabic},
        // Urdu's own locale names a language the platform has no number for.
        LocaleCase{"ur_PK", "ur_PK.UTF-8", "Urduca", SystemLanguage::Unknown},
        // A language the platform names but the game does not speak.
        LocaleCase{"de_DE", "de_DE.UTF-8", "English", SystemLanguage::English}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervanel
