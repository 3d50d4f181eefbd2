/*
 * Ties a dialog to the touch button found beneath it on awake: an event from that button hides the
 * dialog, then passes the stored id to the listener if one is set.
 */
#include "game/kit/InfoDialog.h"

#include <string>

#include "engine/scene/Node.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/InfoDialogListener.h"
#include "game/kit/UiTouchHelper.h"

namespace tarsel {

void InfoDialog::onAwake() {
  uthButton = node()->getComponentInChildren<UiTouchHelper>(true);
  if (uthButton) {
    uthButton->setListener(this);
    return;
  }
  VantorUtils::LogError("Your info dialog with name <" + node()->name() +
                        "> is missing UiTouchHelper...");
}

void InfoDialog::setListener(int32_t id, InfoDialogListener* listener) {
  dialogId = id;
  infoDialogListener = listener;
}

void InfoDialog::onButtonEvent(UiTouchEvent& touchEvent) {
  // Events with another id are ignored, and without a button no event closes the dialog.
  if (!uthButton || touchEvent.id != uthButton->id) return;
  hide();
  if (infoDialogListener) infoDialogListener->onDialogClosed(dialogId);
}

}  // namespace tarsel
