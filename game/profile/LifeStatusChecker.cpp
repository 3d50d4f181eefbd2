/*
 * Runs the refill clock for lives and its display. An active step takes the held life record, or
 * fetches one from PlayerController when none is held, shows the count and compares the countdown
 * start plus one period with the clock. If that moment lies ahead it becomes the countdown text;
 * if it has come, lives are credited and the record is saved through PlayerController. Reaching
 * the maximum resets the stored record and drops the held copy, so the next step reads it afresh.
 */
#include "game/profile/LifeStatusChecker.h"

#include <chrono>
#include <cstdio>
#include <limits>
#include <utility>

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/XConst.h"
#include "game/profile/PlayerController.h"

namespace tarsel {
namespace {

constexpr int64_t kPeriod = XConst::LIFE_REWARD_DURATION;
constexpr int64_t kDayMillis = 86'400'000;

int64_t systemMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A damaged record may hold any 64-bit value; saturate instead of wrapping.
int64_t saturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // Overflow needs two operands of the same sign, so the sign of b alone tells which end was
  // passed.
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t saturatingMul(int64_t a, int64_t b) {
  int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) == (b < 0) ? std::numeric_limits<int64_t>::max()
                            : std::numeric_limits<int64_t>::min();
}

struct ClockTime {
  int hour, minute, second;
};

// The time of day `diff` ms after the epoch; before it the clock runs back
// from midnight, as a date-time would.
ClockTime clockTime(int64_t diff) {
  int64_t ofDay = diff % kDayMillis;
  // The remainder takes the sign of diff: -1 ms leaves -1, which becomes 86,399,999 and reads
  // 23:59:59.
  if (ofDay < 0) ofDay += kDayMillis;
  const int64_t seconds = ofDay / 1000;
  return {static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
          static_cast<int>(seconds % 60)};
}

engine::Text* findText(engine::Node* parent, std::string_view name) {
  engine::Node* node = VantorUtils::findChildByName(parent, name);
  return node ? node->getComponent<engine::Text>() : nullptr;
}

}  // namespace

LifeStatusChecker::LifeStatusChecker(engine::Node* transform, PlayerController& profile,
                                     Clock clock)
    : playerController(&profile), clock_(clock ? std::move(clock) : Clock(systemMillis)) {
  playerLife = playerController->GetPlayerLife();
  txtLifeCount = findText(transform, XConst::GO_TXT_LIFE_COUNT);
  txtNextLife = findText(transform, XConst::GO_TXT_NEXT_LIFE);
  if (txtLifeCount) txtLifeCount->text.clear();
  if (txtNextLife) txtNextLife->text.clear();
}

void LifeStatusChecker::onFixedUpdate() {
  if (!isActive) return;
  if (!playerLife) playerLife = playerController->GetPlayerLife();
  // Written before the credit below, so a life gained in this step shows up in the next one.
  SetLifeCount();
  PlayerLife& life = *playerLife;
  if (life.remainingLife >= XConst::MAX_LIFE_COUNT) {
    if (txtNextLife) txtNextLife->text = TEXT_FULL;
    return;
  }
  const int64_t now = clock_();
  // Milliseconds until the next life. Saturation can give the smallest int64, which has no
  // positive counterpart, so the division below handles it without negating.
  const int64_t diff = saturatingAdd(saturatingAdd(life.lastLifeConsumptionDate, kPeriod), -now);
  if (diff >= 1) {
    PrettyPrintTimeLeft(diff);
    return;
  }
  // One life less than the whole periods once two or more have passed; the
  // next steps bring the rest, since the start advances by whole periods.
  int64_t gained = diff == std::numeric_limits<int64_t>::min()
                       ? std::numeric_limits<int64_t>::max() / kPeriod
                       : -diff / kPeriod;
  // A life is due as soon as diff reaches 0, before a second period has run. With 30-minute
  // periods and 65 minutes gone, diff is -35 minutes and gained is 1; the start moves on by 30,
  // diff becomes -5, the division gives 0 and this line makes it 1; after that 25 minutes remain.
  if (gained == 0) gained = 1;
  if (saturatingAdd(life.remainingLife, gained) >= XConst::MAX_LIFE_COUNT) {
    playerController->ResetPlayerLife();
    playerLife.reset();
    return;
  }
  life.remainingLife += gained;
  // Moving the start by whole periods, not to the current time, keeps the minutes already run
  // toward the next life.
  life.lastLifeConsumptionDate =
      saturatingAdd(life.lastLifeConsumptionDate, saturatingMul(gained, kPeriod));
  playerController->UpdatePlayerLife(life);
}

void LifeStatusChecker::SetLifeCount() {
  if (txtLifeCount && playerLife) txtLifeCount->text = std::to_string(playerLife->remainingLife);
}

std::string_view LifeStatusChecker::ChooseTimeFormat(int64_t diff) {
  const ClockTime t = clockTime(diff);
  if (t.hour > 0) return TIME_FORMAT_HOUR_MIN_SEC;
  if (t.minute > 0) return TIME_FORMAT_MIN_SEC;
  if (t.second > 0) return TIME_FORMAT_SEC;
  return {};
}

std::string LifeStatusChecker::FormatTimeLeft(int64_t diff) {
  const std::string_view format = ChooseTimeFormat(diff);
  // With 999 ms left, hour, minute and second are all 0, so there is no format and the text is
  // "Full".
  if (format.empty()) return std::string(TEXT_FULL);
  const ClockTime t = clockTime(diff);
  char text[16];
  if (format == TIME_FORMAT_HOUR_MIN_SEC) {
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  } else {
    std::snprintf(text, sizeof text, "%02d:%02d", t.minute, t.second);
  }
  return text;
}

void LifeStatusChecker::PrettyPrintTimeLeft(int64_t diff) {
  if (!txtNextLife) return;
  tempTimeFormat = ChooseTimeFormat(diff);
  txtNextLife->text = FormatTimeLeft(diff);
}

void LifeStatusChecker::ReloadPlayerLife() {
  playerLife.reset();
}

}  // namespace tarsel
