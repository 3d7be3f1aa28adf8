/*
 * Computes how a bordered sprite is cut into pieces and where each piece lands on the target, and
 * reads the table of borders from JSON. Borders start in sprite pixels; bordersOnTarget scales
 * them to the target, and nineSlices takes both sets to pair each part of the sprite with its
 * place. The reader knows no sprite sizes, so whether borders leave a middle is a separate
 * question for bordersFit once the sprite's size is known.
 */
#include "engine/interface/canvas/nine_slice.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scenes/content_json.h"

namespace tervanel {

namespace {

// A border is at most this many sprite pixels: sprites are small pictures.
constexpr int kLargestBorder = 4096;

// The two borders of one axis on a target `extent` pixels long.
void fitAxis(int first, int second, int extent, float pixelsPerUnit, int& outFirst,
             int& outSecond) {
  const float a = static_cast<float>(first) * pixelsPerUnit;
  const float b = static_cast<float>(second) * pixelsPerUnit;
  // Borders of 20 and 20 at 2 pixels per unit want 80 pixels; on a target of 60 the factor is 0.75
  // and each becomes 30.
  const float shrink =
      a + b > static_cast<float>(extent) ? static_cast<float>(extent) / (a + b) : 1.0f;
  // The second border is limited to what the first leaves, because rounding can push the sum over:
  // two shares of 2.5 on 5 pixels both round to 3, and the second is cut to 2. Taking the maximum
  // with 0 keeps the upper bound of clamp from falling below its lower one.
  outFirst = std::clamp(static_cast<int>(std::lround(a * shrink)), 0, std::max(extent, 0));
  outSecond =
      std::clamp(static_cast<int>(std::lround(b * shrink)), 0, std::max(extent - outFirst, 0));
}

}  // namespace

SliceBorders bordersOnTarget(SliceBorders borders, glm::ivec2 target, float pixelsPerUnit) {
  SliceBorders out;
  // Each axis shrinks by its own factor, so a narrow but tall target squeezes only the left and
  // right borders.
  fitAxis(borders.left, borders.right, target.x, pixelsPerUnit, out.left, out.right);
  fitAxis(borders.top, borders.bottom, target.y, pixelsPerUnit, out.top, out.bottom);
  return out;
}

std::vector<SlicePiece> nineSlices(glm::ivec2 sprite, SliceBorders borders, glm::ivec2 target,
                                   SliceBorders targetBorders) {
  if (!borders.any()) return {SlicePiece{{0, 0, sprite.x, sprite.y}, {0, 0, target.x, target.y}}};
  // Column and row edges: start, after the first border, before the second, end.
  const int fromX[4] = {0, borders.left, sprite.x - borders.right, sprite.x};
  const int fromY[4] = {0, borders.top, sprite.y - borders.bottom, sprite.y};
  const int toX[4] = {0, targetBorders.left, target.x - targetBorders.right, target.x};
  const int toY[4] = {0, targetBorders.top, target.y - targetBorders.bottom, target.y};
  // Neighbouring pieces share an edge value, so they meet without gaps. For a sprite 30 wide with
  // borders of 10, on a target of 100 with borders of 20, the columns are cut at 0, 10, 20, 30 and
  // placed at 0, 20, 80, 100: the middle 10 pixels stretch to 60.
  std::vector<SlicePiece> pieces;
  pieces.reserve(9);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const PixelRect from{fromX[column], fromY[row], fromX[column + 1] - fromX[column],
                           fromY[row + 1] - fromY[row]};
      const PixelRect to{toX[column], toY[row], toX[column + 1] - toX[column],
                         toY[row + 1] - toY[row]};
      // A side without a border, or a target with no room for a middle, gives empty cells. With
      // only a left border two pieces remain.
      if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) continue;
      pieces.push_back(SlicePiece{from, to});
    }
  }
  return pieces;
}

bool bordersFit(SliceBorders borders, glm::ivec2 sprite, std::string& fault) {
  // The comparison is strict so that at least one pixel of middle is left: 16 + 16 in a sprite of
  // 32 is refused, 15 + 16 is accepted.
  if (borders.left + borders.right < sprite.x && borders.top + borders.bottom < sprite.y) {
    return true;
  }
  fault = "the borders (left " + std::to_string(borders.left) + ", right " +
          std::to_string(borders.right) + ", top " + std::to_string(borders.top) + ", bottom " +
          std::to_string(borders.bottom) + ") leave no middle in a sprite of " +
          std::to_string(sprite.x) + " x " + std::to_string(sprite.y) + " pixels";
  return false;
}

SliceBorderTable readSliceBorders(std::string_view origin, std::string_view text,
                                  std::vector<std::string>& errors) {
  SliceBorderTable table;
  const auto doc = parseContentJson(origin, text, errors);
  if (!doc) return table;
  const std::string prefix = std::string(origin) + ": ";
  if (!doc->is_object()) {
    errors.push_back(prefix +
                     "/: expected an object of sprite names, each {\"left\": L, \"top\": T, "
                     "\"right\": R, \"bottom\": B}");
    return table;
  }
  constexpr FieldNumbers pixels{true, 0, kLargestBorder, "a whole number of pixels"};
  for (const auto& [name, entry] : doc->items()) {
    const std::string at = prefix + jsonPointerToken(name);
    if (!entry.is_object()) {
      errors.push_back(at + ": expected {\"left\": L, \"top\": T, \"right\": R, \"bottom\": B}");
      continue;
    }
    SliceBorders borders;
    // A fault does not end the loop, so all faulty sides of an entry are reported in one reading,
    // but a single one leaves out the whole entry.
    bool good = true;
    for (const auto& [side, value] : entry.items()) {
      // Null marks a side name that is not known.
      int* into = side == "left"     ? &borders.left
                  : side == "top"    ? &borders.top
                  : side == "right"  ? &borders.right
                  : side == "bottom" ? &borders.bottom
                                     : nullptr;
      const std::string where = at + jsonPointerToken(side) + ": ";
      if (!into) {
        errors.push_back(where + "expected one of left, top, right and bottom");
        good = false;
        continue;
      }
      std::string fault;
      // The type is tested first, then the range; the conversion to int comes last, when the value
      // is known to be within 0 to kLargestBorder.
      if (!value.is_number()) {
        errors.push_back(where + "expected a whole number of pixels, found " +
                         std::string(value.type_name()));
        good = false;
      } else if (!fitsRange(JsonNumber::of(value), pixels, fault)) {
        errors.push_back(where + fault);
        good = false;
      } else {
        *into = value.get<int>();
      }
    }
    if (good) table.emplace(name, borders);
  }
  return table;
}

}  // namespace tervanel
