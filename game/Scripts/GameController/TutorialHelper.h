#pragma once

#include <cstdint>

#include "engine/math/Vec3.h"
#include "game/Scripts/GameController/FrameListener.h"

namespace engine {
class Node;
}

namespace tarsel {

class GameLevel;
class GameSharedData;

// The hand of the tutorial levels: one that stands on the board and one on
// the screen. Where it goes and when it leaves is decided by whoever sees
// the player act (the controls, plants, the fruit collection, the hint
// button); this class holds the hands, the level's resting places and the
// "taught action done" flag.
class TutorialHelper : public FrameListener {
 public:
  // Height of the board hand, board units.
  static constexpr float DEFAULT_Y = 1.0f;
  // How far in front of the camera the screen hand stands, world units:
  // nearer than anything on the board, so nothing covers it.
  static constexpr float UI_HAND_DISTANCE = 3.0f;
  // The hand's lift from the button, (-0.25, +1.5) world units, is meant
  // for a hand far out on a canvas plane; this near, the same screen offset
  // is that lift times this.
  static constexpr float UI_HAND_LIFT_SCALE = 0.17f;

  TutorialHelper(engine::Node* tTutorialInGame, engine::Node* tTutorialUi, engine::Node* camera,
                 GameSharedData* gameSharedData);

  // A new level (or the same one again): both hands hidden, the lesson not
  // yet learnt.
  void SetLevel(const GameLevel* gameLevel);
  // The number the player sees (from the level's short name), -1 without a level.
  int32_t GetLevelNumber() const { return levelNumber_; }

  // The board hand above cell (x, z).
  void ShowHand(float x, float z);
  // The board hand at a world position.
  void ShowHand(engine::Vec3 target);
  // The screen hand at a world position.
  void ShowHandUi(engine::Vec3 target);
  void HideHand();

  // Where the hand waits on this level between the player's tries: the
  // cell the lesson starts from. False on a level with no board hand.
  bool GetRestingCell(float& x, float& z) const;
  // The board hand at the resting cell, if the level has one.
  void ShowRestingHand();
  // The end of the enter sequence: the hand of a tutorial level appears.
  void ShowLevelStartHand();
  // The screen hand over the HUD's hint button.
  void ShowHintButtonHand();

  // Turns the board hand to the camera while it is shown.
  void onUpdate() override;

  GameSharedData* sharedData = nullptr;
  const GameLevel* currentLevel = nullptr;
  engine::Node* tTutorialInGame = nullptr;
  engine::Node* tTutorialUi = nullptr;
  engine::Node* camera = nullptr;
  // A hand is shown.
  bool tutorialActive = false;
  // The player has done what this level teaches: the controls stop
  // restricting the choice and stop moving the hand.
  bool bypassTutorial = false;

 private:
  // The hand's own tap, from the start.
  static void StartTapping(engine::Node* hand);

  int32_t levelNumber_ = -1;
};

}  // namespace tarsel
