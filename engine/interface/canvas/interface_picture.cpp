#include "engine/interface/canvas/interface_picture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>
#include <tuple>

#include "engine/interface/canvas/nine_slice.h"
#include "engine/interface/canvas/png_check.h"
#include "engine/interface/canvas/text_script.h"
#include "engine/core/scenes/content.h"
#include "engine/interface/canvas/png_writer.h"
#include "engine/core/runtime/quoted_name.h"

namespace tervanel {

namespace {

// A text's size follows its rectangle's height, up to a largest size (in
// screen units), and shrinks until the text fits the rectangle's width.
constexpr float kTextShareOfHeight = 0.6f;
constexpr float kLargestText = 36.0f;
constexpr float kFontOpenPixels = 24.0f;

std::uint8_t channel(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

SDL_Rect pixelRect(const InterfaceItem& item, float scale) {
  const int left = static_cast<int>(std::lround(item.topLeft.x * scale));
  const int top = static_cast<int>(std::lround(item.topLeft.y * scale));
  const int right = static_cast<int>(std::lround((item.topLeft.x + item.size.x) * scale));
  const int bottom = static_cast<int>(std::lround((item.topLeft.y + item.size.y) * scale));
  return SDL_Rect{left, top, right - left, bottom - top};
}

// A format with alpha laid out as the target's, so that a sprite is copied
// onto it without a conversion of each pixel.
std::uint32_t spriteFormatFor(std::uint32_t target) {
  switch (target) {
    case SDL_PIXELFORMAT_ABGR8888:
    case SDL_PIXELFORMAT_XBGR8888:
      return SDL_PIXELFORMAT_ABGR8888;
    case SDL_PIXELFORMAT_RGBA8888:
    case SDL_PIXELFORMAT_RGBX8888:
      return SDL_PIXELFORMAT_RGBA8888;
    case SDL_PIXELFORMAT_BGRA8888:
    case SDL_PIXELFORMAT_BGRX8888:
      return SDL_PIXELFORMAT_BGRA8888;
    default:
      return SDL_PIXELFORMAT_ARGB8888;
  }
}

// The sprite format without its alpha channel. Opaque runs are copied from a
// texture in it: the software renderer copies such a texture onto a target
// of the same layout straight and fades it by one opacity for the whole
// copy, several times faster than it weighs each pixel of a texture with
// alpha (a full-window splash fading in took most of a frame).
std::uint32_t opaqueFormatFor(std::uint32_t spriteFormat) {
  switch (spriteFormat) {
    case SDL_PIXELFORMAT_ABGR8888:
      return SDL_PIXELFORMAT_XBGR8888;
    case SDL_PIXELFORMAT_RGBA8888:
      return SDL_PIXELFORMAT_RGBX8888;
    case SDL_PIXELFORMAT_BGRA8888:
      return SDL_PIXELFORMAT_BGRX8888;
    default:
      return SDL_PIXELFORMAT_XRGB8888;
  }
}

// Lets go of the entries of a cache that the draw just done did not use
// (`release` first), and marks the others unused for the next draw.
template <class Cache, class Release>
void dropUnused(Cache& cache, Release release) {
  for (auto it = cache.begin(); it != cache.end();) {
    if (it->second.used) {
      it->second.used = false;
      ++it;
    } else {
      release(it->second);
      it = cache.erase(it);
    }
  }
}

std::string sdlError(const char* what) {
  return std::string(what) + ": " + SDL_GetError();
}

}  // namespace

// --- fonts --------------------------------------------------------------------

struct InterfaceFonts::Impl {
  bool ready = false;
  std::map<std::filesystem::path, TTF_Font*> open;  // null: it does not open
  // Widths naturalTextWidth measured, by text and size.
  std::map<std::pair<std::string, int>, float> widths;

  // The faces of the list that exist and open, in its order; none, with
  // `error`, when not one does.
  std::vector<TTF_Font*> chain(const std::vector<std::filesystem::path>& candidates,
                               std::string& error) {
    std::vector<TTF_Font*> faces;
    if (!ready) {
      error = sdlError("the font library cannot start");
      return faces;
    }
    for (const std::filesystem::path& path : candidates) {
      auto found = open.find(path);
      if (found == open.end()) {
        std::error_code ec;
        TTF_Font* font = std::filesystem::is_regular_file(path, ec)
                             ? TTF_OpenFont(path.c_str(), static_cast<int>(kFontOpenPixels))
                             : nullptr;
        found = open.emplace(path, font).first;
      }
      if (found->second) faces.push_back(found->second);
    }
    if (faces.empty()) {
      error = "no font for interface texts: install fonts-noto-core and fonts-dejavu-core "
              "(looked for";
      for (const std::filesystem::path& path : candidates) error += " " + path.string();
      error += ")";
    }
    return faces;
  }

