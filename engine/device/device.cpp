/*
 * Tells whether the machine has a usable network by walking its interface list, unless an override
 * is set.
 */
#include "engine/device/device.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace tervanel {

bool SystemDevice::networkReachable() const {
  if (override_) return *override_;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool reachable = false;
  for (ifaddrs* it = list; it; it = it->ifa_next) {
    if (!it->ifa_addr || (it->ifa_flags & IFF_LOOPBACK) || !(it->ifa_flags & IFF_UP)) continue;
    if (!(it->ifa_flags & IFF_RUNNING)) continue;
    reachable = true;
    // Leaves the loop instead of returning, so that the list is still freed.
    break;
  }
  freeifaddrs(list);
  return reachable;
}

}  // namespace tervanel
