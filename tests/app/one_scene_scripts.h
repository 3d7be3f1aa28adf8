#pragma once
// A fixture for the verbs' tests: one in-memory scene, scripts run after
// loading it, and tables of expectations that hold or fail naming what was
// there.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/app/app_test_support.h"

namespace tervanel::app_test {

class OneSceneScripts : public ::testing::Test {
 protected:
  using Outcome = ScriptOutcome;

  // The scene `scene` of `text`, with the kinds `registerKinds` adds; scripts
  // are named `scriptName` in their messages.
  OneSceneScripts(void (*registerKinds)(Registry&), std::string scene, std::string_view text,
                  std::string scriptName)
      : scene_(std::move(scene)), scriptName_(std::move(scriptName)) {
    registerKinds(registry);
    content.addScene(scene_, std::string(text));
  }

  Outcome run(const std::string& text) const {
    return runAfterLoading(registry, content, saves.path(), scriptName_, scene_, text);
  }

  // A script whose last line is one expectation: it holds, or fails ending in
  // ", actual " and `actual`.
  struct Expectation {
    std::string script;
    bool held;
    std::string actual;
  };

  void expectEach(const std::vector<Expectation>& cases) const {
    for (const Expectation& c : cases) {
      SCOPED_TRACE(c.script);
      expectOneExpectation(run(c.script + "\n").result, c.held, c.actual);
    }
  }

  Registry registry;
  ContentLibrary content;
  TempDir saves;

 private:
  std::string scene_;
  std::string scriptName_;
};

}  // namespace tervanel::app_test
