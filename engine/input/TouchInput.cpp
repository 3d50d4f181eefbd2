/*
 * Pointer events are queued as they arrive and have no effect until deliver() replays them, once
 * per frame, onto the Finger objects. Each Finger is heap-allocated and owned by fingers_, so the
 * raw pointers in list_ and in deliver's local vectors stay valid while that vector grows. A
 * lifted finger is only marked as released and stays through its last frame, so listeners can
 * still read it; the next deliver() removes it. All state is brought up to date before the first
 * listener runs.
 */
#include "engine/input/TouchInput.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

TouchInput::TouchInput(TouchSettings settings) : settings_(settings) {}

void TouchInput::queuePointer(Kind kind, int index, Vec2 pixels) {
  // A NaN position would make the distance in moveTo NaN, which fails the comparison there and so
  // would never count as travel.
  if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y)) {
    Log::warning("TouchInput: dropped a pointer event of finger " + std::to_string(index) +
                 " with a position that is not a number");
    return;
  }
  queue_.push_back({kind, index, pixels, 0});
}

void TouchInput::pointerDown(int index, Vec2 pixels) {
  queuePointer(Kind::Down, index, pixels);
}

void TouchInput::pointerMove(int index, Vec2 pixels) {
  queuePointer(Kind::Move, index, pixels);
}

void TouchInput::pointerUp(int index, Vec2 pixels) {
  queuePointer(Kind::Up, index, pixels);
}

void TouchInput::pointerCancel(int index) {
  queue_.push_back({Kind::Cancel, index, {}, 0});
}

void TouchInput::cancelAll() {
  queue_.push_back({Kind::CancelAll, 0, {}, 0});
}

void TouchInput::wheel(float notches) {
  if (!std::isfinite(notches)) return;
  queue_.push_back({Kind::Wheel, 0, {}, notches});
}

Finger* TouchInput::findHeld(int index) {
  // A finger released earlier in the same batch is still in fingers_, so it has to be skipped. A
  // down, up, down sequence of one index within a frame thus yields two Finger objects.
  for (auto& f : fingers_) {
    if (f->index == index && !f->released) return f.get();
  }
  return nullptr;
}

void TouchInput::moveTo(Finger& finger, Vec2 pixels) {
  finger.screenPosition = pixels;
  // travel keeps the farthest distance from the start, not the current one: a finger that goes 40
  // pixels out and comes back still has a travel of 40, over the default limit of 30, and is no
  // tap.
  float d = Vec2::distance(pixels, finger.startScreenPosition);
  if (d > finger.travel) finger.travel = d;
}

void TouchInput::release(Finger& finger, bool cancelled, std::vector<Finger*>& lifted) {
  finger.released = true;
  // The age was advanced by the whole frame's time before the events were replayed, so the tap
  // duration is only as fine as the frame rate.
  finger.tapped = !cancelled && finger.age <= settings_.tapMaxSeconds &&
                  finger.travel <= settings_.tapMaxTravelPixels;
  lifted.push_back(&finger);
}

void TouchInput::deliver(float unscaledDeltaTime) {
  if (delivering_) {
    Log::warning("TouchInput: deliver called from inside an input listener; ignored");
    return;
  }
  // Negative, NaN and infinite times count as 0, so a finger's age never runs backwards or becomes
  // NaN.
  float dt = std::isfinite(unscaledDeltaTime) && unscaledDeltaTime > 0 ? unscaledDeltaTime : 0;

  // These fingers were lifted in the previous frame and have had their calls. Pointers to them in
  // the old list_ dangle from here until it is rebuilt below.
  std::erase_if(fingers_, [](const auto& f) { return f->released; });
  for (auto& f : fingers_) {
    f->lastScreenPosition = f->screenPosition;
    f->age += dt;
    f->pressed = false;
  }
  wheelDelta_ = 0;

  // Listeners may queue events; those wait for the next frame.
  std::vector<RawEvent> events;
  events.swap(queue_);
  std::vector<Finger*> pressed;
  std::vector<Finger*> lifted;
  for (const RawEvent& e : events) {
    // Wheel and CancelAll events carry a filler index of 0, which may also be a real finger, so
    // they must not look one up.
    Finger* held = e.kind == Kind::Wheel || e.kind == Kind::CancelAll ? nullptr : findHeld(e.index);
    switch (e.kind) {
      case Kind::Down:
        if (held) {
          moveTo(*held, e.pixels);
          break;
        }
        fingers_.push_back(std::make_unique<Finger>());
        held = fingers_.back().get();
        held->index = e.index;
        held->screenPosition = held->lastScreenPosition = held->startScreenPosition = e.pixels;
        // This answer is fixed when the finger goes down, while isOverGui is asked again each
        // frame for the finger's latest position.
        held->startedOverGui = overGui(e.pixels);
        held->pressed = true;
        pressed.push_back(held);
        break;
      case Kind::Move:
        if (held) moveTo(*held, e.pixels);
        break;
      case Kind::Up:
        if (held) {
          moveTo(*held, e.pixels);
          release(*held, false, lifted);
        }
        break;
      case Kind::Cancel:
        if (held) release(*held, true, lifted);
        break;
      case Kind::CancelAll:
        // Replay is in event order, so this also cancels fingers that went down earlier in the
        // same batch, but not those that follow it.
        for (auto& f : fingers_) {
          if (!f->released) release(*f, true, lifted);
        }
        break;
      case Kind::Wheel:
        wheelDelta_ += e.wheel;
        break;
    }
  }

  // Rebuilt before any listener runs, so fingers() already describes this frame inside every
  // callback, lifted fingers included.
  list_.clear();
  for (auto& f : fingers_) {
    f->isOverGui = overGui(f->screenPosition);
    list_.push_back(f.get());
  }

  delivering_ = true;
  // The destructor clears the flag even when a listener throws; otherwise every later deliver()
  // would be refused.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{delivering_};
  for (Finger* f : pressed)
    fingerDown_.invoke(*f);
  for (Finger* f : lifted)
    fingerUp_.invoke(*f);
  for (Finger* f : lifted) {
    if (f->tapped) tap_.invoke(*f);
  }
  if (!list_.empty() || wheelDelta_ != 0) gesture_.invoke(list_);
}

}  // namespace engine
