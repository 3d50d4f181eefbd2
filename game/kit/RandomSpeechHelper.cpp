#include "game/kit/RandomSpeechHelper.h"

#include <algorithm>
#include <utility>

#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/SpeechBubbleController.h"

namespace tarsel {

RandomSpeechHelper::RandomSpeechHelper(SpeechBubbleController* bubble,
                                       std::vector<std::string> quotes, float chance)
    : speechBubbleController(bubble), quoteArray(std::move(quotes)), speechChance(chance) {
  timeLeftForNextSpeech.start(intervalMin);
  isActive = canTalk();
}

void RandomSpeechHelper::setInterval(float min, float max) {
  // A reversed pair is read as the same range rather than a negative wait.
  intervalMin = std::min(min, max);
  intervalMax = std::max(min, max);
}

void RandomSpeechHelper::setActive(bool flag) {
  isActive = flag && canTalk();
}

void RandomSpeechHelper::onUpdate(float deltaTime) {
  if (!isActive || !canTalk()) return;
  if (!timeLeftForNextSpeech.tick(deltaTime)) return;
  // The overshoot is kept so the waits do not stretch with the frame rate.
  timeLeftForNextSpeech.startNext(VantorUtils::getRandomFloatBetween(intervalMin, intervalMax));
  if (VantorUtils::getRandomFloat(100) < speechChance) {
    const int pick = VantorUtils::getRandomInt(static_cast<int>(quoteArray.size()));
    speechBubbleController->showSpeech(quoteArray[static_cast<size_t>(pick)]);
  }
}

}  // namespace tarsel
