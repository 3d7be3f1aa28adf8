// A sound's WAV file: what the header check accepts is a layout whose data
// lies inside the file, in whole sample frames.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/world/audio/wav_header.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tervanel;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const WavHeader header = readWavHeader(bytes);
  if (!header.ok) return 0;
  if (header.dataBytes > size) fuzz::broken("the data is longer than the file");
  if (header.channels < 1 || header.channels > kMostChannels) fuzz::broken("channels out of range");
  const auto frame = static_cast<std::uint32_t>(header.channels * header.bits / 8);
  if (frame == 0 || header.dataBytes % frame != 0) fuzz::broken("the data is no whole frames");
  return 0;
}
