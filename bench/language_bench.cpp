// A change of language in the shipped menu: Dil's arrow operation writes the
// six flags, shows the new indicator and sets the localization kit's language,
// which updates every localized label of the menu. The run steps through all
// six languages, so every change is a real one.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_world.h"
#include "game/frontend/language_settings.h"
#include "game/platform/localization.h"
#include "game/platform/scenes.h"
#include "game/platform/widgets.h"

namespace tervanel::bench {
namespace {

void BM_LanguageChangeMenu(benchmark::State& state) {
  ContentLibrary content(TERVANEL_CONTENT_DIR);
  BenchWorld world(content);
  Runtime& runtime = *world.runtime;
  runtime.scenes().loadScene("Menu");
  runtime.frame(1.0f / 60.0f);  // Dil and the dropdown start
  const ComponentHandle dil = runtime.findFirst<LanguageSettings>();
  const Text* title =
      runtime.findActiveObject("Canvas/LanguageScreen/Title")->getComponent<Text>().get();
  if (!dil || !title) {
    state.SkipWithError("the menu has no language screen");
    return;
  }
  if (skipOnLoggedError(state, runtime)) return;
  int changes = 0;
  for (auto _ : state) {
    runtime.invoke(dil, "Sag");
    ++changes;
  }
  // The measured changes reached the labels: the title reads the kit's text
  // in the language the loop ended on.
  const LocalizationService& kit = LocalizationService::of(runtime);
  const auto expected = kit.text("language_title", kit.currentLanguage());
  if (changes == 0 || !expected || title->text != *expected) {
    state.SkipWithError("the language change did not reach the labels");
  }
  state.counters["per_change"] = timePerItem(1);
}

BENCHMARK(BM_LanguageChangeMenu)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tervanel::bench
