// A sprite's PNG file: its header is read first, and only a picture within
// the sprites' largest side is decoded, so no input takes the machine.

#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/interface/canvas/png_check.h"
#include "engine/interface/canvas/png_header.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tervanel;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const PngHeader header = readPngHeader(bytes);
  if (!header.ok || header.width > kLargestSpriteSide || header.height > kLargestSpriteSide) {
    return 0;
  }
  // What the interface does with a file that passes: decode it.
  SDL_RWops* in = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (SDL_Surface* picture = IMG_LoadPNG_RW(in)) {
    if (static_cast<std::uint32_t>(picture->w) != header.width ||
        static_cast<std::uint32_t>(picture->h) != header.height) {
      fuzz::broken("the decoded size differs from the header's");
    }
    SDL_FreeSurface(picture);
  }
  SDL_RWclose(in);
  // What `tervanel check` does with it: decode it whole through libpng.
  const PngCheck check = checkPngBytes(bytes);
  if (check.ok && (static_cast<std::uint32_t>(check.width) != header.width ||
                   static_cast<std::uint32_t>(check.height) != header.height)) {
    fuzz::broken("the checked size differs from the header's");
  }
  return 0;
}
