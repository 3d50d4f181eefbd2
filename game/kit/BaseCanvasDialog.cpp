/*
 * Takes a dialog through opening, visible, closing and gone. show() and hide() start a timed
 * transition, onUpdate() counts it down and makes the next change, and the hooks let a concrete
 * dialog add its own work.
 */
#include "game/kit/BaseCanvasDialog.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

namespace tarsel {

void BaseCanvasDialog::onAttach() {
  // Comes first, so a dialog can still change isAudioEnabled and isVisible before they are read
  // below.
  onAwake();
  if (isAudioEnabled) {
    // The sounds sit on the main camera so they are heard at full volume.
    engine::Node* camera = scene().find("MainCamera");
    audioHelper.addAudio(camera, KEY_AUDIO_SHOW, PATH_AUDIO_SHOW, AUDIO_MAX_DISTANCE, false, false);
    audioHelper.addAudio(camera, KEY_AUDIO_HIDE, PATH_AUDIO_HIDE, AUDIO_MAX_DISTANCE, false, false);
  }
  if (!isVisible) node()->setActive(false);
}

void BaseCanvasDialog::show() {
  isVisible = true;
  // Activated before onShow(), so the hook works on a live object.
  node()->setActive(true);
  onShow();
  currentState = STATE_OPENING;
  currentStateTimeLeft = DURATION_TRANSITION;
  audioHelper.playAudioIfExist(KEY_AUDIO_SHOW);
}

void BaseCanvasDialog::hide() {
  audioHelper.playAudioIfExist(KEY_AUDIO_HIDE);
  // isVisible stays true and the object active until onUpdate() has counted the closing time down.
  currentState = STATE_CLOSING;
  currentStateTimeLeft = DURATION_TRANSITION;
  onHide();
}

void BaseCanvasDialog::onUpdate() {
  if (currentState == STATE_CLOSING) {
    // Unscaled time keeps the transition running while the game's time scale is 0.
    currentStateTimeLeft -= UnscaledDeltaTime();
    if (currentStateTimeLeft < 0) {
      currentState = STATE_GONE;
      node()->setActive(false);
      isVisible = false;
    }
  } else if (currentState == STATE_OPENING) {
    currentStateTimeLeft -= UnscaledDeltaTime();
    if (currentStateTimeLeft < 0) {
      currentState = STATE_VISIBLE;
      onVisible();
    }
  }
  // Runs in every state, even in the update that has just switched the object off.
  onDialogUpdate();
}

void BaseCanvasDialog::onFixedUpdate() {
  onDialogFixedUpdate();
}

float BaseCanvasDialog::UnscaledDeltaTime() {
  const engine::Clock* clock = scene().service<engine::Clock>();
  return clock ? clock->unscaledDeltaTime() : 0.0f;
}

}  // namespace tarsel
