#pragma once

#include <cstdint>
#include <string_view>

namespace tarsel {

class PlayerInventory;

// What a dialog asks of the screen that owns it (the game HUD, the menu):
// open another dialog, close itself through the owner's dialog stack, or
// refresh what the owner shows.
class ChildMenuListener {
 public:
  virtual ~ChildMenuListener() = default;

  virtual void OnClickNoLife() = 0;
  virtual void OnClickMarket() = 0;
  // Closes the dialog on top and brings back the one under it.
  virtual void OnClickMenuClose() = 0;
  virtual void UpdateUiWithInventory(const PlayerInventory& /*inventory*/) {}
  virtual void RefreshLifeStatusChecker() {}
  virtual void OnGainLife() {}
  virtual void OnShowMessageDialog(std::string_view title, std::string_view message,
                                   std::string_view positive) = 0;
  virtual void OnShowMessageDialog(int32_t dialogId, std::string_view title,
                                   std::string_view message, std::string_view positive) = 0;
  // The success dialog has finished counting.
  virtual void OnLevelFinished() {}
  // Leaves the screen for the menu scene.
  virtual void LoadMenuScene() = 0;
};

}  // namespace tarsel
