/*
 * Each operation passes its own address field to the platform's OpenURL. The operations take no
 * argument, so a button selects its address by which operation it calls, and the fields are filled
 * through the registry.
 */
#include "game/frontend/launch_url.h"

#include "game/platform/application.h"
#include "game/platform/registry.h"
#include "game/platform/world.h"

namespace tervanel {

void LaunchURL::urlLinkOrWeb() {
  Application::of(world()).OpenURL(URL);
}
void LaunchURL::urlLinkOrWeb1() {
  Application::of(world()).OpenURL(URL1);
}
void LaunchURL::urlLinkOrWeb2() {
  Application::of(world()).OpenURL(URL2);
}
void LaunchURL::urlLinkOrWeb3() {
  Application::of(world()).OpenURL(URL3);
}
void LaunchURL::urlLinkOrWeb4() {
  Application::of(world()).OpenURL(URL4);
}
// Opens URL5, although its name carries no number.
void LaunchURL::urlLinkOrDeneyin() {
  Application::of(world()).OpenURL(URL5);
}
// Opens URL7; the numbering of the fields has no 6.
void LaunchURL::urlLinkKorvanDeneyin() {
  Application::of(world()).OpenURL(URL7);
}

// A new link needs three things: a string field, an operation that opens it, and an entry for each
// here.
void registerLaunchURL(Registry& registry) {
  registry.kind<LaunchURL>("LaunchURL")
      .field("URL", &LaunchURL::URL)
      .field("URL1", &LaunchURL::URL1)
      .field("URL2", &LaunchURL::URL2)
      .field("URL3", &LaunchURL::URL3)
      .field("URL4", &LaunchURL::URL4)
      .field("URL5", &LaunchURL::URL5)
      .field("URL7", &LaunchURL::URL7)
      .operation("urlLinkOrWeb", &LaunchURL::urlLinkOrWeb)
      .operation("urlLinkOrWeb1", &LaunchURL::urlLinkOrWeb1)
      .operation("urlLinkOrWeb2", &LaunchURL::urlLinkOrWeb2)
      .operation("urlLinkOrWeb3", &LaunchURL::urlLinkOrWeb3)
      .operation("urlLinkOrWeb4", &LaunchURL::urlLinkOrWeb4)
      .operation("urlLinkOrDeneyin", &LaunchURL::urlLinkOrDeneyin)
      .operation("urlLinkKorvanDeneyin", &LaunchURL::urlLinkKorvanDeneyin);
}

}  // namespace tervanel
