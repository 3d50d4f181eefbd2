/*
 * Turns level events into AdController calls, asking the profile afresh each time, so finishing
 * the tutorial or buying something counts from the next event.
 */
#include "game/Monetize/AdPlacements.h"

#include "game/Monetize/AdController.h"
#include "game/profile/PlayerController.h"

namespace tarsel {

bool AdPlacements::InTutorial() {
  return !profile_.IsTutorialFinished();
}

void AdPlacements::OnLevelEnterFinished() {
  if (InTutorial() || profile_.IsPlayerPurchased()) return;
  // Requests nothing unless the next ShowInterstitial() is due, so calling it at each level start
  // does not fetch ads early.
  ads_.LoadInterstitial();
  ads_.ShowBanner();
}

void AdPlacements::OnLevelFailed() {
  if (InTutorial() || profile_.IsPlayerPurchased()) return;
  ads_.ShowInterstitial();
}

void AdPlacements::OnLevelSuccessDialogOpened() {
  if (InTutorial()) return;
  ads_.ShowInterstitial();
}

void AdPlacements::OnLevelSceneDestroyed() {
  ads_.OnDestroy();
}

void AdPlacements::OnWatchVideo() {
  ads_.ShowRewarded();
}

}  // namespace tarsel
