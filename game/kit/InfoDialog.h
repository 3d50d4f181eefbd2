#pragma once

#include <cstdint>

#include "game/kit/BaseCanvasDialog.h"
#include "game/kit/UiTouchEvent.h"

namespace tarsel {

class InfoDialogListener;
class UiTouchHelper;

// A one-button notice: pressing its kit touch button closes it and tells the
// listener.
class InfoDialog : public BaseCanvasDialog, public UiTouchEventListener {
 public:
  void setListener(int32_t id, InfoDialogListener* listener);
  void onButtonEvent(UiTouchEvent& touchEvent) override;

  UiTouchHelper* uthButton = nullptr;
  InfoDialogListener* infoDialogListener = nullptr;
  int32_t dialogId = -1;

 protected:
  void onAwake() override;
};

}  // namespace tarsel
