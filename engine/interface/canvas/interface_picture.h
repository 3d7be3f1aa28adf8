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
#include <string_view>
#include <vector>

#include "engine/interface/canvas/interface_layout.h"
#include "engine/interface/canvas/png_check.h"

namespace tervanel {

// The fonts a picture's texts are drawn with, opened once and kept for the
// pictures that follow. Each script has a list of faces, its own first and
// then fallbacks for the signs it lacks; every letter is drawn with the
// first face of its text's list that has it.
class InterfaceFonts {
 public:
  // The faces of a script (ISO 15924 tag, as scriptOf gives), first choice
  // first; Latin's for every script without a list of its own.
  static const std::vector<std::filesystem::path>& facesFor(std::string_view scriptTag);

  InterfaceFonts();
  ~InterfaceFonts();
  InterfaceFonts(const InterfaceFonts&) = delete;
  InterfaceFonts& operator=(const InterfaceFonts&) = delete;

  // The code points of the text that no face of its script's list has, each
  // once, in the order met; `error` says so when no face of the list opens.
  std::vector<char32_t> missingGlyphs(std::string_view utf8, std::string& error);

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

  // Fills the picture with `rgba` (width x height pixels, RGBA, top row
  // first), what the interface is then drawn over: the 3D view. False when
  // the picture is drawn on a caller's renderer or the sizes differ.
  bool setBackground(const std::uint8_t* rgba, int width, int height);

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
  using Pixel = PngPixel;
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

}  // namespace tervanel
