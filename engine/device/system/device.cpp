/*
 * Answers the game's questions about the machine: network, language, memory and screen shape. For
 * the first three a value set on the object wins, and the system is asked only without one; no
 * answer is cached, so a later call asks again. The aspect ratio comes from the stored screen size
 * alone, which setScreenSize keeps positive, so the division never meets a zero height.
 */
#include "engine/device/system/device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

#include "engine/device/system/system_locale.h"

namespace tervanel {

namespace {

constexpr std::uint64_t kMegabyte = 1024 * 1024;

int toMegabytes(std::uint64_t bytes) {
  const std::uint64_t megabytes = bytes / kMegabyte;
  constexpr auto most = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  // Rounds down, and caps at the largest int because a bigger count would not survive the cast.
  // For example, 8589934592 bytes give 8192.
  return static_cast<int>(megabytes < most ? megabytes : most);
}

// Physical memory from the C library, else from /proc/meminfo's MemTotal
// (in kB); 0 when neither tells.
int machineMemoryMegabytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) {
    return toMegabytes(static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize));
  }
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kilobytes = 0;
  while (meminfo >> key >> kilobytes) {
    if (key == "MemTotal:") return toMegabytes(kilobytes * 1024);
    // Drops the unit and the rest of the line, so that the next pass starts at a label again.
    meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return 0;
}

}  // namespace

bool SystemDevice::networkReachable() const {
  if (override_) return *override_;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool reachable = false;
  for (ifaddrs* it = list; it; it = it->ifa_next) {
    if (!it->ifa_addr || (it->ifa_flags & IFF_LOOPBACK) || !(it->ifa_flags & IFF_UP)) continue;
    if (!(it->ifa_flags & IFF_RUNNING)) continue;
    reachable = true;
    break;
  }
  freeifaddrs(list);
  return reachable;
}

SystemLanguage SystemDevice::systemLanguage() const {
  if (language_) return *language_;
  return languageOfLocale(messagesLocale([](const char* name) { return std::getenv(name); }));
}

int SystemDevice::systemMemorySize() const {
  if (memory_) return *memory_ > 0 ? *memory_ : 0;
  return machineMemoryMegabytes();
}

float SystemDevice::mainCameraAspect() const {
  // Both sides are cast before dividing: 1920 by 1080 gives about 1.78, where integer division
  // would give 1.
  return static_cast<float>(screenWidth_) / static_cast<float>(screenHeight_);
}

bool SystemDevice::setScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  screenWidth_ = width;
  screenHeight_ = height;
  return true;
}

}  // namespace tervanel
