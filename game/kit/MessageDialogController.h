#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/kit/BaseCanvasDialog.h"

#include "engine/core/Liveness.h"

namespace engine {
class Button;
class Node;
class OpacityGroup;
class Text;
}  // namespace engine

namespace tarsel {

class MessageDialogListener;

// The scene's one short-message dialog: title, message, a positive and an
// optional negative button. It reports the button to its listener with the
// dialog id the listener gave, so one listener can tell its messages apart.
class MessageDialogController : public BaseCanvasDialog {
 public:
  static constexpr std::string_view PREFAB_MESSAGE_DIALOG =
      "_TarselContent/XPrefabs/Ui/MessageDialog";
  static constexpr int32_t NO_DIALOG_ID = -1;

  // The message dialog under `canvas`, made from the template at `path` on
  // first use. Made by code, it starts hidden and has no sounds. nullptr
  // without a canvas or when the template cannot be made.
  static MessageDialogController* Get(engine::Node* canvas,
                                      std::string_view path = PREFAB_MESSAGE_DIALOG);

  // Each returns the dialog so calls chain.
  MessageDialogController& setTitle(std::string_view text);
  MessageDialogController& setMessage(std::string_view text);
  MessageDialogController& setPositive(std::string_view text);
  MessageDialogController& setNegative(std::string_view text);
  MessageDialogController& setListener(MessageDialogListener* listener, int32_t dialogId);

  void onClickNegative();
  void onClickPositive();

  const std::string& title() const { return title_; }
  const std::string& message() const { return message_; }
  const std::string& positiveText() const { return positive_; }
  const std::string& negativeText() const { return negative_; }
  bool isNegativeShown() const;

  engine::Text* txTite = nullptr;
  engine::Text* txMessage = nullptr;
  engine::Node* uthNegative = nullptr;
  engine::Text* txNegative = nullptr;
  engine::Node* uthPositive = nullptr;
  engine::Text* txPositive = nullptr;
  int32_t dialogId = NO_DIALOG_ID;
  MessageDialogListener* messageDialogListener = nullptr;
  engine::OpacityGroup* canvasGroup = nullptr;

 protected:
  void onAwake() override;
  void onShow() override;
  void onHide() override;

 private:
  void Report(bool positive);

  // What the texts hold, also when the template lacks the text boxes.
  std::string title_;
  std::string message_;
  std::string positive_;
  std::string negative_;
  // Whether setNegative ran since the last hide; a message shown without it
  // has no negative button, even while the last fade-out still runs.
  bool negativeSet_ = false;
  // Bumped by every hide so an older fade's end does not clean up a newer message.
  int hides_ = 0;
  engine::Liveness alive_;
};

}  // namespace tarsel
