#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/Scripts/GameController/FrameListener.h"
#include "game/profile/PlayerLife.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace tarsel {

class PlayerController;

// Turns the stored life record into the current life count: credits the
// lives the elapsed time has earned (one per 30 minutes, up to 5) and writes
// the count and the time to the next life into "TxtLifeCount" and
// "TxtNextLife". Runs every physics step; holds the record between steps
// and reads the file only at its first step, after a reset to full lives or
// after ReloadPlayerLife().
class LifeStatusChecker : public FrameListener {
 public:
  static constexpr std::string_view TIME_FORMAT_HOUR_MIN_SEC = "HH:mm:ss";
  static constexpr std::string_view TIME_FORMAT_MIN_SEC = "mm:ss";
  static constexpr std::string_view TIME_FORMAT_SEC = "mm:ss";
  static constexpr std::string_view TEXT_FULL = "Full";

  // Milliseconds since the Unix epoch (UTC).
  using Clock = std::function<int64_t()>;

  // Finds and clears the two text boxes under `transform` (either may be
  // missing). An empty clock is the system clock.
  LifeStatusChecker(engine::Node* transform, PlayerController& playerController, Clock clock = {});

  void onFixedUpdate() override;

  void SetLifeCount();
  // The countdown text for `diff` milliseconds left, into the countdown box.
  void PrettyPrintTimeLeft(int64_t diff);
  // Whoever writes the life record outside this checker calls this before
  // the checker's next step, or the checker writes its stale copy back.
  void ReloadPlayerLife();
  void setActive(bool active) { isActive = active; }
  bool IsActive() const { return isActive; }

  // "HH:mm:ss", "mm:ss" or "" for a clock time `diff` ms after the epoch.
  static std::string_view ChooseTimeFormat(int64_t diff);
  // What PrettyPrintTimeLeft writes: "29:59", "00:45", "01:05:00", or
  // "Full" under one second. Hours are hours of the day: whole days drop.
  static std::string FormatTimeLeft(int64_t diff);

  const std::string& TempTimeFormat() const { return tempTimeFormat; }

 private:
  std::optional<PlayerLife> playerLife;
  engine::Text* txtLifeCount = nullptr;
  engine::Text* txtNextLife = nullptr;
  PlayerController* playerController;
  std::string tempTimeFormat;
  bool isActive = true;
  Clock clock_;
};

}  // namespace tarsel
