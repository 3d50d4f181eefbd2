#include "game/kit/UiTouchHelper.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerRelay.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/UiAnimationPlayer.h"
#include "game/kit/UiTouchItems.h"
#include "game/kit/VantorConst.h"

namespace tarsel {

void UiTouchHelper::onEnable() {
  // Templates set their members before enabling, so this is the first
  // moment the settings are known.
  if (!awake_) awake();
}

void UiTouchHelper::awake() {
  awake_ = true;
  useIdleAnimation = settings_.useIdleAnimation;
  // An id given through setId before setup wins; otherwise the id is looked up from the node's
  // name among the UiTouchItems fields.
  if (!uiInfo && !hasCustomId) {
    id = VantorUtils::getFieldValueByName("UiTouchItems", UiTouchItems::Fields(), node()->name());
    uiInfo.emplace(id);
  }
  if (settings_.useDefaultAnimationTransition) {
    // The animation is the press feedback; the button's own tint would be a second one.
    if (auto* button = node()->getComponent<engine::Button>())
      button->pressedTint = engine::Color::white();
    animator = node()->getComponent<UiAnimationPlayer>();
    // A player already on the node is reused, but its controller path and time mode are
    // overwritten below.
    if (!animator) animator = node()->addComponent<UiAnimationPlayer>();
    animator->controllerPath = std::string(VantorConst::ANIMATOR_CONTROLLER_BUTTON);
    animator->unscaledTime = true;
  }
  if (settings_.useClickAudio) {
    audioSourceDown = node()->addComponent<engine::AudioSource>();
    audioSourceDown->setClip(std::string(VantorConst::AUDIO_UI_BTN_DOWN));
    audioSourceUp = node()->addComponent<engine::AudioSource>();
    audioSourceUp->setClip(std::string(VantorConst::AUDIO_UI_BTN_UP));
    for (engine::AudioSource* s : {audioSourceDown, audioSourceUp}) {
      s->setPlayOnAwake(false);
      s->setLoop(false);
    }
  }
}

void UiTouchHelper::onStart() {
  setIdleAnimationActive(useIdleAnimation);
}

void UiTouchHelper::setId(int newId) {
  id = newId;
  hasCustomId = true;
  uiInfo.emplace(newId);
}

void UiTouchHelper::setListener(UiTouchEventListener* l) {
  setListener(l, {UiTouchEvent::UP});
}

void UiTouchHelper::setListener(UiTouchEventListener* l, const std::vector<int>& events) {
  if (events.empty()) return;
  // A listener can be set before the widget is first enabled, so setup may have to run here.
  if (!awake_) awake();
  listener = l;
  for (int action : events) {
    // These flags record what the listener asked for, apart from which handlers exist, since
    // handlers are also added just for feedback.
    if (action == UiTouchEvent::DOWN) hasDownEventListener = true;
    if (action == UiTouchEvent::UP) hasUpEventListener = true;
    addHandler(action);
  }
  // Feedback needs events the listener may not want. With the default UP and the animation on, a
  // DOWN handler is added too: a press then animates but is not reported, as hasDownEventListener
  // stays false.
  if (settings_.useClickAudio && !hasDownHandler_) addHandler(UiTouchEvent::DOWN);
  if (settings_.useDefaultAnimationTransition) {
    if (!hasDownHandler_) addHandler(UiTouchEvent::DOWN);
    if (!hasUpHandler_) addHandler(UiTouchEvent::UP);
  }
}

void UiTouchHelper::addHandler(int action) {
  engine::PointerEventKind kind = engine::PointerEventKind::Down;
  switch (action) {
    case UiTouchEvent::DOWN:
      kind = engine::PointerEventKind::Down;
      hasDownHandler_ = true;
      break;
    case UiTouchEvent::UP:
      kind = engine::PointerEventKind::Up;
      hasUpHandler_ = true;
      break;
    case UiTouchEvent::ENTER:
      kind = engine::PointerEventKind::Enter;
      break;
    case UiTouchEvent::EXIT:
      kind = engine::PointerEventKind::Exit;
      break;
    default:
      return;
  }
  auto* relay = node()->getComponent<engine::PointerRelay>();
  if (!relay) relay = node()->addComponent<engine::PointerRelay>();
  const engine::Liveness::Token alive = alive_.token();
  relay->add(kind, [this, action, alive](const engine::PointerEventData&) {
    if (alive.expired()) return;
    if (!uiInfo) uiInfo.emplace(id);
    uiInfo->action = action;
    onButtonEvent(*uiInfo);
  });
}

void UiTouchHelper::setIdleAnimationActive(bool isActive) {
  useIdleAnimation = isActive;
  if (!animator) return;
  animator->SetBool(FLAG_IDLE_ANIMATION, isActive);
  animator->StopPlayback();
}

// Takes the same path as a real release, with its animation, sound and listener check, but without
// a pointer event.
void UiTouchHelper::performUpEvent() {
  if (!uiInfo) uiInfo.emplace(id);
  onButtonEvent(uiInfo->getActionUp());
}

void UiTouchHelper::playSound(engine::AudioSource* source) {
  if (!settings_.useClickAudio || !source) return;
  source->play();
  // Recorded only when a sound was really started, so with click audio off it keeps its earlier
  // value.
  lastSoundClip = source->clipPath();
}

void UiTouchHelper::onButtonEvent(UiTouchEvent& touchEvent) {
  // The asked-for flags hold back only UP and DOWN on an animated widget. Enter and exit events,
  // and everything on a widget without an animator, go on to the listener.
  bool pass = true;
  if (animator) {
    if (touchEvent.action == UiTouchEvent::UP) {
      animator->Play(VantorConst::ANIMATION_TOUCH_UP);
      playSound(audioSourceUp);
      pass = hasUpEventListener;
    } else if (touchEvent.action == UiTouchEvent::DOWN) {
      animator->Play(VantorConst::ANIMATION_TOUCH_DOWN);
      playSound(audioSourceDown);
      pass = hasDownEventListener;
    }
  } else if (touchEvent.action == UiTouchEvent::DOWN) {
    playSound(audioSourceDown);
  } else if (touchEvent.action == UiTouchEvent::UP) {
    playSound(audioSourceUp);
  }
  if (pass && listener) listener->onButtonEvent(touchEvent);
}

}  // namespace tarsel
