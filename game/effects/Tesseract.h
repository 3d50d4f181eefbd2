#pragma once

#include <deque>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Countdown.h"

namespace engine {
class Node;
}

namespace tarsel {

// An ornament: copies of its first child (the model) spin one behind the
// other, each a little more transparent, the front copy leading and every
// 0.2 s its turn passing one place back down the chain, so the shape seems
// to trail through itself.
class Tesseract : public engine::Behaviour {
 public:
  struct TeseractFragment {
    engine::Node* teseractFragment = nullptr;
  };
  struct TeseractFragmentDrift {
    engine::Vec3 driftRotation;  // axis
    float driftSpeed = 0;        // degrees per second
  };

  // Authored values.
  float dimensionalDriftSpeedMax = 90;
  float dimensionalDriftSpeedMin = 30;
  float fragmentRandomActionIntervalMax = 2;
  float fragmentRandomActionIntervalMin = 0.1f;
  float timeDelayBetweenFragments = 0.2f;
  int teseractFragmentCount = 20;

  // State, in the order the rest of the game knows it.
  std::vector<TeseractFragment> teseractFragemntList;
  // One per fragment, front first.
  std::deque<TeseractFragmentDrift> teseractFragmentDriftList;
  // A one-shot that has run out stays due until its action is taken.
  engine::Countdown timeLeftForNextRandomFragmentAction;
  engine::Countdown timeLeftForDelayedFragmentAction;
  TeseractFragmentDrift targetTeseractFragmentDrift;

  // The opacity of copy i of `count` for a model of opacity `alpha`.
  static float FragmentAlpha(float alpha, int index, int count);

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void AdvanceDrifts(float dt);
  // A drift moved from the front one towards the target by `blend`; with a
  // new target first when `newTarget`.
  TeseractFragmentDrift NewDrift(bool newTarget, float blend);
  float RandomInterval() const;
  void TrimDrifts();
};

}  // namespace tarsel
