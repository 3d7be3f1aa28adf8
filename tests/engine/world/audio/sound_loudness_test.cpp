// The content's sounds are levelled alike: the loudness of each WAV (the
// root mean square of its loudest 50 ms, the whole clip when it is shorter)
// is within twice that of every other, so that no sound drowns the rest.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace tervanel {
namespace {

std::uint32_t little(const std::string& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

// The samples of a mono 16-bit PCM WAV file, -1 … 1; empty with `fault` set
// when the file is not one.
std::vector<double> samplesOf(const std::filesystem::path& file, std::string& fault) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    fault = "not a WAV file";
    return {};
  }
  std::vector<double> samples;
  bool format = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const std::size_t size = little(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    if (body + size > bytes.size()) break;
    if (id == "fmt ") {
      format = little(bytes, body, 2) == 1 && little(bytes, body + 2, 2) == 1 &&
               little(bytes, body + 14, 2) == 16;
    } else if (id == "data" && format) {
      for (std::size_t i = 0; i + 1 < size; i += 2) {
        samples.push_back(static_cast<std::int16_t>(little(bytes, body + i, 2)) / 32768.0);
      }
    }
    at = body + size + (size & 1);
  }
  if (!format) fault = "not mono 16-bit PCM";
  return samples;
}

double loudness(const std::vector<double>& samples, std::size_t window) {
  window = std::min(window, samples.size());
  double total = 0.0;
  for (std::size_t i = 0; i < window; ++i) total += samples[i] * samples[i];
  double best = total;
  for (std::size_t i = window; i < samples.size(); ++i) {
    total += samples[i] * samples[i] - samples[i - window] * samples[i - window];
    best = std::max(best, total);
  }
  return std::sqrt(best / static_cast<double>(window));
}

TEST(SoundLoudnessTest, NoSoundIsMoreThanTwiceAsLoudAsAnother) {
  constexpr std::size_t kWindow = 22050 / 20;  // 50 ms at the clips' rate
  std::map<std::string, double> loudnessOf;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(TERVANEL_CONTENT_DIR) / "sounds")) {
    if (entry.path().extension() != ".wav") continue;
    std::string fault;
    const std::vector<double> samples = samplesOf(entry.path(), fault);
    ASSERT_EQ(fault, "") << entry.path();
    ASSERT_FALSE(samples.empty()) << entry.path();
    loudnessOf[entry.path().stem().string()] = loudness(samples, kWindow);
  }
  ASSERT_GE(loudnessOf.size(), 2u);
  const auto [quietest, loudest] = std::minmax_element(
      loudnessOf.begin(), loudnessOf.end(),
      [](const auto& a, const auto& b) { return a.second < b.second; });
  ASSERT_GT(quietest->second, 0.0) << quietest->first << " is silent";
  EXPECT_LE(loudest->second / quietest->second, 2.0)
      << loudest->first << " " << loudest->second << " against " << quietest->first << " "
      << quietest->second;
}

}  // namespace
}  // namespace tervanel
