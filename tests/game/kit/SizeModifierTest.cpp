/*
 * Checks two components that change the UI at fixed points of the frame. SizeModifier shifts or
 * stretches its rectangle when the scene starts, and again in a fixed step after its switch is
 * flipped. PostprocessingBlur waits for a request and then fills an image in the late update. Each
 * scene therefore has to be started with startPending before its steps are run by hand.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/kit/PostprocessingBlur.h"
#include "game/kit/SizeModifier.h"

namespace tarsel {
namespace {

TEST(SizeModifier, MovesItsRectangleByTheSafeArea) {
  struct Case {
    SizeModifier::Position position;
    engine::Vec2 position0, size0;  // anchoredPosition and sizeDelta before
    engine::Vec2 position1, size1;  // and after
  };
  // Screen 1080 × 1920 (scale 1); safe area x 0, y 40, width 1080, height 1780.
  using P = SizeModifier::Position;
  // The lower edge is 1920 - 1780 = 140 in. The top bar goes down by 40, from -10 to -50, and the
  // bottom bar up by 140, from 10 to 150. FILL gets the height 40 + 140 = 180 and its centre at
  // (40 - 140) / 2 = -50; its width stays as it was.
  const std::vector<Case> cases = {
      {P::TOP_OF_SCREEN, {0, -10}, {0, 200}, {0, -50}, {0, 200}},
      {P::BOTTOM_OF_SCREEN, {0, 10}, {0, 200}, {0, 150}, {0, 200}},
      // Offsets become (x, -(1920 - 1780)) below and (x, 40) above.
      {P::FILL, {0, 0}, {-20, 0}, {0, -50}, {-20, 180}},
  };
  for (const Case& c : cases) {
    engine::Scene scene;
    engine::UiSystem ui{scene};
    // Has to be set before the scene starts, because the modifier applies it then.
    ui.setSafeArea({0, 40, 0, 100});
    engine::Node* canvas = scene.createNode("Canvas");
    canvas->addComponent<engine::Canvas>();
    engine::Node* n = canvas->createChild("Bar");
    auto* rect = n->addComponent<engine::UiRect>();
    rect->anchoredPosition = c.position0;
    rect->sizeDelta = c.size0;
    auto* modifier = n->addComponent<SizeModifier>();
    // Also needed before the start, which acts on the chosen position.
    modifier->position = c.position;
    scene.startPending();
    EXPECT_EQ(rect->anchoredPosition, c.position1) << static_cast<int>(c.position);
    EXPECT_EQ(rect->sizeDelta, c.size1) << static_cast<int>(c.position);
    // Unchanged switch: nothing more happens in later steps.
    scene.fixedUpdate();
    EXPECT_EQ(rect->anchoredPosition, c.position1);
  }
}

TEST(SizeModifier, EmulatedNotchAppliesWhenTheSwitchFlips) {
  engine::Scene scene;
  engine::UiSystem ui{scene};
  engine::Node* canvas = scene.createNode("Canvas");
  canvas->addComponent<engine::Canvas>();
  engine::Node* n = canvas->createChild("Bar");
  auto* rect = n->addComponent<engine::UiRect>();
  auto* modifier = n->addComponent<SizeModifier>();
  modifier->position = SizeModifier::Position::BOTTOM_OF_SCREEN;
  scene.startPending();
  // This scene has no safe-area insets, so the start leaves the bar where it was.
  EXPECT_EQ(rect->anchoredPosition.y, 0);
  // Setting the field does nothing by itself; the next fixed step notices the change.
  modifier->iPhoneX = true;
  scene.fixedUpdate();
  // Has taken over the switch's new value, which is how a later step can tell that nothing
  // changed.
  EXPECT_TRUE(modifier->tempValue);
  EXPECT_NEAR(rect->anchoredPosition.y, 1920 - SizeModifier::EMULATED_HEIGHT, 1e-3f);
}

TEST(PostprocessingBlur, ShowsTheBlurredCaptureInItsImageAtTheEndOfTheFrame) {
  engine::Scene scene;
  engine::Node* cam = scene.createNode("MainCamera");
  auto* blur = cam->addComponent<PostprocessingBlur>();
  auto* image = scene.createNode("ImgBlackBg")->addComponent<engine::Image>();
  // The blur finds its target image by node name.
  blur->rawImageName = "ImgBlackBg";
  int captures = 0;
  // Stands in for the screen: 64 × 32 pixels of 4 bytes, each byte 128. It counts its calls, so a
  // capture nobody asked for would show.
  blur->capture = [&captures](engine::CapturedImage& out) {
    ++captures;
    out.width = 64;
    out.height = 32;
    out.rgba.assign(64 * 32 * 4, 128);
    return true;
  };
  scene.startPending();
  scene.lateUpdate();
  EXPECT_EQ(captures, 0) << "only when asked";
  blur->MakeBgBlur();
  // The request is only noted here; the work waits for the late update.
  EXPECT_FALSE(blur->completed);
  scene.lateUpdate();
  EXPECT_TRUE(blur->completed);
  EXPECT_EQ(captures, 1);
  // The image points at the blur's own target and holds no copy, so the component must live as
  // long as the image shows it.
  EXPECT_EQ(image->texture, &blur->target);
  EXPECT_EQ(blur->target.width, 64 / blur->postprocessMaterial.downsample);
  // Blurring equal values gives the same value, so 128 must survive.
  EXPECT_EQ(blur->target.rgba[0], 128);

  // With nothing to capture it still completes, leaving the image as it was.
  blur->capture = [](engine::CapturedImage&) { return false; };
  // Cleared first, so a texture set in spite of the failed capture would be seen.
  image->texture = nullptr;
  blur->MakeBgBlur();
  scene.lateUpdate();
  EXPECT_TRUE(blur->completed);
  EXPECT_EQ(image->texture, nullptr);
}

}  // namespace
}  // namespace tarsel
