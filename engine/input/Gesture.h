#pragma once

#include "engine/input/Finger.h"
#include "engine/math/Vec2.h"

namespace engine {

// Measures over a list of fingers (usually a FingerFilter's result), for one
// frame. Pixels throughout; an empty list gives zero movement and ratio 1.

// Mean position of the fingers now, and at the end of the previous frame.
Vec2 screenCenter(const FingerList& fingers);
Vec2 lastScreenCenter(const FingerList& fingers);

// Mean movement of the fingers this frame.
Vec2 screenDelta(const FingerList& fingers);

// Mean distance of the fingers from their centre, now and a frame ago.
float screenSpread(const FingerList& fingers);
float lastScreenSpread(const FingerList& fingers);

// Spread a frame ago divided by the spread now: below 1 while the fingers move
// apart, above 1 while they pinch together, exactly 1 with fewer than two
// fingers. Multiplying a camera distance by it zooms with the fingers.
float pinchRatio(const FingerList& fingers);

// The same kind of ratio for the mouse wheel: exp(-notches × sensitivity), so
// turning away from the user (positive notches) zooms in, and a notch one way
// then one the other multiplies back to 1.
float wheelRatio(float notches, float sensitivity);

// Both at once: the fingers' pinch times the wheel's ratio.
float pinchRatio(const FingerList& fingers, float wheelNotches, float wheelSensitivity);

// Mean turn of the fingers about their centre this frame, in degrees,
// positive counter-clockwise on screen (y up). 0 with fewer than two fingers.
float twistDegrees(const FingerList& fingers);

}  // namespace engine
