#pragma once

#include <memory>

#include "game/devtools/DevToolListener.h"

namespace engine {
class Node;
}

namespace tarsel {

class DevToolController;
class GameController;
class NotificationController;

// The level scene's developer panel: scene changes, the life count, forced
// stars, a forced win or loss and a test reminder.
class GameDevHelper : public DevToolListener {
 public:
  static constexpr int DEV_ITEM_OPEN_MENU = 0;
  static constexpr int DEV_ITEM_PREV_LEVEL = 1;
  static constexpr int DEV_ITEM_NEXT_LEVEL = 2;
  static constexpr int DEV_ITEM_RESTART_LEVEL = 3;
  static constexpr int DEV_ITEM_ZERO_LIFE = 4;
  static constexpr int DEV_ITEM_PICK_STARS = 5;
  static constexpr int DEV_ITEM_FINISH_LEVEL = 6;
  static constexpr int DEV_ITEM_FAIL_LEVEL = 7;
  static constexpr int DEV_ITEM_SEND_PUSH = 8;

  // Makes the panel on `canvas` and fills it.
  GameDevHelper(engine::Node* canvas, GameController* gameController);
  ~GameDevHelper() override;
  GameDevHelper(const GameDevHelper&) = delete;
  GameDevHelper& operator=(const GameDevHelper&) = delete;

  void onDevToolClicked(DevToolItem& devToolItem) override;

  // Fields, in the order the rest of the game knows them. The panel is null
  // when its template could not be made.
  DevToolController* devToolController = nullptr;
  GameController* gameController = nullptr;

 private:
  void initializeDevTool(engine::Node* canvas);
  // The level scene again, as a scene load would start it.
  void ReloadActiveScene();
  void LoadScene(std::string_view sceneName);
  void ChangeLevel(int step);
  // Every star (or plant) takes all it asks for, then the win is judged.
  void CompleteAll(bool stars);

  std::weak_ptr<void> panelLifetime_;
  // The test reminder goes out through a controller of the panel's own.
  std::unique_ptr<NotificationController> notifications_;
};

}  // namespace tarsel
