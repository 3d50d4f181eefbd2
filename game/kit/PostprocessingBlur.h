#pragma once

#include <functional>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/ImageBlur.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
class Image;
}

namespace tarsel {

// The blurred picture of the scene behind open dialogs. MakeBgBlur() asks
// for it; at the end of the frame (late-frame work) the last rendered frame
// is captured, shrunk and blurred on the CPU, and shown in `rawImage`.
// The capture comes from `capture` when set, else from the scene's Renderer
// service; with neither, the image stays empty and `completed` is still set.
class PostprocessingBlur : public engine::Behaviour {
 public:
  using Capture = std::function<bool(engine::CapturedImage&)>;

  engine::ImageBlurSettings postprocessMaterial;
  // The last capture, as read back.
  engine::CapturedImage temp;
  // The blurred picture `rawImage` shows.
  engine::UiTexture target;
  engine::Image* rawImage = nullptr;
  // Name of the node whose Image shows the blur, found at start when
  // rawImage is not set in code.
  std::string rawImageName;
  bool completed = true;
  Capture capture;

  void MakeBgBlur();

 protected:
  void onStart() override;
  void onLateUpdate() override;

 private:
  bool pending_ = false;
  bool warned_ = false;
};

}  // namespace tarsel
