/*
 * Makes a speech bubble under a scene object and runs it through a timed cycle of states.
 * showSpeech sets the text and the timer and switches the node on; onUpdate counts the timer down
 * and Step moves to the next state until the bubble is gone and the node is off again. From a
 * hidden bubble the whole cycle takes 0.5 + 0.5 + 2 + 0.5 = 3.5 seconds.
 */
#include "game/kit/SpeechBubbleController.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"
#include "game/kit/UiExtensions.h"

namespace tarsel {

SpeechBubbleController* SpeechBubbleController::addSpeechBubbleTo(engine::Node* camera,
                                                                  engine::Node* transform,
                                                                  engine::Vec3 offset, float scale,
                                                                  std::string_view path) {
  if (!transform) {
    engine::Log::error("SpeechBubbleController: no object to put the bubble on");
    return nullptr;
  }
  auto* resources = transform->scene().service<engine::Resources>();
  if (!resources) {
    engine::Log::error("SpeechBubbleController: the scene has no resources to make " +
                       std::string(path));
    return nullptr;
  }
  engine::Node* root = resources->instantiate(path, *transform);
  if (!root) return nullptr;
  root->setLocalPosition(offset);
  auto* bubble = root->addComponent<SpeechBubbleController>();
  bubble->mainCamera = camera;
  // Without a camera there is no helper either, and the late update then leaves the bubble's scale
  // and direction alone.
  if (camera)
    bubble->cameraDistanceScaleHelper =
        std::make_unique<CameraDistanceScaleHelper>(camera, root, scale);
  return bubble;
}

void SpeechBubbleController::onAttach() {
  txText = UiExtensions::FindTextBox(node(), NAME_TEXT);
  node()->setActive(false);
}

void SpeechBubbleController::showSpeech(std::string_view text) {
  if (text.empty()) return;
  text_ = std::string(text);
  if (txText) txText->text = text_;
  // The state is left as it is, so the same 0.5 seconds apply to whichever step is current; a
  // hidden bubble spends them in STATE_GONE, already switched on.
  currentStateTimeLeft = TIME_APPEAR;
  node()->setActive(true);
}

void SpeechBubbleController::onUpdate() {
  if (currentStateTimeLeft > 0) {
    const engine::Clock* clock = scene().service<engine::Clock>();
    // With no clock in the scene no time passes, and a running step does not end.
    currentStateTimeLeft -= clock ? clock->deltaTime() : 0.0f;
    if (currentStateTimeLeft > 0) return;
  }
  Step();
}

// The overshoot of the step that ended is carried into the next, so the
// bubble's life does not stretch with the frame rate.
void SpeechBubbleController::Step() {
  // Zero or negative here: a timer that ended at -0.02 gives the visible step 1.98 seconds instead
  // of 2.
  const float overshoot = currentStateTimeLeft;
  switch (currentState) {
    case STATE_GONE:
      currentState = STATE_APPEARING;
      currentStateTimeLeft = TIME_APPEAR + overshoot;
      break;
    case STATE_APPEARING:
      currentState = STATE_VISIBLE;
      currentStateTimeLeft = TIME_VISIBLE + overshoot;
      break;
    case STATE_VISIBLE:
      currentState = STATE_DISAPPEARING;
      currentStateTimeLeft = TIME_DISAPPEAR + overshoot;
      break;
    // Reached from STATE_DISAPPEARING. No step follows, so the overshoot is dropped.
    default:
      currentState = STATE_GONE;
      currentStateTimeLeft = 0;
      node()->setActive(false);
      break;
  }
}

void SpeechBubbleController::onLateUpdate() {
  if (cameraDistanceScaleHelper) {
    cameraDistanceScaleHelper->onLateUpdate();
  } else if (mainCamera) {
    node()->lookAt(mainCamera->position());
  }
}

}  // namespace tarsel