  static FaceList faceList(const std::vector<TTF_Font*>& faces) {
    return FaceList{static_cast<int>(faces.size()), [&faces](int face, char32_t point) {
                      return TTF_GlyphIsProvided32(faces[static_cast<std::size_t>(face)],
                                                   static_cast<Uint32>(point)) != 0;
                    }};
  }
};

const std::vector<std::filesystem::path>& InterfaceFonts::facesFor(std::string_view scriptTag) {
  // One family per script, Noto's; then Noto Sans and DejaVu Sans for the
  // signs a script's own face lacks (Naskh has no "…").
  static const std::vector<std::filesystem::path> latin{
      "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
  };
  // Naskh covers Urdu's letters as well as Arabic's.
  static const std::vector<std::filesystem::path> arabic{
      "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf",
      "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
      "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
  };
  static const std::vector<std::filesystem::path> hebrew{
      "/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf",
      "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
  };
  if (scriptTag == "Arab") return arabic;
  if (scriptTag == "Hebr") return hebrew;
  return latin;
}

std::vector<char32_t> InterfaceFonts::missingGlyphs(std::string_view utf8, std::string& error) {
  const std::vector<TTF_Font*> faces = impl_->chain(facesFor(scriptOf(utf8).tag), error);
  std::vector<char32_t> missing;
  if (faces.empty()) return missing;
  const FaceList list = Impl::faceList(faces);
  for (const char32_t point : codePoints(utf8)) {
    if (list.first(point) < 0 && std::find(missing.begin(), missing.end(), point) == missing.end()) {
      missing.push_back(point);
    }
  }
  return missing;
}

InterfaceFonts::InterfaceFonts() : impl_(std::make_unique<Impl>()) {
  impl_->ready = TTF_Init() == 0;  // counted: each TTF_Init has its TTF_Quit
}

InterfaceFonts::~InterfaceFonts() {
  for (auto& [path, font] : impl_->open) TTF_CloseFont(font);
  if (impl_->ready) TTF_Quit();
}

// --- sprites ------------------------------------------------------------------

struct InterfaceSprites::Impl {
  struct Sprite {
    SDL_Surface* surface = nullptr;  // null: the folder has no such picture
    bool opaque = false;             // every pixel fully opaque
    SliceBorders borders;            // none: stretched whole
  };
  std::map<std::string, Sprite, std::less<>> sprites;
  // The borders of the folder's borders file, read with the first sprite.
  std::optional<SliceBorderTable> borders;

  ~Impl() {
    for (auto& [name, sprite] : sprites) {
      if (sprite.surface) SDL_FreeSurface(sprite.surface);
    }
  }

  // The sprite of that name, read now if it was not yet; nullptr, said once
  // in `problems`, when there is none.
  const Sprite* find(const std::filesystem::path& folder, const std::string& name,
                     std::set<std::string>& problems) {
    auto found = sprites.find(name);
    if (found == sprites.end()) {
      if (!borders) borders = readBorders(folder, problems);
      Sprite sprite = read(folder, name, problems);
      if (const auto sliced = borders->find(name); sliced != borders->end() && sprite.surface) {
        std::string fault;
        if (bordersFit(sliced->second, {sprite.surface->w, sprite.surface->h}, fault)) {
          sprite.borders = sliced->second;
        } else {
          problems.insert((folder / kBordersFile).string() + ": /" + name + ": " + fault +
                          ": drawn stretched whole");
        }
      }
      found = sprites.emplace(name, sprite).first;
    }
    return found->second.surface ? &found->second : nullptr;
  }

 private:
  static constexpr const char* kBordersFile = "borders.json";

  // The folder's borders file; none without one, and none, said in
  // `problems`, where it cannot be read.
  static SliceBorderTable readBorders(const std::filesystem::path& folder,
                                      std::set<std::string>& problems) {
    const std::filesystem::path file = folder / kBordersFile;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      problems.insert(file.string() + ": cannot be read: sprites drawn stretched whole");
      return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    SliceBorderTable table = readSliceBorders(file.string(), text.str(), errors);
    for (std::string& error : errors) problems.insert(std::move(error));
    return table;
  }

