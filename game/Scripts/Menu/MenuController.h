#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/Behaviour.h"
#include "game/devtools/MenuDevHelper.h"

namespace engine {
class Node;
class Camera;
}  // namespace engine

namespace tarsel {

class MenuSharedData;
class FPSDisplay;

// The menu scene's controller, on the object "MenuScripts": builds the
// menu's shared state once before the first frame, sets the frame rate from
// the power-saving setting and forwards the engine's frame calls.
class MenuController : public engine::Behaviour, public MenuDevHelper::Menu {
 public:
  static constexpr std::string_view GO_MENU_SCRIPTS = "MenuScripts";
  static constexpr std::string_view GO_AUDIO_HOLDER = "AudioHolder";

  MenuController();
  ~MenuController() override;

  // A level marker was tapped (index from 0): its info dialog, or the
  // no-lives dialog when the player has no life left.
  void OnLevelSelected(int level);
  // 30 frames a second on every second refresh with power saving, else 60.
  static void ApplyFramePacing(engine::Scene& scene, int powerSaveMode);

  engine::Node* canvas = nullptr;
  engine::Node* tCamera = nullptr;
  engine::Camera* cam = nullptr;
  engine::Node* tAudioHolder = nullptr;
  std::unique_ptr<MenuSharedData> sharedData;
  // A developer session's frame-time overlay and panel; null otherwise.
  FPSDisplay* fpsDisplay = nullptr;
  std::unique_ptr<MenuDevHelper> devHelper;

  // What the developer panel asks of the menu.
  void PlayExitFade() override;
  void ReloadLifeChecker() override;
  void ShowCoins(int coins) override;

  void onStart() override;
  void onFixedUpdate() override;
  void onUpdate() override;
  void onLateUpdate() override;

 protected:
  void onDestroy() override;
};

}  // namespace tarsel
