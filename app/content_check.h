#pragma once
// Checks a content folder: every scene and template against the component
// kinds, every scenario script's syntax and names, and the sprites'
// nine-slice borders.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tervanel {

class ContentLibrary;
class Registry;
struct SceneDescription;

struct ContentReport {
  int scenes = 0;
  int templates = 0;
  int scenarios = 0;
  // Each names the file, the JSON path or line, and what was expected.
  std::vector<std::string> faults;
};

// A script's own scene, parsed, checked as the content's scenes are: its
// text ids against the content's localization.json, its navigation. One
// message per fault.
std::vector<std::string> checkFixtureScene(const SceneDescription& description,
                                           const ContentLibrary& content);

ContentReport checkContent(const Registry& registry, const std::filesystem::path& root);

// Whether the file, its links followed, lies inside the content folder `root`;
// false with a fault when it leads out of it or cannot be followed. A link
// out is not read: its target is none of the content's, and a fault would
// show its bytes. A file that is not there at all is inside (its reader
// says it is missing).
bool insideContent(const std::filesystem::path& file, const std::filesystem::path& root,
                   ContentReport& report);

// Runs `check` on each file on its own: an exception that escapes one
// becomes a fault naming that file, and the next files are still checked.
void checkEachFile(const std::vector<std::filesystem::path>& files,
                   const std::function<void(const std::filesystem::path&)>& check,
                   ContentReport& report);

}  // namespace tervanel
