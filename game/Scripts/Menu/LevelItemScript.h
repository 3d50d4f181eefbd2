#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/input/ListenerHandle.h"
#include "engine/scene/Behaviour.h"
#include "game/profile/LevelStats.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

namespace tarsel {

class MenuController;
class PlayerController;

// One level marker of the road map, named "Level" followed by the level's
// number. It reads its level from its name, carries the current-level
// highlight when it is the frontier, and each time it comes into the
// camera's view shows its lock or the stars earned. Its number is drawn on
// the menu's canvas, over the marker, while it is in view.
class LevelItemScript : public engine::Behaviour {
 public:
  static constexpr std::string_view GO_MENU_SCRIPTS = "MenuScripts";
  static constexpr std::string_view GO_LEVEL_ITEM_CANVAS = "LevelItemCanvas";
  static constexpr std::string_view GO_STAR_LAYOUT_GROUP = "StarLayoutGroup";
  static constexpr std::string_view GO_STAR_HOLDER = "StarHolder";
  static constexpr std::string_view GO_STAR_BORDER = "StarBorder";
  static constexpr std::string_view GO_STAR = "Star";
  static constexpr std::string_view GO_LEVEL_LOCKED = "ImgLocked";
  // The canvas child that holds the markers' numbers.
  static constexpr std::string_view GO_LEVEL_LABELS = "LevelLabels";
  static constexpr int STAR_SLOTS = 5;
  static constexpr float STAR_BORDER_SCALE = 1.4f;

  // Every run of digits in the name, joined, as a number, minus 1: "Level12"
  // is 11, "Level7b" 6, "Level1x2" 11; a name without digits is -1.
  static int LevelFromName(std::string_view name);

  void OnLevelSelected();
  // Lock or stars from the stored result (called when the marker comes into view).
  void UpdateState();
  void ScaleStarBorder(int index, float scale);
  void ActivateStarHolder(int i);
  void ActivateStar(int i);

  bool IsLockShown() const;
  bool IsCurrent() const { return tCurrentHighlight != nullptr; }
  // Stars lit on the marker.
  int ShownStars() const;
  bool IsInView() const { return inView_; }

  MenuController* menuController = nullptr;
  PlayerController* playerController = nullptr;
  int level = -1;
  bool initialProcessCompleted = false;
  engine::Node* tStarLayoutGroup = nullptr;
  std::array<engine::Node*, STAR_SLOTS> tStarHolders{};
  std::array<engine::Node*, STAR_SLOTS> tStarBorders{};
  std::array<engine::Node*, STAR_SLOTS> tStars{};
  std::optional<LevelStats> stats;
  engine::Node* tLevelLocked = nullptr;
  engine::Node* tCurrentHighlight = nullptr;
  engine::Node* tLabel = nullptr;

  void onStart() override;
  void onLateUpdate() override;

 protected:
  void onDestroy() override;

 private:
  void PlaceLabel(engine::Camera& camera, bool inView);
  engine::Camera* ViewCamera();

  engine::ListenerHandle selectHandle_;
  int cameraId_ = 0;
  bool inView_ = false;
};

}  // namespace tarsel
