#pragma once

#include <vector>

#include "engine/math/Vec2.h"

namespace engine {

// One finger touching the screen (the mouse counts as one while a button is
// held). Positions are pixels with the origin at the bottom-left corner, x to
// the right and y up. A finger is listed from the frame it goes down in up to
// and including the frame it is lifted in.
struct Finger {
  // The pointer id the platform gave it (TouchInput::kMouseIndex for the mouse).
  int index = 0;
  Vec2 screenPosition;
  // Where it was at the end of the previous frame (where it went down, in its first frame).
  Vec2 lastScreenPosition;
  Vec2 startScreenPosition;
  // Unscaled seconds since it went down.
  float age = 0;
  // The farthest it has been from where it went down, in pixels.
  float travel = 0;
  bool startedOverGui = false;
  bool isOverGui = false;
  // Went down in this frame.
  bool pressed = false;
  // Lifted (or cancelled) in this frame; it is gone after the frame.
  bool released = false;
  // Lifted in this frame quickly and close to where it went down.
  bool tapped = false;

  Vec2 screenDelta() const { return screenPosition - lastScreenPosition; }
  Vec2 swipeScreenDelta() const { return screenPosition - startScreenPosition; }
};

// Valid until the next TouchInput::deliver.
using FingerList = std::vector<const Finger*>;

}  // namespace engine
