#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Vec3.h"
#include "engine/scene/Behaviour.h"
#include "game/Scripts/GameController/CameraDistanceScaleHelper.h"

namespace engine {
class Text;
}

namespace tarsel {

// A bubble floating above a scene object that says one text for a moment:
// it appears, stays, disappears and switches itself off. It is kept readable
// by growing with its distance to the camera and turning to face it.
class SpeechBubbleController : public engine::Behaviour {
 public:
  static constexpr int32_t STATE_GONE = 0;
  static constexpr int32_t STATE_APPEARING = 1;
  static constexpr int32_t STATE_VISIBLE = 2;
  static constexpr int32_t STATE_DISAPPEARING = 3;
  // Seconds of each step; showSpeech first waits TIME_APPEAR before appearing.
  static constexpr float TIME_APPEAR = 0.5f;
  static constexpr float TIME_VISIBLE = 2.0f;
  static constexpr float TIME_DISAPPEAR = 0.5f;
  static constexpr std::string_view PATH_SPEECH_BUBBLE =
      "_Vantor/UiComponent/SpeechBubble/SpeechBubble";
  static constexpr std::string_view NAME_TEXT = "TxtSpeech";

  // Makes a bubble under `transform` at local `offset`, hidden until it speaks.
  // nullptr (with an error line) without a target, resources or template.
  static SpeechBubbleController* addSpeechBubbleTo(engine::Node* mainCamera,
                                                   engine::Node* transform, engine::Vec3 offset,
                                                   float scale,
                                                   std::string_view path = PATH_SPEECH_BUBBLE);

  // Shows `text`; an empty text is ignored. While up, the text is replaced and
  // only the current step's timer restarts.
  void showSpeech(std::string_view text);

  const std::string& text() const { return text_; }
  int32_t state() const { return currentState; }

  std::unique_ptr<CameraDistanceScaleHelper> cameraDistanceScaleHelper;
  engine::Node* mainCamera = nullptr;
  engine::Text* txText = nullptr;
  float currentStateTimeLeft = 0;
  int32_t currentState = STATE_GONE;

 protected:
  void onAttach() override;
  void onUpdate() override;
  void onLateUpdate() override;

 private:
  void Step();

  // Kept here too, so a template without a text box still knows what it says.
  std::string text_;
};

}  // namespace tarsel
