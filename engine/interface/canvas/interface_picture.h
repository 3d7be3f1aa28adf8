#pragma once
// A picture of the interface drawn in memory by a software renderer (no
// display needed) and written as a PNG file, or drawn over what a window's
// renderer already shows. Texts are shaped (Arabic and Urdu joined and right
// to left) with fonts of the system's font packages.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/interface/canvas/interface_layout.h"

namespace tervanel {

// The fonts a picture's texts are drawn with, opened once and kept for the
// pictures that follow. Latin and Cyrillic texts take the first of
// textFonts() that exists, Arabic-script texts the first of arabicFonts().
class InterfaceFonts {
 public:
  static const std::vector<std::filesystem::path>& textFonts();
  static const std::vector<std::filesystem::path>& arabicFonts();

  InterfaceFonts();
  ~InterfaceFonts();
  InterfaceFonts(const InterfaceFonts&) = delete;
  InterfaceFonts& operator=(const InterfaceFonts&) = delete;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// The interface's sprites: PNG pictures of a folder by name ("lock" is
// lock.png), read when first drawn and kept. A name the folder lacks is said
// once and its item drawn as a flat fill of its colour. The folder's
// borders.json names the sprites drawn in nine slices and their borders
// (engine/interface/canvas/nine_slice.h); a fault in it is said once and leaves the
// sprites it concerns stretched whole.
class InterfaceSprites {
 public:
  explicit InterfaceSprites(std::filesystem::path folder);
  ~InterfaceSprites();
  InterfaceSprites(const InterfaceSprites&) = delete;
  InterfaceSprites& operator=(const InterfaceSprites&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<Impl> impl_;
};

class InterfacePicture {
 public:
  // A picture of width x height pixels, black; nullptr with `error` set when
  // the renderer cannot be made.
  static std::unique_ptr<InterfacePicture> create(int width, int height, std::string& error);
  // Draws through an existing renderer (a window's, see PaintTarget::renderer),
  // over what it holds; the renderer stays the caller's and must outlive the
  // picture. Its size follows the renderer's output size. `pixelFormat` is
  // the library's format of what the renderer draws on (0 when unknown):
  // sprites are made in it, so that they are copied on without conversion.
  static std::unique_ptr<InterfacePicture> onRenderer(void* renderer,
                                                      std::uint32_t pixelFormat = 0);
  ~InterfacePicture();
  InterfacePicture(const InterfacePicture&) = delete;
  InterfacePicture& operator=(const InterfacePicture&) = delete;

  int width() const;
  int height() const;

  // Draws the items, each rectangle times `scale` (the picture's size over the
  // screen's). What cannot be drawn (no font, a text the font cannot shape)
  // is left out and said once each in `problems`; so is a sprite `sprites`
  // lacks (once in the sprites' life), whose item is drawn as a flat fill.
  // Without sprites every fill is flat.
  void draw(const std::vector<InterfaceItem>& items, float scale, InterfaceFonts& fonts,
            InterfaceSprites* sprites, std::vector<std::string>& problems);
  void draw(const std::vector<InterfaceItem>& items, float scale, InterfaceFonts& fonts,
            std::vector<std::string>& problems) {
    draw(items, scale, fonts, nullptr, problems);
  }

  // Red, green, blue, alpha of one pixel, 0 … 255.
  struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
  };
  Pixel pixel(int x, int y) const;

  // Writes the picture as PNG: to a file beside `file` first, then in its
  // place, so that a failed write leaves any earlier file whole. A picture
  // drawn on a caller's renderer refuses (its owner saves what it shows).
  bool savePng(const std::filesystem::path& file, std::string& error) const;

 private:
  struct Impl;
  explicit InterfacePicture(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// How wide a text is written on one line in a rectangle `height` screen
// units tall, in screen units, at the size a picture gives it before it is
// shrunk to fit a width; nullopt with `error` set when it cannot be measured
// (no font, a text that cannot be shaped).
std::optional<float> naturalTextWidth(InterfaceFonts& fonts, const std::string& text, float height,
                                      std::string& error);

// Whether the file is a PNG picture that decodes whole, and its size.
struct PngCheck {
  bool ok = false;
  int width = 0;
  int height = 0;
  std::string error;  // when not ok
};
PngCheck checkPngFile(const std::filesystem::path& file);
// The same for a sprite of the content: a file whose header claims more than
// kLargestSpriteSide pixels a side is refused before it is decoded.
PngCheck checkSpriteFile(const std::filesystem::path& file);

}  // namespace tervanel
