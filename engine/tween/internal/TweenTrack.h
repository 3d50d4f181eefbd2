#pragma once

namespace engine {

// What a tween changes (internal to engine/tween). The tween decides the
// eased fraction; the track turns it into a value and writes it.
class TweenTrack {
 public:
  virtual ~TweenTrack() = default;
  // Reads the start value when the tween starts (after its delay). False
  // when the target is gone, which ends the tween silently.
  virtual bool begin() = 0;
  // Writes the value at eased fraction t: 0 is the start value and 1 the end
  // value, each exactly; overshooting curves pass values outside [0, 1].
  virtual bool apply(float t) = 0;
  // "to" is an offset from the start value rather than the end value.
  virtual void setRelative(bool /*relative*/) {}
  // Reading or writing runs code given from outside (a setter), which may
  // do anything, even end the tween's manager.
  virtual bool runsOutsideCode() const { return true; }
};

}  // namespace engine
