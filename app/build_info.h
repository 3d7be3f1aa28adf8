#pragma once
// The version and the commit this tervanel was built from.

namespace tervanel {

// "1.0.0"
const char* buildVersion();
// The commit's short hash ("3f2a9c1", with "-dirty" for uncommitted changes),
// or "unknown" when the build had no git checkout.
const char* buildCommit();

}  // namespace tervanel
