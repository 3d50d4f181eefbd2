#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/input/Event.h"
#include "engine/input/Finger.h"
#include "engine/input/ListenerHandle.h"
#include "engine/math/Vec2.h"

namespace engine {

struct TouchSettings {
  // A tap is a finger lifted at most this many unscaled seconds after it went
  // down ...
  float tapMaxSeconds = 0.3f;
  // ... that never strayed farther than this many pixels from where it went
  // down (about 3 % of a 1080-pixel-wide phone screen).
  float tapMaxTravelPixels = 30;
};

// Turns the platform's pointer events into fingers, once per frame. The app
// queues raw events as they arrive and calls deliver() in the input stage of
// the frame; listeners are then called in this order:
//   finger down (each finger that went down, in event order),
//   finger up (each finger lifted or cancelled),
//   tap (each lifted finger that counts as a tap),
//   gesture (once, with every finger of the frame, including those lifted in
//   it; called in every frame that has a finger or in which the wheel turned).
// Nothing here reads a clock: time only passes through deliver's argument.
class TouchInput {
 public:
  // The pointer id to use for the mouse, which acts as one finger while its
  // button is held.
  static constexpr int kMouseIndex = -1;

  using FingerHandler = std::function<void(const Finger&)>;
  using GestureHandler = std::function<void(const FingerList&)>;
  // Answers whether a screen point (pixels) lies over the user interface.
  using GuiQuery = std::function<bool(Vec2)>;

  explicit TouchInput(TouchSettings settings = {});

  const TouchSettings& settings() const { return settings_; }
  void setSettings(const TouchSettings& settings) { settings_ = settings; }
  void setGuiQuery(GuiQuery query) { guiQuery_ = std::move(query); }

  // Raw events (pixels, bottom-left origin), kept until the next deliver().
  // A second down for a finger that is already down counts as a move; moves
  // and ups of unknown fingers and non-finite positions are dropped.
  void pointerDown(int index, Vec2 pixels);
  void pointerMove(int index, Vec2 pixels);
  void pointerUp(int index, Vec2 pixels);
  // The finger is gone without being lifted (the system took the touch): it
  // gets a finger-up call but never counts as a tap.
  void pointerCancel(int index);
  // Cancels every finger, e.g. when the window loses focus.
  void cancelAll();
  // Wheel notches; positive turns away from the user (zoom in).
  void wheel(float notches);

  // Runs the frame's events; see the class comment. Calls from inside a
  // listener are ignored.
  void deliver(float unscaledDeltaTime);

  // The fingers of the last delivered frame, in the order they went down.
  const FingerList& fingers() const { return list_; }
  // Wheel notches of the last delivered frame.
  float wheelDelta() const { return wheelDelta_; }

  ListenerHandle onFingerDown(FingerHandler handler) { return fingerDown_.add(std::move(handler)); }
  ListenerHandle onFingerUp(FingerHandler handler) { return fingerUp_.add(std::move(handler)); }
  ListenerHandle onTap(FingerHandler handler) { return tap_.add(std::move(handler)); }
  ListenerHandle onGesture(GestureHandler handler) { return gesture_.add(std::move(handler)); }

 private:
  enum class Kind { Down, Move, Up, Cancel, CancelAll, Wheel };
  struct RawEvent {
    Kind kind;
    int index;
    Vec2 pixels;
    float wheel;
  };

  void queuePointer(Kind kind, int index, Vec2 pixels);
  Finger* findHeld(int index);
  void moveTo(Finger& finger, Vec2 pixels);
  void release(Finger& finger, bool cancelled, std::vector<Finger*>& lifted);
  bool overGui(Vec2 pixels) const { return guiQuery_ && guiQuery_(pixels); }

  TouchSettings settings_;
  GuiQuery guiQuery_;
  std::vector<RawEvent> queue_;
  std::vector<std::unique_ptr<Finger>> fingers_;
  FingerList list_;
  float wheelDelta_ = 0;
  bool delivering_ = false;

  Event<const Finger&> fingerDown_;
  Event<const Finger&> fingerUp_;
  Event<const Finger&> tap_;
  Event<const FingerList&> gesture_;
};

}  // namespace engine
