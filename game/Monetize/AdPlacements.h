#pragma once

namespace tarsel {

class AdController;
class PlayerController;

// Where the game shows ads, with the rules for who sees them: players in
// the tutorial see no interstitial and no banner; players who bought
// something get no level-start banner and no interstitial after a failure,
// but still the one after a success (every third time).
class AdPlacements {
 public:
  AdPlacements(AdController& ads, PlayerController& profile) : ads_(ads), profile_(profile) {}

  // A level's enter animation has finished: prepare the interstitial, show the banner.
  void OnLevelEnterFinished();
  void OnLevelFailed();
  void OnLevelSuccessDialogOpened();
  // Always: the banner goes with the level scene.
  void OnLevelSceneDestroyed();
  // "BtnWatchVideo" of the no-life dialog, and the developer panel.
  void OnWatchVideo();

 private:
  bool InTutorial();
  AdController& ads_;
  PlayerController& profile_;
};

}  // namespace tarsel
