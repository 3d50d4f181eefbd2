/*
 * Captures and blurs a frame on request and hands the result to an image. MakeBgBlur only raises a
 * flag; the next onLateUpdate does the work and sets `completed` even when it fails, so code
 * polling it does not wait forever.
 */
#include "game/kit/PostprocessingBlur.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"

namespace tarsel {

void PostprocessingBlur::onStart() {
  if (!rawImage && !rawImageName.empty()) {
    if (engine::Node* n = scene().find(rawImageName)) rawImage = n->getComponent<engine::Image>();
  }
}

void PostprocessingBlur::MakeBgBlur() {
  completed = false;
  pending_ = true;
}

void PostprocessingBlur::onLateUpdate() {
  if (!pending_) return;
  // Several requests before one late update share a single capture.
  pending_ = false;
  bool captured = false;
  if (capture) {
    captured = capture(temp);
  } else if (auto* renderer = scene().service<engine::Renderer>()) {
    captured = renderer->capture(temp);
  }
  if (captured && engine::ImageBlur::blur(temp.rgba, temp.width, temp.height, true,
                                          postprocessMaterial, target)) {
    // The image keeps the address of this component's member, so the component must outlive that
    // use.
    if (rawImage) rawImage->texture = &target;
  } else if (!warned_) {
    warned_ = true;
    engine::Log::warning("Background blur: nothing to capture; the dialog background stays plain");
  }
  // The capture is not needed once blurred.
  temp.rgba.clear();
  temp.rgba.shrink_to_fit();
  completed = true;
}

}  // namespace tarsel
