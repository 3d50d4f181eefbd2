#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "game/Scripts/Analytics/FeedbackType.h"
#include "game/Scripts/GameController/FrameListener.h"
#include "game/Scripts/GameController/Ui/GameUiStarController.h"

#include "engine/core/Liveness.h"

namespace engine {
class Button;
class Dropdown;
class Node;
class OpacityGroup;
class Text;
class TweenAnimation;
}  // namespace engine

namespace tarsel {

class ChildMenuListener;
class FirebaseEvent;
class GameLevel;
class GameSharedData;

// The dialog of a won level: records the result in the profile, counts the
// collected fruit up (20 a second) and then fills the earned stars (one a
// second), takes an optional verdict on the level and offers the next level,
// a restart or the menu.
class LevelSuccessDialog : public FrameListener {
 public:
  static constexpr float STAR_COLLECTIBLE_INTERVAL = 1.0f;
  static constexpr float FRUIT_COLLECTIBLE_INTERVAL = 0.05f;
  static constexpr int32_t STATE_IDLE = 0;
  static constexpr int32_t STATE_COLLECTIBLE_ANIMATIONS = 1;
  static constexpr int32_t STATE_READY = 2;
  static constexpr std::string_view TXT_LEVEL_NAME = "TxtLevelName";
  static constexpr std::string_view BTN_RESTART_LEVEL = "BtnRestartLevel";
  static constexpr std::string_view BTN_NEXT_LEVEL = "BtnNextLevel";
  static constexpr std::string_view FEEDBACK_AREA = "FeedbackArea";
  static constexpr std::string_view DD_FEEDBACK = "DdFeedback";
  static constexpr std::string_view BTN_POSITIVE = "BtnPositive";
  static constexpr std::string_view BTN_NEGATIVE = "BtnNegative";
  static constexpr std::string_view BTN_NEUTRAL = "BtnNeutral";
  static constexpr std::string_view GO_STARS_PARENT = "StarsParent";
  // Seconds before the count-up starts: the fade-in's delay and length.
  static constexpr float DELAY_COUNT_UP = 0.75f;

  // Wires the buttons of `tLevelSuccessDialog` ("DialogLevelSuccess"),
  // leaves it switched off and registers with the play state's frame calls.
  LevelSuccessDialog(engine::Node* tLevelSuccessDialog, const GameLevel* gameLevel,
                     GameSharedData* sharedData, ChildMenuListener* childMenuListener);
  ~LevelSuccessDialog() override;
  LevelSuccessDialog(const LevelSuccessDialog&) = delete;
  LevelSuccessDialog& operator=(const LevelSuccessDialog&) = delete;

  void SetInfo(int32_t totalFruits, int32_t collectedFruits, int32_t totalStars,
               int32_t collectedStars);
  // Stores the result in the profile (which moves it to the next level and
  // gives the life back), fades in and starts the count-up.
  void Show();
  void Hide();
  void onUpdate() override;
  // Fills the next earned star; false when none is left to fill.
  bool ActivateSpawnAStar();

  // The next level when it has a file; after the last shipped level, the
  // "finished all available levels" message (dialog 300).
  void OnNextLevelClicked();
  // Whether level `index` (from 0) has a file, readable or not.
  static bool NextLevelExists(int index);
  void OnRestartLevelClicked();
  void OnCloseClicked();
  void OnPositiveClicked();
  void OnNegativeClicked();
  void OnNeutralClicked();
  // Sends the verdict chosen since the last send, if any.
  void SendFeedbackEvent();
  void SetButtonsAvailability(bool isAvailable);

  ChildMenuListener* childMenuListener = nullptr;
  engine::Node* tLevelSuccessDialog = nullptr;
  engine::OpacityGroup* cgLevelSuccessDialog = nullptr;
  engine::Text* txtLevelName = nullptr;
  engine::Node* tFeedbackArea = nullptr;
  engine::TweenAnimation* tweenFeedback = nullptr;
  const GameLevel* gameLevel = nullptr;
  GameSharedData* sharedData = nullptr;
  engine::Dropdown* ddFeedback = nullptr;
  engine::Node* tStarsParent = nullptr;
  std::vector<std::unique_ptr<GameUiStarController>> starList;
  engine::Node* tFruitParent = nullptr;
  engine::TweenAnimation* animFruitParent = nullptr;
  engine::Text* txFruitCount = nullptr;
  engine::Text* txFruitCountMax = nullptr;
  engine::Node* imgFruitCount = nullptr;
  engine::TweenAnimation* animFruitCount = nullptr;
  engine::Button* btnNextLevel = nullptr;
  engine::Button* btnRestartLevel = nullptr;
  int32_t totalFruits = 0;
  int32_t totalStars = 0;
  int32_t collectedFruits = 0;
  int32_t collectedStars = 0;
  int32_t currentState = STATE_IDLE;
  float currentStateTimeLeft = 0;
  int32_t currentCollectedFruitsDisplayCount = 0;
  FeedbackType feedbackType = FeedbackType::Undefined;
  // Where the verdict goes; the game's analytics unless a test sets another.
  FirebaseEvent* analytics = nullptr;

 private:
  void Pop(engine::Node* widget, engine::TweenAnimation* tween);
  void PlayClick();
  float FrameDeltaTime() const;

  // A fade may end after a reload has replaced this dialog.
  engine::Liveness alive_;
};

}  // namespace tarsel
