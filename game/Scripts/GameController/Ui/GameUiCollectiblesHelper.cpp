/*
 * Keeps the star slots and fruit counter of the game HUD in step with GameSharedData, which holds
 * the actual counts. The constructor looks up the widgets by name and registers the helper as a
 * scene service, which Of returns. AddStar and AddFruit take in new collectibles, OnStarCollected
 * and OnFruitCollected lower what is left, and the last fruit reports the level complete. Methods
 * reach the shared data through Shared, because the helper may outlive it. AnimateBonusStars sends
 * spare images to empty star slots, and Reset puts slots and images back.
 */
#include "game/Scripts/GameController/Ui/GameUiCollectiblesHelper.h"

#include <algorithm>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "game/Scripts/ExtensionMethods/TransformExtensions.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/TutorialHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/collectibles/PlantFruitController.h"
#include "game/kit/UiExtensions.h"
#include "game/kit/XConst.h"

namespace tarsel {
namespace {

engine::Node* find(engine::Node* parent, std::string_view name) {
  return TransformExtensions::FindChildByName(parent, name);
}

engine::TweenAnimation* firstTween(engine::Node* node) {
  return node ? node->getComponent<engine::TweenAnimation>() : nullptr;
}

}  // namespace

GameUiCollectiblesHelper::GameUiCollectiblesHelper(GameSharedData* shared, engine::Node* tGuiTop,
                                                   engine::Node* tGuiBottom,
                                                   engine::Node* mainCamera,
                                                   engine::Node* touchLayer)
    : sharedData(shared), tCollectibles(tGuiTop), tCollectionTouchLayer(touchLayer) {
  // The weak pointer tells Shared whether sharedData still exists; with no shared data it is empty
  // and counts as expired.
  sharedLifetime_ = shared ? shared->lifetime() : std::weak_ptr<void>();
  tStarParent = find(tGuiTop, "StarsParent");
  engine::Node* starHolder = find(tGuiTop, XConst::GO_STAR_PARENT);
  for (std::string_view base :
       {XConst::GO_STAR_BASE_1, XConst::GO_STAR_BASE_2, XConst::GO_STAR_BASE_3})
    starList.push_back(std::make_unique<GameUiStarController>(starHolder, base, XConst::GO_STAR));
  tFruitParent = find(tGuiTop, XConst::GO_FRUITS_PARENT);
  animFruitParent = firstTween(tFruitParent);
  imgFruitCount = find(tFruitParent, XConst::GO_FRUITS_IMG);
  animFruitCollection = firstTween(imgFruitCount);
  txFruitCount = find(tFruitParent, XConst::GO_FRUITS_TXT);
  txFruitCountMax = find(tFruitParent, XConst::GO_FRUITS_MAX_TXT);
  // Optional: without it the bonus count is only kept as text.
  txBonusMovesLeft = VantorUtils::findChildByName(tGuiTop, "TxtBonusMovesLeft");
  btnCollectFruits = find(tGuiBottom, "BtnCollectFruits");
  particleCollectionIndicator = find(mainCamera, "CollectionButtonIndicator");
  if (particleCollectionIndicator) particleCollectionIndicator->setActive(false);
  tBonusMoveStar1 = find(tGuiTop, "ImgBonusStar1");
  tBonusMoveStar2 = find(tGuiTop, "ImgBonusStar2");
  tBonusMoveStar3 = find(tGuiTop, "ImgBonusStar3");
  tBonusMoveStarStatic = find(tGuiTop, "ImgBonusStarStatic");
  tBonusMoveStarList = {tBonusMoveStar1, tBonusMoveStar2, tBonusMoveStar3};
  tFruitCollectionTarget = find(mainCamera, "FruitCollectionTarget");
  tStarCollectionTarget = find(mainCamera, "StarCollectionTarget");
  // Any anchor that exists will do to reach the scene; the first one found is used.
  for (engine::Node* anchor : {tGuiTop, tGuiBottom, mainCamera, touchLayer}) {
    if (anchor) {
      scene_ = &anchor->scene();
      break;
    }
  }
  if (scene_) scene_->setService<GameUiCollectiblesHelper>(this);
  ShowFruitCount();
}

GameUiCollectiblesHelper::~GameUiCollectiblesHelper() {
  // Unregisters only itself, so a helper registered later in the same scene stays in place.
  if (scene_ && scene_->service<GameUiCollectiblesHelper>() == this)
    scene_->setService<GameUiCollectiblesHelper>(nullptr);
}

GameUiCollectiblesHelper* GameUiCollectiblesHelper::Of(const engine::Scene& scene) {
  return scene.service<GameUiCollectiblesHelper>();
}

GameSharedData* GameUiCollectiblesHelper::Shared() const {
  return sharedLifetime_.expired() ? nullptr : sharedData;
}

void GameUiCollectiblesHelper::AddStar() {
  GameSharedData* shared = Shared();
  if (!shared) return;
  // A fourth star has no slot; levels hold at most three.
  if (shared->starsLeft >= 0 && static_cast<size_t>(shared->starsLeft) < starList.size()) {
    // With starsLeft at 1 the new star takes the second slot. The index is read before
    // shared->AddStar() is called below.
    GameUiStarController& slot = *starList[static_cast<size_t>(shared->starsLeft)];
    slot.Reset();
    slot.Activate();
  }
  shared->AddStar();
}

// The first slot that accepts the star ends the search, so one call lowers starsLeft by at most
// one; when no slot accepts, the count stays and the result is false.
bool GameUiCollectiblesHelper::OnStarCollected() {
  for (const auto& slot : starList) {
    if (!slot->TryStarCollection()) continue;
    if (GameSharedData* shared = Shared()) --shared->starsLeft;
    return true;
  }
  return false;
}

void GameUiCollectiblesHelper::AddFruit(int32_t fruitCount) {
  GameSharedData* shared = Shared();
  if (!shared) return;
  shared->fruitsTotal += fruitCount;
  shared->fruitsLeft += fruitCount;
  ShowFruitCount();
}

void GameUiCollectiblesHelper::OnFruitCollected() {
  GameSharedData* shared = Shared();
  if (!shared) return;
  --shared->fruitsLeft;
  if (shared->fruitsLeft <= 0) {
    // Clamped before OnLevelCompleted runs, so the controller does not find a negative count.
    shared->fruitsLeft = 0;
    if (shared->gameController) shared->gameController->OnLevelCompleted();
    Pop(tFruitParent, animFruitParent);
  } else {
    Pop(imgFruitCount, animFruitCollection);
  }
  ShowFruitCount();
}

// Shows fruit collected, not fruit left: a total of 5 with 2 left gives "3" and "/5". Without
// shared data both numbers are 0.
void GameUiCollectiblesHelper::ShowFruitCount() {
  const GameSharedData* shared = Shared();
  const int32_t total = shared ? shared->fruitsTotal : 0;
  const int32_t left = shared ? shared->fruitsLeft : 0;
  fruitCountMaxText = "/" + std::to_string(total);
  fruitCountText = std::to_string(total - left);
  UiExtensions::SetText(txFruitCountMax, fruitCountMaxText);
  UiExtensions::SetText(txFruitCount, fruitCountText);
}

void GameUiCollectiblesHelper::Pop(engine::Node* widget, engine::TweenAnimation* anim) {
  if (!widget) return;
  widget->setLocalScale(engine::Vec3::one() * POP_SCALE);
  if (anim) anim->restart();
}

void GameUiCollectiblesHelper::OnAutoCollectClicked() {
  // The controls go off before the shared data is checked, so they are disabled even when there is
  // nothing to collect.
  SetCollectionTouchLayerState(false);
  if (btnCollectFruits) btnCollectFruits->setActive(false);
  if (particleCollectionIndicator) particleCollectionIndicator->setActive(false);
  GameSharedData* shared = Shared();
  if (!shared) return;
  // Taken out first: a fruit that arrives at once may end the level, which
  // must find the list already empty.
  std::vector<PlantFruitController*> fruit;
  fruit.swap(shared->fruitControllers);
  // Each fruit starts one interval after the one before: the third, i = 2, waits the base delay
  // plus two intervals.
  for (size_t i = 0; i < fruit.size(); ++i)
    fruit[i]->CollectFruit(DELAY_FRUIT_COLLECTION +
                           INTERVAL_FRUIT_COLLECTION * static_cast<float>(i));
  if (shared->tutorialHelper && shared->GetLevelIndex() == XConst::TUTORIAL_LEVEL_ROTATING)
    shared->tutorialHelper->HideHand();
}

void GameUiCollectiblesHelper::ShowAutoCollect() {
  OnAutoCollectClicked();
}

void GameUiCollectiblesHelper::SetCollectionTouchLayerState(bool isActive) {
  if (tCollectionTouchLayer) tCollectionTouchLayer->setActive(isActive);
}

// Sends one bonus image to each empty star slot, as far as bonus moves and images allow, and calls
// onComplete when the last one lands. With nothing to animate, onComplete runs at once, so a
// caller waiting for it can go on.
void GameUiCollectiblesHelper::AnimateBonusStars(std::function<void()> onComplete) {
  // Holds onComplete by reference, so it is of use only until the move into shared_done below.
  auto done = [&onComplete] {
    if (onComplete) onComplete();
  };
  const GameSharedData* shared = Shared();
  const int32_t bonus = shared ? shared->bonusMovesLeft : 0;
  if (bonus <= 0) {
    done();
    return;
  }
  std::vector<GameUiStarController*> empty;
  for (const auto& slot : starList)
    if (!slot->IsStarShown() && slot->tStar) empty.push_back(slot.get());
  // Five bonus moves, three images and two empty slots give a count of 2.
  const size_t count =
      std::min({static_cast<size_t>(bonus), tBonusMoveStarList.size(), empty.size()});
  bonusMovesText = "+0";
  UiExtensions::SetText(txBonusMovesLeft, bonusMovesText);
  auto* tweens = scene_ ? scene_->service<engine::TweenManager>() : nullptr;
  if (count == 0 || !tweens) {
    done();
    return;
  }
  // The jump callbacks run after this function returns, so they share ownership of the callback;
  // only the last one calls it.
  auto shared_done = std::make_shared<std::function<void()>>(std::move(onComplete));
  for (size_t k = 0; k < count; ++k) {
    engine::Node* image = tBonusMoveStarList[k];
    const bool last = k + 1 == count;
    if (!image) {
      // A missing last image has no jump to wait for, so completion is reported straight from the
      // loop.
      if (last && *shared_done) (*shared_done)();
      continue;
    }
    const float delay = INTERVAL_BONUS_STAR * static_cast<float>(k);
    // The collect sound joins with the sound player.
    tweens
        ->jump(*image, empty[k]->tStar->position(), BONUS_STAR_JUMP_HEIGHT, 1,
               DURATION_BONUS_STAR_JUMP)
        .setDelay(delay)
        .onComplete([shared_done, last] {
          if (last && *shared_done) (*shared_done)();
        });
    tweens->scale(*image, engine::Vec3::one() * BONUS_STAR_SCALE, DURATION_BONUS_STAR_SCALE)
        .setDelay(DELAY_BONUS_STAR_SCALE)
        .setEase(engine::Ease::OutBack);
  }
}

void GameUiCollectiblesHelper::Reset() {
  for (const auto& slot : starList) {
    slot->Reset();
    slot->Activate();
  }
  // Undoes the jump and scaling of AnimateBonusStars, with the static star's position as the home
  // place for the images.
  for (engine::Node* image : tBonusMoveStarList) {
    if (!image) continue;
    image->setLocalScale(engine::Vec3::one());
    if (tBonusMoveStarStatic) image->setLocalPosition(tBonusMoveStarStatic->localPosition());
  }
}

}  // namespace tarsel
