#pragma once

#include <string_view>

#include "engine/math/Vec3.h"

namespace engine {
class Node;
}

namespace tarsel {

class MenuSharedData;

// The landing page's floating island: made under the camera only while the
// landing page is shown; it rises into view when the menu opens and sinks
// away (and is deleted) when the player goes on to the road map.
class MenuEnvironmentHelper {
 public:
  static constexpr engine::Vec3 LOCAL_POSITION{0, -15, 25};
  // Units and seconds of the two moves.
  static constexpr float RISE_HEIGHT = 5;
  static constexpr float RISE_DURATION = 6;
  static constexpr float SINK_DEPTH = 10;
  static constexpr float SINK_DURATION = 4;

  explicit MenuEnvironmentHelper(MenuSharedData* sharedData);

  void OnShowLanding();
  void OnShowRoadmap();
  // The sink has ended: the island goes.
  void OnComlete();

  MenuSharedData* sharedData = nullptr;
  engine::Node* tEnvironment = nullptr;

 private:
  int environmentId_ = 0;
  // The island while its node exists.
  engine::Node* Live() const;
};

}  // namespace tarsel
