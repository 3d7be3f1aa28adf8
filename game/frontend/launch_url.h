#pragma once
// Link buttons: each operation opens one authored web address.

#include <string>

#include "game/platform/component.h"

namespace tervanel {

class Registry;

class LaunchURL : public Component {
 public:
  std::string URL;
  std::string URL1;
  std::string URL2;
  std::string URL3;
  std::string URL4;
  std::string URL5;
  std::string URL7;

  // The address goes to the platform unchanged, an empty one too.
  void urlLinkOrWeb();
  void urlLinkOrWeb1();
  void urlLinkOrWeb2();
  void urlLinkOrWeb3();
  void urlLinkOrWeb4();
  void urlLinkOrDeneyin();
  void urlLinkKorvanDeneyin();
};

void registerLaunchURL(Registry& registry);

}  // namespace tervanel
