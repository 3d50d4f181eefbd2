#include "game/Scripts/GameController/TutorialHelper.h"

#include "engine/scene/Node.h"
#include "game/kit/XConst.h"
#include "game/level/GameLevel.h"

namespace tarsel {
namespace {

// The board hand's resting cell on each level that teaches a board action.
struct RestingCell {
  int level;
  float x, z;
};
constexpr RestingCell kRestingCells[] = {
    {XConst::TUTORIAL_LEVEL_ROTATING, 3, 0},
    {XConst::TUTORIAL_LEVEL_MOVING, 1, 0},
    {XConst::TUTORIAL_LEVEL_WATER, 2, 2},
    {XConst::TUTORIAL_LEVEL_ICE_MELTING, 4, 0},
};

}  // namespace

TutorialHelper::TutorialHelper(engine::Node* inGame, engine::Node* ui, engine::Node* cameraNode,
                               GameSharedData* gameSharedData)
    : sharedData(gameSharedData), tTutorialInGame(inGame), tTutorialUi(ui), camera(cameraNode) {}

void TutorialHelper::SetLevel(const GameLevel* gameLevel) {
  currentLevel = gameLevel;
  // Read once: the controls ask on every tap, and a malformed short name
  // would complain each time.
  levelNumber_ = gameLevel ? gameLevel->GetLevelIndex() : -1;
  HideHand();
  bypassTutorial = false;
}

void TutorialHelper::ShowHand(float x, float z) {
  ShowHand(engine::Vec3{x, DEFAULT_Y, z});
}

void TutorialHelper::ShowHand(engine::Vec3 target) {
  if (!tTutorialInGame) return;
  tTutorialInGame->setPosition(target);
  tTutorialInGame->setActive(true);
  tutorialActive = true;
}

void TutorialHelper::ShowHandUi(engine::Vec3 target) {
  if (!tTutorialUi) return;
  tTutorialUi->setPosition(target);
  tTutorialUi->setActive(true);
  tutorialActive = true;
}

void TutorialHelper::HideHand() {
  tutorialActive = false;
  if (tTutorialInGame) tTutorialInGame->setActive(false);
  if (tTutorialUi) tTutorialUi->setActive(false);
}

bool TutorialHelper::GetRestingCell(float& x, float& z) const {
  for (const RestingCell& cell : kRestingCells) {
    if (cell.level != levelNumber_) continue;
    x = cell.x;
    z = cell.z;
    return true;
  }
  return false;
}

void TutorialHelper::ShowRestingHand() {
  float x = 0, z = 0;
  if (GetRestingCell(x, z)) ShowHand(x, z);
}

void TutorialHelper::ShowLevelStartHand() {
  ShowRestingHand();
  // Levels TUTORIAL_LEVEL_DIFFERENT_LIGHTS and TUTORIAL_LEVEL_DIFFERENT_LIQUIDS
  // point the screen hand at the hint button: its world point (from the
  // screen, through the main camera) moved by -0.25 in x and +1.5 in y,
  // through ShowHandUi. That waits for the HUD's hint button and the
  // interface's screen-to-world conversion.
}

void TutorialHelper::onUpdate() {
  if (!tutorialActive || !tTutorialInGame || !tTutorialInGame->activeInHierarchy() || !camera)
    return;
  tTutorialInGame->lookAt(camera->position());
}

}  // namespace tarsel
