/*
 * Draws flat shapes through an SDL renderer and reads the result back, as one pixel or as a PNG. A
 * target either owns a software renderer and the surface it draws into, or borrows a renderer from
 * the caller, and Impl remembers which so that teardown frees no more than it made. Every shape
 * first sets the draw blend mode for its own colour, because that mode is shared state of the
 * renderer and the previous shape may have left it different. Sizes are asked of the renderer at
 * each call rather than stored, so clipping and bounds checks follow a window that is resized.
 */
#include "engine/window/desktop/paint_target.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tervanel {

struct PaintTarget::Impl {
  SDL_Surface* surface = nullptr;  // owned when the target is a picture
  SDL_Renderer* renderer = nullptr;
  bool ownsRenderer = false;

  // The renderer goes before the surface, since the software renderer draws into that surface. A
  // borrowed renderer has ownsRenderer false and no surface, so nothing is freed for it; a picture
  // that failed halfway frees just the surface.
  ~Impl() {
    if (ownsRenderer && renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }

  // Opaque shapes skip blending, which the software renderer does per pixel.
  void setColor(Color c) {
    SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
  }

  // Shapes of triangles blend by their vertices' alpha: the renderer's draw
  // blend mode is what applies to them, and the last fill may have left it off.
  void geometry(const std::vector<SDL_Vertex>& vertices) {
    // One translucent vertex is enough to turn blending on for the whole batch, since the mode
    // applies to a draw call and not to a vertex.
    const bool opaque = std::all_of(vertices.begin(), vertices.end(),
                                    [](const SDL_Vertex& v) { return v.color.a == 255; });
    SDL_SetRenderDrawBlendMode(renderer, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // With no texture and no index list, each run of three vertices is one triangle, so the count
    // must be a multiple of three.
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       nullptr, 0);
  }

  // The texture coordinates stay zero because geometry() draws without a texture.
  static SDL_Vertex vertex(glm::vec2 at, Color c) {
    return SDL_Vertex{SDL_FPoint{at.x, at.y}, SDL_Color{c.r, c.g, c.b, c.a}, SDL_FPoint{0, 0}};
  }
};

PaintTarget::PaintTarget(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
}

PaintTarget::~PaintTarget() = default;

std::unique_ptr<PaintTarget> PaintTarget::picture(int width, int height, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!impl->surface) {
    error = std::string("cannot make a picture: ") + SDL_GetError();
    return nullptr;
  }
  impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
  if (!impl->renderer) {
    error = std::string("cannot make the software renderer: ") + SDL_GetError();
    return nullptr;
  }
  // Set once the renderer exists; from here on the destructor of Impl destroys it.
  impl->ownsRenderer = true;
  return std::unique_ptr<PaintTarget>(new PaintTarget(std::move(impl)));
}

// ownsRenderer keeps its default of false, so the caller's renderer outlives this target and must
// stay alive as long as the target is used.
std::unique_ptr<PaintTarget> PaintTarget::onRenderer(void* renderer) {
  auto impl = std::make_unique<Impl>();
  impl->renderer = static_cast<SDL_Renderer*>(renderer);
  return std::unique_ptr<PaintTarget>(new PaintTarget(std::move(impl)));
}

void* PaintTarget::renderer() const {
  return impl_->renderer;
}

std::uint32_t PaintTarget::pixelFormat() const {
  if (impl_->surface) return impl_->surface->format->format;
  // A borrowed renderer has no surface here, so the format comes from its window; a renderer
  // without a window gives the unknown format.
  SDL_Window* window = SDL_RenderGetWindow(impl_->renderer);
  return window ? SDL_GetWindowPixelFormat(window)
                : static_cast<std::uint32_t>(SDL_PIXELFORMAT_UNKNOWN);
}

int PaintTarget::width() const {
  // The zeros are what the caller gets if SDL cannot tell the size.
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return w;
}

int PaintTarget::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return h;
}

void PaintTarget::clear(Color color) {
  impl_->setColor(color);
  SDL_RenderClear(impl_->renderer);
}

void PaintTarget::fillRect(glm::vec2 topLeft, glm::vec2 size, Color color) {
  impl_->setColor(color);
  const SDL_FRect rect{topLeft.x, topLeft.y, size.x, size.y};
  SDL_RenderFillRectF(impl_->renderer, &rect);
}

