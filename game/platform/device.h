#pragma once
// Device services the game asks about: network, the device's language, its
// memory and the main camera's shape.

#include <optional>
#include <string_view>

namespace tervanel {

// Languages by the platform's system-language numbers. The platform names no
// language beyond these; any other reads Unknown (the game's Urdu is Unknown).
enum class SystemLanguage : int {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 42,
};

// "Turkish", "Unknown"; "" for a value that names no language.
std::string_view systemLanguageName(SystemLanguage language);
// The language of a name as systemLanguageName writes it; nullopt for any other text.
std::optional<SystemLanguage> systemLanguageFromName(std::string_view name);
// The language of a system-language number; nullopt outside 0 … 42.
std::optional<SystemLanguage> systemLanguageFromNumber(int number);

class Device {
 public:
  virtual ~Device() = default;
  // True when the device reports any network reachability.
  virtual bool networkReachable() const = 0;
  // The device's own language. A device that tells nothing more than its
  // network (a test's stand-in) answers Unknown, 0 MB and a 16:9 screen.
  virtual SystemLanguage systemLanguage() const { return SystemLanguage::Unknown; }
  // The system memory in megabytes (MiB); 0 when the device cannot tell.
  virtual int systemMemorySize() const { return 0; }
  // Width divided by height of the main camera, which fills the screen.
  virtual float mainCameraAspect() const { return 16.0f / 9.0f; }
};

}  // namespace tervanel