  static Sprite read(const std::filesystem::path& folder, const std::string& name,
                     std::set<std::string>& problems) {
    const std::filesystem::path file = folder / (name + ".png");
    const auto missing = [&](const std::string& why) {
      problems.insert("no sprite " + quotedName(name) + " (" + why + "): drawn in its colour");
      return Sprite{};
    };
    if (!ContentLibrary::isValidName(name)) return missing("not a sprite name");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return missing("no file " + file.string());
    const PngCheck header = checkSpriteHeader(file);
    if (!header.ok) return missing(header.error);
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return missing(sdlError((file.string() + " does not decode").c_str()));
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return missing(sdlError("cannot convert it"));
    Sprite sprite{surface, true, {}};
    for (int y = 0; y < surface->h && sprite.opaque; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(
          static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) {
        if ((row[x] >> 24) != 0xFF) {
          sprite.opaque = false;
          break;
        }
      }
    }
    return sprite;
  }
};

InterfaceSprites::InterfaceSprites(std::filesystem::path folder)
    : folder_(std::move(folder)), impl_(std::make_unique<Impl>()) {}

InterfaceSprites::~InterfaceSprites() = default;

// --- the picture --------------------------------------------------------------

struct InterfacePicture::Impl {
  SDL_Surface* surface = nullptr;  // null when drawing on a caller's renderer
  SDL_Renderer* renderer = nullptr;
  bool ownsRenderer = true;

  // The sprites drawn from, and their pictures made for this renderer: each
  // sprite stretched to the size it is drawn at (whole, or in nine slices
  // with its corners at their size) and tinted by its item's colour and
  // opacity once, then drawn again while it stays on the screen so (the
  // software renderer stretches, tints and fades each pixel slowly).
  InterfaceSprites* sprites = nullptr;
  // A made sprite is drawn in blocks: its opaque runs copied, the runs with
  // partly clear pixels blended, the clear ones skipped (blending is the
  // software renderer's slowest step).
  struct MadeSprite {
    SDL_Texture* texture = nullptr;        // with alpha, for the blended runs
    SDL_Texture* opaqueTexture = nullptr;  // without, for the opaque runs
    std::vector<SDL_Rect> opaque;          // in the sprite's own pixels
    std::vector<SDL_Rect> blended;
    bool used = false;  // by the draw under way

    // Each kind of run that the sprite has has its texture.
    bool complete() const {
      return (blended.empty() || texture) && (opaque.empty() || opaqueTexture);
    }
    void destroy() {
      if (texture) SDL_DestroyTexture(texture);
      if (opaqueTexture) SDL_DestroyTexture(opaqueTexture);
      texture = opaqueTexture = nullptr;
    }
  };
  static constexpr int kBlock = 32;
  // The format sprites are made in: the target's own, with alpha.
  std::uint32_t spriteFormat = SDL_PIXELFORMAT_ARGB8888;
  struct SpriteKey {
    std::string name;
    int width = 0, height = 0;
    std::uint32_t tint = 0;  // RGBA
    bool sliced = false;     // drawn in nine slices, with these borders on the target
    SliceBorders borders;    // (the corners' size follows the scale)
    bool flipped = false;    // mirrored left to right
    auto operator<=>(const SpriteKey&) const = default;
  };
  std::map<SpriteKey, MadeSprite> madeSprites;
  // The opacity each sprite (by name, size and colour, its key at full
  // opacity) had at the last draw. While it changes from draw to draw (a
  // fade), the sprite made at full opacity is copied at the new opacity
  // instead of a new sprite being made every frame; a steady opacity gets a
  // sprite of its own, which copies faster.
  struct LastOpacity {
    std::uint8_t value = 255;
    bool used = false;
  };
  std::map<SpriteKey, LastOpacity> lastOpacity;