// Splits the quad along the diagonal from corner 0 to corner 2, into triangles 0-1-2 and 0-2-3.
// The corners must therefore run around the outline; in a crossed order the two triangles would
// overlap or leave a gap.
void PaintTarget::fillQuad(const std::array<glm::vec2, 4>& corners, Color color) {
  impl_->geometry({Impl::vertex(corners[0], color), Impl::vertex(corners[1], color),
                   Impl::vertex(corners[2], color), Impl::vertex(corners[0], color),
                   Impl::vertex(corners[2], color), Impl::vertex(corners[3], color)});
}

void PaintTarget::fillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Color color) {
  impl_->geometry({Impl::vertex(a, color), Impl::vertex(b, color), Impl::vertex(c, color)});
}

void PaintTarget::fillDisc(glm::vec2 centre, float radius, Color color) {
  // One filled row of pixels per line: the software renderer fills rows at
  // memory speed, where a disc drawn as triangles costs a triangle set-up for
  // every pixel; and each pixel is blended once.
  const float top = std::max(0.0f, std::floor(centre.y - radius));
  // Rows are clipped to the target here and columns below, so a disc partly outside costs no more
  // than its visible part.
  const float bottom = std::min(static_cast<float>(height()), std::ceil(centre.y + radius));
  const float right = static_cast<float>(width());
  std::vector<SDL_FRect> rows;
  // A disc wholly above or below the target has bottom less than top; the max keeps that negative
  // number out of the unsigned size.
  rows.reserve(static_cast<std::size_t>(std::max(0.0f, bottom - top)));
  for (float y = top; y < bottom; y += 1.0f) {
    // The chord is measured at the middle of the pixel row. For centre (5, 5) and radius 2, row 3
    // has dy -1.5, reach 1.75 and half about 1.32, so it runs from 4 to 6, two pixels; row 4 has
    // half about 1.94 and runs from 3 to 7, four pixels.
    const float dy = y + 0.5f - centre.y;
    const float reach = radius * radius - dy * dy;
    // The row's middle lies outside the circle, where the square root would have no real value.
    if (reach <= 0.0f) continue;
    const float half = std::sqrt(reach);
    const float from = std::max(0.0f, std::round(centre.x - half));
    const float to = std::min(right, std::round(centre.x + half));
    if (to > from) rows.push_back(SDL_FRect{from, y, to - from, 1.0f});
  }
  if (rows.empty()) return;
  impl_->setColor(color);
  SDL_RenderFillRectsF(impl_->renderer, rows.data(), static_cast<int>(rows.size()));
}

void PaintTarget::line(glm::vec2 from, glm::vec2 to, Color color) {
  impl_->setColor(color);
  SDL_RenderDrawLineF(impl_->renderer, from.x, from.y, to.x, to.y);
}

Color PaintTarget::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return Color{0, 0, 0, 0};
  std::uint32_t value = 0;
  const SDL_Rect one{x, y, 1, 1};
  if (SDL_RenderReadPixels(impl_->renderer, &one, SDL_PIXELFORMAT_RGBA32, &value, 4) != 0) {
    return Color{0, 0, 0, 0};
  }
  // RGBA32 names the order of the bytes in memory, red first, on machines of either byte order, so
  // the bytes are read one by one instead of shifting the integer.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
  return Color{bytes[0], bytes[1], bytes[2], bytes[3]};
}

bool PaintTarget::savePng(const std::filesystem::path& file, std::string& error) const {
  const int w = width(), h = height();
  SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!copy) {
    error = SDL_GetError();
    return false;
  }
  // Reads the whole target into a surface of known format, with the surface's own pitch because
  // its rows may be padded.
  bool ok = SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, copy->pixels,
                                 copy->pitch) == 0;
  if (ok) ok = IMG_SavePNG(copy, file.string().c_str()) == 0;
  if (!ok) error = std::string("cannot write ") + file.string() + ": " + SDL_GetError();
  // Reached after success and failure alike, and after the error text was taken, so the copy is
  // released on both paths.
  SDL_FreeSurface(copy);
  return ok;
}

}  // namespace tervanel
