#pragma once

#include <string>
#include <vector>

#include "engine/time/Countdown.h"

namespace tarsel {

class SpeechBubbleController;

// Makes a bubble say one of its texts now and then: after a wait drawn
// uniformly between the two intervals, with a chance in percent of speaking.
// Its owner calls onUpdate every frame. Draws use the kit's shared random
// numbers, so a seeded run talks the same way every time.
class RandomSpeechHelper {
 public:
  RandomSpeechHelper(SpeechBubbleController* speechBubbleController,
                     std::vector<std::string> quoteArray, float speechChance);

  // Seconds; the next wait is drawn from [min, max].
  void setInterval(float min, float max);
  // Stays off without a bubble or without texts.
  void setActive(bool flag);
  void onUpdate(float deltaTime);

  SpeechBubbleController* speechBubbleController = nullptr;
  std::vector<std::string> quoteArray;
  float intervalMin = 1;
  float intervalMax = 10;
  // Seconds until the next draw.
  engine::Countdown timeLeftForNextSpeech;
  // Percent, 0..100.
  float speechChance = 0;
  bool isActive = false;

 private:
  bool canTalk() const { return speechBubbleController && !quoteArray.empty(); }
};

}  // namespace tarsel