  ~Impl() {
    for (auto& [key, shaped] : shapedTexts) SDL_DestroyTexture(shaped.texture);
    dropSpriteTextures();
    if (ownsRenderer && renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }

  SDL_Point size() const {
    if (surface) return {surface->w, surface->h};
    SDL_Point out{0, 0};
    SDL_GetRendererOutputSize(renderer, &out.x, &out.y);
    return out;
  }

  void dropSpriteTextures() {
    for (auto& [key, made] : madeSprites) made.destroy();
    madeSprites.clear();
    lastOpacity.clear();
  }

  // Sprites no longer drawn at that size and tint let go of their textures.
  void dropUnusedSprites() {
    dropUnused(madeSprites, [](MadeSprite& made) { made.destroy(); });
    dropUnused(lastOpacity, [](LastOpacity&) {});
  }

  // The sprite stretched to width x height (smoothly; in nine slices when
  // `sliced`, its borders taking `targetBorders` pixels) and multiplied by
  // the tint and its alpha, as textures of this renderer with its blocks
  // sorted; not complete when they cannot be made.
  MadeSprite makeSprite(const InterfaceSprites::Impl::Sprite& sprite, int width, int height,
                        bool sliced, SliceBorders targetBorders, SDL_Color tint, bool flipped) {
    MadeSprite made;
    SDL_Surface* sized =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!sized) return made;
    SDL_Surface* source = sprite.surface;
    for (const SlicePiece& piece :
         nineSlices({source->w, source->h}, sliced ? sprite.borders : SliceBorders{},
                    {width, height}, targetBorders)) {
      const SDL_Rect from{piece.from.x, piece.from.y, piece.from.w, piece.from.h};
      const SDL_Rect to{piece.to.x, piece.to.y, piece.to.w, piece.to.h};
      if (SDL_SoftStretchLinear(source, &from, sized, &to) != 0) {
        SDL_FreeSurface(sized);
        return made;
      }
    }
    const auto rowOf = [&](int y) {
      return reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(sized->pixels) +
                                       y * sized->pitch);
    };
    for (int y = 0; y < height; ++y) {
      Uint32* row = rowOf(y);
      for (int x = 0; x < width; ++x) {
        const Uint32 p = row[x];
        const Uint32 r = ((p >> 16) & 0xFF) * tint.r / 255;
        const Uint32 g = ((p >> 8) & 0xFF) * tint.g / 255;
        const Uint32 b = (p & 0xFF) * tint.b / 255;
        const Uint32 a = (p >> 24) * tint.a / 255;
        row[x] = (a << 24) | (r << 16) | (g << 8) | b;
      }
      if (flipped) std::reverse(row, row + width);
    }
    // Each block is clear (0), opaque (1) or mixed (2); a row of blocks
    // becomes runs of its opaque and of its mixed ones.
    for (int top = 0; top < height; top += kBlock) {
      const int bottom = std::min(height, top + kBlock);
      int runStart = 0;
      int runKind = -1;
      const auto endRun = [&](int at) {
        const SDL_Rect run{runStart, top, at - runStart, bottom - top};
        if (runKind == 1) made.opaque.push_back(run);
        if (runKind == 2) made.blended.push_back(run);
      };
      for (int left = 0; left < width; left += kBlock) {
        const int right = std::min(width, left + kBlock);
        bool anyClear = false, anySeen = false;
        for (int y = top; y < bottom; ++y) {
          const Uint32* row = rowOf(y);
          for (int x = left; x < right; ++x) {
            const Uint32 a = row[x] >> 24;
            if (a != 0xFF) anyClear = true;
            if (a != 0) anySeen = true;
          }
        }
        const int kind = !anySeen ? 0 : !anyClear ? 1 : 2;
        if (kind != runKind) {
          endRun(left);
          runStart = left;
          runKind = kind;
        }
      }
      endRun(width);
    }
    if (spriteFormat != SDL_PIXELFORMAT_ARGB8888) {
      SDL_Surface* converted = SDL_ConvertSurfaceFormat(sized, spriteFormat, 0);
      if (converted) {
        SDL_FreeSurface(sized);
        sized = converted;
      }
    }
    if (!made.blended.empty()) made.texture = SDL_CreateTextureFromSurface(renderer, sized);
    if (!made.opaque.empty()) {
      SDL_Surface* flat = SDL_ConvertSurfaceFormat(sized, opaqueFormatFor(spriteFormat), 0);
      made.opaqueTexture = SDL_CreateTextureFromSurface(renderer, flat ? flat : sized);
      if (flat) SDL_FreeSurface(flat);
    }
    SDL_FreeSurface(sized);
    if (!made.complete()) made.destroy();
    return made;
  }

  // The item's sprite, or nullptr when it is drawn flat.
  const InterfaceSprites::Impl::Sprite* spriteOf(const InterfaceItem& item,
                                                 std::set<std::string>& problems) {
    if (!sprites || item.sprite.empty()) return nullptr;
    return sprites->impl().find(sprites->folder(), item.sprite, problems);
  }

  bool hidesEverythingBelow(const InterfaceItem& item, float scale,
                            std::set<std::string>& problems) {
    if (item.kind != InterfaceItem::Kind::Fill || channel(item.color.a) != 255) return false;
    const SDL_Rect rect = pixelRect(item, scale);
    const SDL_Point whole = size();
    if (!(rect.x <= 0 && rect.y <= 0 && rect.x + rect.w >= whole.x && rect.y + rect.h >= whole.y)) {
      return false;
    }
    const auto* sprite = spriteOf(item, problems);
    return !sprite || (sprite->opaque && !item.preserveAspect);
  }

