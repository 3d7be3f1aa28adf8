#pragma once
// A surface to draw flat shapes on with SDL's renderer: a picture in memory
// (the software renderer, no display needed) or a window's renderer. The
// library's types stay behind this class.

#include <array>
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tervanel {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Color&) const = default;
};

// Writes RGBA pixels (top row first) as a PNG file.
bool savePngPixels(const std::filesystem::path& file, const std::uint8_t* rgba, int width,
                   int height, std::string& error);

// Reads a PNG file as RGBA pixels (top row first) and its size; none with
// `error` set when it cannot be read.
std::optional<std::vector<std::uint8_t>> loadPngPixels(const std::filesystem::path& file,
                                                       glm::ivec2& size, std::string& error);

class PaintTarget {
 public:
  // A picture of width x height pixels drawn by the software renderer;
  // nullptr with `error` set when it cannot be made.
  static std::unique_ptr<PaintTarget> picture(int width, int height, std::string& error);
  // Draws through an existing renderer (a window's); the renderer stays the
  // caller's. `renderer` is the library's renderer handle.
  static std::unique_ptr<PaintTarget> onRenderer(void* renderer);

  ~PaintTarget();
  PaintTarget(const PaintTarget&) = delete;
  PaintTarget& operator=(const PaintTarget&) = delete;

  // The library's renderer handle, for other drawing code of the engine that
  // draws on the same target (the interface picture).
  void* renderer() const;

  // The library's pixel format of what is drawn on (0 when unknown), so that
  // pictures copied onto it can be made in it.
  std::uint32_t pixelFormat() const;

  // The drawing area in pixels (a window's follows its size).
  int width() const;
  int height() const;

  void clear(Color color);
  // Shapes blend by their alpha.
  void fillRect(glm::vec2 topLeft, glm::vec2 size, Color color);
  void fillQuad(const std::array<glm::vec2, 4>& corners, Color color);  // corners in order
  void fillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Color color);
  void fillDisc(glm::vec2 centre, float radius, Color color);
  void line(glm::vec2 from, glm::vec2 to, Color color);
  // What is drawn from now on stays inside the rectangle (pixels), until
  // unclipped.
  void clip(glm::vec2 topLeft, glm::vec2 size);
  void unclip();

  // Copies a picture (another target made by picture()) onto this one with
  // its top left at `topLeft`, whole and unscaled.
  void drawPicture(const PaintTarget& picture, glm::vec2 topLeft);

  // The pixel at x, y of what has been drawn (transparent black outside).
  Color pixel(int x, int y) const;
  // Writes what has been drawn as a PNG file.
  bool savePng(const std::filesystem::path& file, std::string& error) const;

  // A picture's pixels: RGBA, top row first, width x 4 bytes a row; null
  // for a target drawn on a window's renderer.
  const std::uint8_t* pixels() const;

 private:
  struct Impl;
  explicit PaintTarget(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace tervanel
