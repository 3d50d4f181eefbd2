#pragma once

#include <string>

namespace tarsel {

// What a touch-routed widget reports: its id (and the id in decimal as
// `name`) and the action that happened last. One record per widget, reused
// for every report.
class UiTouchEvent {
 public:
  static constexpr int DOWN = 0;
  static constexpr int UP = 1;
  static constexpr int ENTER = 2;
  static constexpr int EXIT = 3;

  explicit UiTouchEvent(int uiItem) : name(std::to_string(uiItem)), id(uiItem) {}

  // Each sets `action` and returns this record.
  UiTouchEvent& getActionDown() { return set(DOWN); }
  UiTouchEvent& getActionUp() { return set(UP); }
  UiTouchEvent& getActionEnter() { return set(ENTER); }
  UiTouchEvent& getActionExit() { return set(EXIT); }

  std::string name;
  int id = 0;
  int action = DOWN;

 private:
  UiTouchEvent& set(int a) {
    action = a;
    return *this;
  }
};

// Receives the reports of the widgets it listens to; tells them apart by id.
class UiTouchEventListener {
 public:
  virtual ~UiTouchEventListener() = default;
  virtual void onButtonEvent(UiTouchEvent& touchEvent) = 0;
};

}  // namespace tarsel