  // The sprite stretched over the rectangle, or fitted inside it keeping its
  // shape, tinted by the item's colour.
  void picture(const InterfaceItem& item, const InterfaceSprites::Impl::Sprite& sprite,
               float scale) {
    SDL_Rect rect = pixelRect(item, scale);
    if (item.preserveAspect && sprite.surface->w > 0 && sprite.surface->h > 0) {
      const float shape = static_cast<float>(sprite.surface->w) / sprite.surface->h;
      const int width = std::min(rect.w, static_cast<int>(std::lround(rect.h * shape)));
      const int height = std::min(rect.h, static_cast<int>(std::lround(rect.w / shape)));
      rect = SDL_Rect{rect.x + (rect.w - width) / 2, rect.y + (rect.h - height) / 2, width, height};
    }
    const SDL_Point whole = size();
    if (rect.w <= 0 || rect.h <= 0 || rect.x >= whole.x || rect.y >= whole.y ||
        rect.x + rect.w <= 0 || rect.y + rect.h <= 0) {
      return;
    }
    // A picture far larger than the screen would make a texture to match:
    // such an item is drawn flat.
    if (static_cast<long long>(rect.w) * rect.h > 4LL * whole.x * whole.y) return fill(item, scale);
    const std::uint8_t opacity = channel(item.color.a);
    const std::uint32_t colour = (static_cast<std::uint32_t>(channel(item.color.r)) << 24) |
                                 (static_cast<std::uint32_t>(channel(item.color.g)) << 16) |
                                 (static_cast<std::uint32_t>(channel(item.color.b)) << 8);
    // Borders apply where the sprite is stretched over its rectangle.
    const bool sliced = sprite.borders.any() && !item.preserveAspect;
    const SliceBorders borders =
        sliced ? bordersOnTarget(sprite.borders, {rect.w, rect.h}, scale) : SliceBorders{};
    SpriteKey opaqueKey{item.sprite, rect.w, rect.h, colour | 0xFF, sliced, borders, item.mirrored};
    const auto [last, first] = lastOpacity.try_emplace(opaqueKey, LastOpacity{opacity, true});
    const bool fading = !first && last->second.value != opacity;
    last->second = LastOpacity{opacity, true};
    if (opacity == 0) return;
    const bool copyFaded = fading && opacity != 255;
    SpriteKey key = std::move(opaqueKey);
    if (!copyFaded) key.tint = colour | opacity;
    const std::uint32_t tinted = key.tint;
    const SDL_Color tint{static_cast<std::uint8_t>(tinted >> 24),
                         static_cast<std::uint8_t>(tinted >> 16),
                         static_cast<std::uint8_t>(tinted >> 8), static_cast<std::uint8_t>(tinted)};
    auto kept = madeSprites.find(key);
    if (kept == madeSprites.end()) {
      MadeSprite made = makeSprite(sprite, rect.w, rect.h, sliced, borders, tint, item.mirrored);
      if (!made.complete()) return fill(item, scale);
      kept = madeSprites.emplace(std::move(key), std::move(made)).first;
    }
    MadeSprite& made = kept->second;
    made.used = true;
    const auto copy = [&](SDL_Texture* texture, const std::vector<SDL_Rect>& runs,
                          SDL_BlendMode mode) {
      if (runs.empty()) return;
      SDL_SetTextureAlphaMod(texture, copyFaded ? opacity : 255);
      SDL_SetTextureBlendMode(texture, mode);
      for (const SDL_Rect& run : runs) {
        const SDL_Rect onPicture{rect.x + run.x, rect.y + run.y, run.w, run.h};
        if (onPicture.x >= whole.x || onPicture.y >= whole.y || onPicture.x + run.w <= 0 ||
            onPicture.y + run.h <= 0) {
          continue;
        }
        SDL_RenderCopy(renderer, texture, &run, &onPicture);
      }
    };
    copy(made.opaqueTexture, made.opaque, copyFaded ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    copy(made.texture, made.blended, SDL_BLENDMODE_BLEND);
  }

  void fill(const InterfaceItem& item, float scale) {
    const SDL_Rect rect = pixelRect(item, scale);
    const std::uint8_t alpha = channel(item.color.a);
    // An opaque fill replaces what is below: no blending needed.
    SDL_SetRenderDrawBlendMode(renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, channel(item.color.r), channel(item.color.g),
                           channel(item.color.b), alpha);
    SDL_RenderFillRect(renderer, &rect);
  }

  // A run of text shaped once, white, and drawn again while it stays on the
  // screen at the same size: a window draws the interface every frame.
  struct ShapedText {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool used = false;  // by the draw under way
  };
  // The face, the size in pixels, right to left, the run's letters.
  using RunKey = std::tuple<TTF_Font*, int, bool, std::string>;
  std::map<RunKey, ShapedText> shapedTexts;
  // A run's width at a size, measured once while it stays on the screen: a
  // rectangle that slides is a pixel wider or narrower from frame to frame,
  // and a text that fits it is not shaped again for that.
  struct MeasuredText {
    int width = 0;      // 0: it could not be measured
    bool used = false;  // by the draw under way
  };
  std::map<RunKey, MeasuredText> measuredTexts;

  bool setUpFont(TTF_Font* font, int pixels, const TextRun& run, std::set<std::string>& problems) {
    const TextScript script = scriptOf(run.text);
    if (TTF_SetFontSize(font, pixels) != 0 ||
        TTF_SetFontDirection(font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR) !=
            0 ||
        TTF_SetFontScriptName(font, script.tag) != 0) {
      problems.insert(sdlError("texts cannot be shaped"));
      return false;
    }
    return true;
  }

  // The run's width at `pixels`, from the ones kept or measured now;
  // nullopt with a problem added when the font cannot be set up.
  std::optional<int> measure(TTF_Font* font, int pixels, const TextRun& run,
                             std::set<std::string>& problems) {
    RunKey key{font, pixels, run.rightToLeft, run.text};
    auto kept = measuredTexts.find(key);
    if (kept == measuredTexts.end()) {
      if (!setUpFont(font, pixels, run, problems)) return std::nullopt;
      int wide = 0, high = 0;
      if (TTF_SizeUTF8(font, run.text.c_str(), &wide, &high) != 0) wide = 0;
      kept = measuredTexts.emplace(std::move(key), MeasuredText{wide, false}).first;
    }
    kept->second.used = true;
    return kept->second.width;
  }

  // The run's shaped texture at `pixels`, from the ones kept or shaped now;
  // nullptr with a problem added when it cannot be.
  ShapedText* shape(TTF_Font* font, int pixels, const TextRun& run,
                    std::set<std::string>& problems) {
    RunKey key{font, pixels, run.rightToLeft, run.text};
    const auto kept = shapedTexts.find(key);
    if (kept != shapedTexts.end()) return &kept->second;
    if (!setUpFont(font, pixels, run, problems)) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* shaped = TTF_RenderUTF8_Blended(font, run.text.c_str(), white);
    if (!shaped) {
      problems.insert(sdlError("a text cannot be drawn"));
      return nullptr;
    }
    ShapedText made{SDL_CreateTextureFromSurface(renderer, shaped), shaped->w, shaped->h, false};
    SDL_FreeSurface(shaped);
    if (!made.texture) {
      problems.insert(sdlError("a text cannot be drawn"));
      return nullptr;
    }
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    return &shapedTexts.emplace(std::move(key), made).first->second;
  }

  // Texts no longer drawn let go of their textures and their widths.
  void dropUnusedTexts() {
    dropUnused(measuredTexts, [](MeasuredText&) {});
    dropUnused(shapedTexts, [](ShapedText& shaped) { SDL_DestroyTexture(shaped.texture); });
  }

  // The text on one line, vertically centred, centred across too or from
  // the rectangle's left edge or, right to left (its script's or its
  // layout's), from its right edge; clipped to the rectangle. It is cut into
  // runs of one direction and one face of its script's list, each shaped on
  // its own and set side by side on one baseline; a text wider than the
  // rectangle is shaped smaller, all its runs alike.
  void text(const InterfaceItem& item, float scale, InterfaceFonts& fonts,
            std::set<std::string>& problems) {
    const SDL_Rect rect = pixelRect(item, scale);
    const SDL_Point whole = size();
    if (rect.x >= whole.x || rect.y >= whole.y || rect.x + rect.w <= 0 || rect.y + rect.h <= 0) {
      return;  // off the picture
    }
    const float largest = std::min(kLargestText * scale, rect.h * kTextShareOfHeight);
    if (largest < 1.0f) return;
    const TextScript script = scriptOf(item.text);
    std::string error;
    const std::vector<TTF_Font*> faces =
        fonts.impl().chain(InterfaceFonts::facesFor(script.tag), error);
    if (faces.empty()) {
      problems.insert(error);
      return;
    }
    const std::vector<TextRun> runs =
        textRuns(item.text, script.rightToLeft, InterfaceFonts::Impl::faceList(faces));
    auto faceOf = [&](const TextRun& run) { return faces[static_cast<std::size_t>(run.face)]; };
    int pixels = static_cast<int>(largest);
    int total = 0;
    for (const TextRun& run : runs) {
      const std::optional<int> wide = measure(faceOf(run), pixels, run, problems);
      if (!wide) return;
      total += *wide;
    }
    if (total > rect.w && total > 0) {
      pixels = std::max(1, pixels * rect.w / total);
      total = 0;
      for (const TextRun& run : runs) {
        const std::optional<int> wide = measure(faceOf(run), pixels, run, problems);
        if (!wide) return;
        total += *wide;
      }
    }
    // One baseline: the runs' faces differ in height.
    int ascent = 0, descent = 0;
    std::vector<ShapedText*> shaped;
    std::vector<int> ascents;
    for (const TextRun& run : runs) {
      ShapedText* piece = shape(faceOf(run), pixels, run, problems);
      if (!piece) return;
      piece->used = true;
      shaped.push_back(piece);
      TTF_SetFontSize(faceOf(run), pixels);
      ascents.push_back(TTF_FontAscent(faceOf(run)));
      ascent = std::max(ascent, ascents.back());
      descent = std::max(descent, piece->height - ascents.back());
    }
    const int top = rect.y + (rect.h - (ascent + descent)) / 2;
    const bool fromRight = script.rightToLeft || item.mirrored;
    int x = item.centred ? rect.x + (rect.w - total) / 2
            : fromRight  ? rect.x + rect.w - total
                         : rect.x;
    SDL_RenderSetClipRect(renderer, &rect);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      ShapedText* piece = shaped[i];
      SDL_SetTextureColorMod(piece->texture, channel(item.color.r), channel(item.color.g),
                             channel(item.color.b));
      SDL_SetTextureAlphaMod(piece->texture, channel(item.color.a));
      const SDL_Rect where{x, top + ascent - ascents[i], piece->width, piece->height};
      SDL_RenderCopy(renderer, piece->texture, nullptr, &where);
      x += piece->width;
    }
    SDL_RenderSetClipRect(renderer, nullptr);
  }
};

InterfacePicture::InterfacePicture(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
InterfacePicture::~InterfacePicture() = default;

std::unique_ptr<InterfacePicture> InterfacePicture::create(int width, int height,
                                                           std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!impl->surface) {
    error = sdlError("no picture of that size can be made");
    return nullptr;
  }
  impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
  if (!impl->renderer) {
    error = sdlError("the software renderer cannot start");
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(impl->renderer, 0, 0, 0, 255);
  SDL_RenderClear(impl->renderer);
  return std::unique_ptr<InterfacePicture>(new InterfacePicture(std::move(impl)));
}

bool InterfacePicture::setBackground(const std::uint8_t* rgba, int width, int height) {
  SDL_Surface* surface = impl_->surface;
  if (!surface || !rgba || width != surface->w || height != surface->h) return false;
  SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, surface->format->format,
                    surface->pixels, surface->pitch);
  return true;
}

std::unique_ptr<InterfacePicture> InterfacePicture::onRenderer(void* renderer,
                                                               std::uint32_t pixelFormat) {
  auto impl = std::make_unique<Impl>();
  impl->renderer = static_cast<SDL_Renderer*>(renderer);
  impl->ownsRenderer = false;
  impl->spriteFormat = spriteFormatFor(pixelFormat);
  return std::unique_ptr<InterfacePicture>(new InterfacePicture(std::move(impl)));
}

int InterfacePicture::width() const {
  return impl_->size().x;
}
int InterfacePicture::height() const {
  return impl_->size().y;
}

void InterfacePicture::draw(const std::vector<InterfaceItem>& items, float scale,
                            InterfaceFonts& fonts, InterfaceSprites* sprites,
                            std::vector<std::string>& problems) {
  if (sprites != impl_->sprites) {
    impl_->dropSpriteTextures();
    impl_->sprites = sprites;
  }
  std::set<std::string> seen;
  // Whatever lies below the topmost opaque fill of the whole picture is
  // hidden by it: drawing starts there.
  std::size_t first = 0;
  for (std::size_t i = items.size(); i-- > 0;) {
    if (impl_->hidesEverythingBelow(items[i], scale, seen)) {
      first = i;
      break;
    }
  }
  for (std::size_t i = first; i < items.size(); ++i) {
    const InterfaceItem& item = items[i];
    if (item.kind == InterfaceItem::Kind::Fill) {
      if (const auto* sprite = impl_->spriteOf(item, seen)) {
        impl_->picture(item, *sprite, scale);
      } else {
        impl_->fill(item, scale);
      }
    } else {
      impl_->text(item, scale, fonts, seen);
    }
  }
  impl_->dropUnusedTexts();
  impl_->dropUnusedSprites();
  SDL_RenderFlush(impl_->renderer);
  problems.insert(problems.end(), seen.begin(), seen.end());
}

InterfacePicture::Pixel InterfacePicture::pixel(int x, int y) const {
  const SDL_Point size = impl_->size();
  if (x < 0 || y < 0 || x >= size.x || y >= size.y) return {};
  Pixel pixel;
  SDL_Surface* surface = impl_->surface;
  if (!surface) {
    std::uint32_t value = 0;
    const SDL_Rect one{x, y, 1, 1};
    if (SDL_RenderReadPixels(impl_->renderer, &one, SDL_PIXELFORMAT_RGBA32, &value, 4) != 0) {
      return {};
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    return Pixel{bytes[0], bytes[1], bytes[2], bytes[3]};
  }
  const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
  const Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
  SDL_GetRGBA(value, surface->format, &pixel.r, &pixel.g, &pixel.b, &pixel.a);
  return pixel;
}

bool InterfacePicture::savePng(const std::filesystem::path& file, std::string& error) const {
  // On a caller's renderer the picture is the caller's to save.
  if (!impl_->surface) {
    error = "a picture drawn on a window's renderer is saved through the window";
    return false;
  }
  std::filesystem::path partial = file;
  partial += ".part";
  // A stale partial file (or a link planted in its place) is removed, and a
  // new one made that no one else's link can redirect: created here, never
  // followed, readable by others but writable only by the player whatever
  // the umask.
  std::error_code ignored;
  std::filesystem::remove(partial, ignored);
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write " + partial.string() + ": " + std::strerror(errno);
    return false;
  }
  ::fchmod(fd, 0644);
  FILE* stream = ::fdopen(fd, "wb");
  if (!stream) {
    error = "cannot write " + partial.string() + ": " + std::strerror(errno);
    ::close(fd);
    std::filesystem::remove(partial, ignored);
    return false;
  }
  // Written a row at a time from the picture itself: a capture takes no
  // more memory than its picture (a whole-picture encoder would copy it).
  const SDL_Surface* surface = impl_->surface;
  assert(surface->format->format == SDL_PIXELFORMAT_ARGB8888);  // as create() makes it
  std::string why;
  const bool written = writePng(stream,
                                {static_cast<const std::uint8_t*>(surface->pixels), surface->w,
                                 surface->h, surface->pitch},
                                why);
  const bool closed = std::fclose(stream) == 0;
  if (!written || !closed) {
    error = "cannot write " + partial.string() + ": " + (written ? std::strerror(errno) : why);
    std::filesystem::remove(partial, ignored);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    error =
        "cannot put " + partial.string() + " in place of " + file.string() + ": " + ec.message();
    std::filesystem::remove(partial, ec);
    return false;
  }
  return true;
}

std::optional<float> naturalTextWidth(InterfaceFonts& fonts, const std::string& text, float height,
                                      std::string& error) {
  // Measured at a scale of four pixels a unit, so that rounding to whole
  // pixels moves the width by less than a unit.
  constexpr float kScale = 4.0f;
  const float pixels = std::min(kLargestText, height * kTextShareOfHeight) * kScale;
  if (text.empty() || pixels < 1.0f) return 0.0f;
  const auto known = fonts.impl().widths.find({text, static_cast<int>(pixels)});
  if (known != fonts.impl().widths.end()) return known->second;
  const TextScript script = scriptOf(text);
  const std::vector<TTF_Font*> faces =
      fonts.impl().chain(InterfaceFonts::facesFor(script.tag), error);
  if (faces.empty()) return std::nullopt;
  TTF_Font* font = faces.front();
  int wide = 0, high = 0;
  if (TTF_SetFontSize(font, static_cast<int>(pixels)) != 0 ||
      TTF_SetFontDirection(font, script.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR) !=
          0 ||
      TTF_SetFontScriptName(font, script.tag) != 0 ||
      TTF_SizeUTF8(font, text.c_str(), &wide, &high) != 0) {
    error = sdlError("texts cannot be shaped");
    return std::nullopt;
  }
  const float width = static_cast<float>(wide) / kScale;
  fonts.impl().widths.emplace(std::pair{text, static_cast<int>(pixels)}, width);
  return width;
}

}  // namespace tervanel
