#pragma once
// Sprites drawn in nine slices: a sprite with borders keeps its corners at a
// fixed size, stretches its edges along their length only and its middle
// both ways, so that a panel's or a button's rounded corners and frame look
// the same at any size. Borders are counted in sprite pixels and drawn one
// interface unit each; a sprite without borders is stretched whole.

#include <compare>
#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tervanel {

struct SliceBorders {
  int left = 0, top = 0, right = 0, bottom = 0;

  bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
  auto operator<=>(const SliceBorders&) const = default;
};

// A rectangle of pixels, origin at the top left.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

// One slice: the part of the sprite and where it goes on the target.
struct SlicePiece {
  PixelRect from;
  PixelRect to;
};

// The borders as target pixels for a target of `target` pixels where a unit
// is `pixelsPerUnit` pixels. Where the two borders of one axis are together
// larger than the target, both shrink in proportion so that they meet.
SliceBorders bordersOnTarget(SliceBorders borders, glm::ivec2 target, float pixelsPerUnit);

// The pieces that draw a sprite of `sprite` pixels with `borders` (sprite
// pixels) over a target of `target` pixels whose own borders are
// `targetBorders` (from bordersOnTarget). Empty pieces are left out; without
// borders the one piece is the whole sprite over the whole target.
std::vector<SlicePiece> nineSlices(glm::ivec2 sprite, SliceBorders borders, glm::ivec2 target,
                                   SliceBorders targetBorders);

// Whether the borders leave a middle in a sprite of `sprite` pixels;
// otherwise why not, in `fault`.
bool bordersFit(SliceBorders borders, glm::ivec2 sprite, std::string& fault);

// The sprites' borders file, an object of sprite names, each
// {"left": L, "top": T, "right": R, "bottom": B} in whole pixels (a side left
// out is 0). An entry that is not so is reported in `errors` as "ORIGIN:
// /pointer: what was expected" and left out (its sprite is stretched whole),
// as is the whole file when it is no such object. Never throws.
using SliceBorderTable = std::map<std::string, SliceBorders, std::less<>>;
SliceBorderTable readSliceBorders(std::string_view origin, std::string_view text,
                                  std::vector<std::string>& errors);

}  // namespace tervanel
