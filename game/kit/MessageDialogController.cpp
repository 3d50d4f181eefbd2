#include "game/kit/MessageDialogController.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Utils/AnimHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/MessageDialogListener.h"
#include "game/kit/UiExtensions.h"

namespace tarsel {
namespace {

// The held string is updated even without a text box, because onShow decides from it whether the
// negative button appears.
void write(engine::Text* box, std::string& held, std::string_view text) {
  held = std::string(text);
  if (box) box->text = held;
}

}  // namespace

MessageDialogController* MessageDialogController::Get(engine::Node* canvas, std::string_view path) {
  if (!canvas) return nullptr;
  // One per scene: the dialog made earlier lives under the canvas.
  if (auto* existing = canvas->getComponentInChildren<MessageDialogController>(true))
    return existing;
  auto* resources = canvas->scene().service<engine::Resources>();
  if (!resources) {
    engine::Log::error("MessageDialogController: the scene has no resources to make " +
                       std::string(path));
    return nullptr;
  }
  engine::Node* root = resources->instantiate(path, *canvas);
  if (!root) return nullptr;
  return root->addComponent<MessageDialogController>();
}

void MessageDialogController::onAwake() {
  engine::Node* root = node();
  txTite = UiExtensions::FindTextBox(root, "TxtTitle");
  txMessage = UiExtensions::FindTextBox(root, "TxtMessage");
  uthNegative = VantorUtils::findChildByName(root, "BtnNegative");
  txNegative = UiExtensions::FindTextBox(root, "TxtNegative");
  uthPositive = VantorUtils::findChildByName(root, "BtnPositive");
  txPositive = UiExtensions::FindTextBox(root, "TxtPositive");
  canvasGroup = root->getComponent<engine::OpacityGroup>();
  if (!canvasGroup) canvasGroup = root->addComponent<engine::OpacityGroup>();
  write(txTite, title_, "");
  write(txNegative, negative_, "");
  if (txMessage) message_ = txMessage->text;
  if (txPositive) positive_ = txPositive->text;
  // Missing buttons are allowed: the template may leave any of them out.
  for (auto [name, positive] : {std::pair{"BtnClose", false}, std::pair{"BtnNegative", false},
                                std::pair{"BtnPositive", true}}) {
    if (engine::Button* button = UiExtensions::FindButton(root, name))
      UiExtensions::SetOnClickListener(button,
                                       [this, isPositive = positive] { Report(isPositive); });
  }
}

MessageDialogController& MessageDialogController::setTitle(std::string_view text) {
  write(txTite, title_, text);
  return *this;
}

MessageDialogController& MessageDialogController::setMessage(std::string_view text) {
  write(txMessage, message_, text);
  return *this;
}

MessageDialogController& MessageDialogController::setPositive(std::string_view text) {
  write(txPositive, positive_, text);
  return *this;
}

MessageDialogController& MessageDialogController::setNegative(std::string_view text) {
  write(txNegative, negative_, text);
  // Set for an empty text too, but onShow still hides the button then, since it tests the text
  // itself.
  negativeSet_ = true;
  return *this;
}

MessageDialogController& MessageDialogController::setListener(MessageDialogListener* listener,
                                                              int32_t id) {
  messageDialogListener = listener;
  dialogId = id;
  return *this;
}

bool MessageDialogController::isNegativeShown() const {
  return uthNegative && uthNegative->activeSelf();
}

void MessageDialogController::onShow() {
  ++hides_;  // a fade-out still running belongs to the message before
  if (!negativeSet_) write(txNegative, negative_, "");
  AnimHelper::FadeIn(canvasGroup);
  // Visibility is settled here, so setNegative on a dialog already showing changes the label but
  // not whether the button is seen.
  if (uthNegative) uthNegative->setActive(!negative_.empty());
}

void MessageDialogController::onHide() {
  const int hide = ++hides_;
  negativeSet_ = false;
  AnimHelper::FadeOut(canvasGroup, [this, hide, alive = alive_.token()] {
    if (alive.expired() || hide != hides_) return;
    messageDialogListener = nullptr;
    write(txNegative, negative_, "");
    dialogId = NO_DIALOG_ID;
  });
}

void MessageDialogController::onClickNegative() {
  Report(false);
}

void MessageDialogController::onClickPositive() {
  Report(true);
}

void MessageDialogController::Report(bool positive) {
  if (MessageDialogListener* listener = messageDialogListener) {
    // Copied before the call because the listener may call setListener from inside it. Going from
    // id 3 to 4 keeps the dialog open; setting 3 again does not. Without a listener the dialog
    // simply hides.
    const int32_t id = dialogId;
    if (positive) {
      listener->onDialogPositive(id);
    } else {
      listener->onDialogNegative(id);
    }
    // The listener reused the dialog for a new message: it stays open.
    if (dialogId != id) return;
  }
  hide();
}

}  // namespace tarsel
