#pragma once
// A surface to draw flat shapes on with SDL's renderer: a picture in memory
// (the software renderer, no display needed) or a window's renderer. The
// library's types stay behind this class.

#include <array>
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace tervanel {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Color&) const = default;
};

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

  // The pixel at x, y of what has been drawn (transparent black outside).
  Color pixel(int x, int y) const;
  // Writes what has been drawn as a PNG file.
  bool savePng(const std::filesystem::path& file, std::string& error) const;

 private:
  struct Impl;
  explicit PaintTarget(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace tervanel
