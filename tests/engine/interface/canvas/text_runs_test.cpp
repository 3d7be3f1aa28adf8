// A text's runs: each shaped in one direction with one face, in the order
// they are drawn from the left.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/interface/canvas/text_script.h"

namespace tervanel {
namespace {

// Face 0 lacks "…" and "€"; face 1 lacks "€"; none has "€".
const FaceList kFaces{2, [](int face, char32_t point) {
                        if (point == U'€') return false;
                        return face == 1 || point != U'…';
                      }};

TEST(TextRunsTest, DirectionsAndFacesInDrawingOrder) {
  struct Case {
    const char* text;
    bool rightToLeft;
    std::vector<TextRun> runs;
  };
  const Case cases[] = {
      {"Level 12", false, {{"Level 12", 0, false}}},
      {"Loading…", false, {{"Loading", 0, false}, {"…", 1, false}}},
      // A number reads left to right inside Arabic, at the left of the word before it.
      {"المرحلة 12", true, {{"12", 0, false}, {"المرحلة ", 0, true}}},
      // The sign at the end takes the paragraph's direction, and a face that has it.
      {"جارٍ التحميل…", true, {{"…", 1, true}, {"جارٍ التحميل", 0, true}}},
      {"1/3", true, {{"1/3", 0, false}}},
      // A Latin word inside Arabic keeps its order; the spaces around it are Arabic's.
      {"جرّب Tervanel الآن", true,
       {{" الآن", 0, true}, {"Tervanel", 0, false}, {"جرّب ", 0, true}}},
      // A letter no face has stays in the face of its run.
      {"a€b", false, {{"a€b", 0, false}}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<TextRun> runs = textRuns(c.text, c.rightToLeft, kFaces);
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text) << i;
      EXPECT_EQ(runs[i].face, c.runs[i].face) << i;
      EXPECT_EQ(runs[i].rightToLeft, c.runs[i].rightToLeft) << i;
    }
  }
}

}  // namespace
}  // namespace tervanel
