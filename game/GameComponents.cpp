#include "game/GameComponents.h"

#include "engine/resources/MemberReader.h"
#include "engine/scene/Node.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/Menu/BottomMenuController.h"
#include "game/Scripts/Menu/CameraScroller.h"
#include "game/Scripts/Menu/LevelItemScript.h"
#include "game/Scripts/Menu/MenuController.h"
#include "game/_Splash/SplashController.h"
#include "game/devtools/DevToolComponents.h"
#include "game/effects/EffectComponents.h"
#include "game/kit/KitComponents.h"
#include "game/light/LightComponents.h"

namespace tarsel {
namespace {

// For a T that takes no values from its members: none is read here.
template <class T>
engine::ComponentRegistry::Reader plainReader() {
  return [](engine::Node& node, const nlohmann::json& members, std::string& error) {
    engine::MemberReader r = engine::MemberReader::component(members);
    // Comes before addComponent, so a failed check leaves the node without a T.
    if (!r.finish(error)) return false;
    node.addComponent<T>();
    return true;
  };
}

bool readCameraScroller(engine::Node& node, const nlohmann::json& m, std::string& error) {
  float minY = 0;
  float maxYModifier = 0;
  std::string holder = "Entities";
  engine::MemberReader r = engine::MemberReader::component(m);
  r.read("minY", minY).read("ScrollMaxYModifier", maxYModifier).read("levelItemHolderName", holder);
  if (!r.finish(error)) return false;
  auto* scroller = node.addComponent<CameraScroller>();
  scroller->minY = minY;
  scroller->ScrollMaxYModifier = maxYModifier;
  scroller->levelItemHolderName = holder;
  return true;
}

bool readBottomMenuButton(engine::Node& node, const nlohmann::json& m, std::string& error) {
  BottomMenuButtonController defaults;
  engine::Color bgActive = defaults.buttonBgActive;
  engine::Color bgPassive = defaults.buttonBgPassive;
  engine::Color txActive = defaults.buttonTxActive;
  engine::Color txPassive = defaults.buttonTxPassive;
  engine::MemberReader r = engine::MemberReader::component(m);
  r.read("buttonBgActive", bgActive)
      .read("buttonBgPassive", bgPassive)
      .read("buttonTxActive", txActive)
      .read("buttonTxPassive", txPassive);
  if (!r.finish(error)) return false;
  auto* button = node.addComponent<BottomMenuButtonController>();
  button->buttonBgActive = bgActive;
  button->buttonBgPassive = bgPassive;
  button->buttonTxActive = txActive;
  button->buttonTxPassive = txPassive;
  return true;
}

bool readSplashController(engine::Node& node, const nlohmann::json& m, std::string& error) {
  bool useBlackTransition = false;
  engine::MemberReader r = engine::MemberReader::component(m);
  r.read("useBlackTransition", useBlackTransition);
  if (!r.finish(error)) return false;
  node.addComponent<SplashController>()->useBlackTransition = useBlackTransition;
  return true;
}

}  // namespace

void registerGameComponents(engine::ComponentRegistry& registry) {
  registry.add("GameController", plainReader<GameController>());
  registry.add("MenuController", plainReader<MenuController>());
  registry.add("LevelItemScript", plainReader<LevelItemScript>());
  registry.add("CameraScroller", readCameraScroller);
  registry.add("BottomMenuController", plainReader<BottomMenuController>());
  registry.add("BottomMenuButtonController", readBottomMenuButton);
  registry.add("SplashController", readSplashController);
  // The kit's widgets: touch helpers, size modifier, frame-time overlay.
  registerKitComponents(registry);
  registerDevToolComponents(registry);
  registerLightComponents(registry);
  registerEffectComponents(registry);
}

}  // namespace tarsel
