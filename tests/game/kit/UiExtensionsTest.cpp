/*
 * Tries the UI helper functions on small scenes and the frame-time display on plain numbers. Click
 * helpers replace what was registered before, while pointer helpers add to it. Lookups go by node
 * name and report a miss through the log or a null result. The position helper is checked by
 * projecting its result back onto the screen.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerRelay.h"
#include "engine/ui/Text.h"
#include "game/kit/FPSDisplay.h"
#include "game/kit/UiExtensions.h"

namespace tarsel {
namespace {

TEST(UiExtensions, SetOnClickListenerReplacesEveryEarlierListener) {
  engine::Scene scene;
  engine::Node* parent = scene.createNode("Dialog");
  // The button lies two levels below the node handed to the helper, so the lookup has to go deeper
  // than direct children.
  auto* button = parent->createChild("Panel")->createChild("BtnOk")->addComponent<engine::Button>();
  int old = 0, first = 0, second = 0;
  button->addClickListener([&] { ++old; });
  // One call can carry several listeners; a single click runs both of them.
  UiExtensions::SetOnClickListener(
      parent, "BtnOk", [&] { ++first; }, [&] { ++second; });
  button->click();
  EXPECT_EQ(old, 0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);

  engine::LogCapture log;
  UiExtensions::SetOnClickListener(parent, "BtnMissing", [&] { ++first; });
  // An unknown name is logged and otherwise ignored, so the call needs no check around it.
  EXPECT_TRUE(log.contains("Cannot find transform with name BtnMissing"));
  UiExtensions::SetClickable(button, false);
  // A button that is not clickable refuses the click and says so in its result.
  EXPECT_FALSE(button->click());
  UiExtensions::RemoveOnClickListener(button);
  EXPECT_EQ(button->clickListenerCount(), 0u);
}

TEST(UiExtensions, PointerListenersAccumulateOnOneRelay) {
  engine::Scene scene;
  engine::Node* n = scene.createNode("Widget");
  int downs = 0, ups = 0;
  UiExtensions::SetTouchDownListener(n, [&] { ++downs; });
  UiExtensions::SetTouchDownListener(n, [&] { ++downs; });
  UiExtensions::SetTouchUpListener(n, [&] { ++ups; });
  // The three calls share one relay, created when first needed. A second relay would split the
  // listeners between two components.
  ASSERT_EQ(n->getComponents<engine::PointerRelay>().size(), 1u);
  auto* relay = n->getComponent<engine::PointerRelay>();
  relay->dispatch({engine::PointerEventKind::Down, 0, {}});
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(ups, 0);
  auto* text = n->createChild("Label")->addComponent<engine::Text>();
  text->text = "x";
  EXPECT_EQ(UiExtensions::FindTextBox(n, "Label"), text);
  UiExtensions::ClearText(UiExtensions::FindTextBox(n, "Label"));
  EXPECT_EQ(text->text, "");
  // The node exists but carries no Button, and that gives null too.
  EXPECT_EQ(UiExtensions::FindButton(n, "Label"), nullptr);
}

TEST(UiExtensions, UiPositionAsWorldPositionLiesUnderTheWidgetOnItsPlane) {
  engine::Scene scene;
  engine::Node* camNode = scene.createNode("Cam");
  camNode->setPosition({0, 0, -10});
  auto* camera = camNode->addComponent<engine::Camera>();
  engine::Node* widget = scene.createNode("Icon");
  widget->setPosition({300, 1500, 0});  // an overlay widget: its screen pixel
  // The result is a world point on the widget's plane, z = 0, that the camera at z = -10 sees at
  // pixel (300, 1500).
  const engine::Vec3 p =
      UiExtensions::GetUiPositionAsWorldPosition(widget, camera, UiExtensions::RENDER_MODE_OVERLAY);
  EXPECT_NEAR(p.z, 0, 1e-3f);
  const engine::Vec3 seen = camera->worldToScreenPoint(p);
  // Half a pixel of tolerance covers rounding on the way to world space and back.
  EXPECT_NEAR(seen.x, 300, 0.5f);
  EXPECT_NEAR(seen.y, 1500, 0.5f);

  // A camera canvas: the widget is in the world, so it comes back as itself.
  engine::Node* inWorld = scene.createNode("Sign");
  inWorld->setPosition({1, 2, 5});
  const engine::Vec3 q =
      UiExtensions::GetUiPositionAsWorldPosition(inWorld, camera, UiExtensions::RENDER_MODE_CAMERA);
  EXPECT_NEAR(q.x, 1, 1e-3f);
  EXPECT_NEAR(q.y, 2, 1e-3f);
  EXPECT_NEAR(q.z, 5, 1e-3f);

  engine::LogCapture log;
  // Mode 2 is neither overlay nor camera: the answer is the zero vector together with a log line.
  EXPECT_EQ(UiExtensions::GetUiPositionAsWorldPosition(widget, camera, 2), engine::Vec3{});
  EXPECT_TRUE(log.contains("Mode not supported"));
}

TEST(FPSDisplay, SmoothsTheFrameTimeAndFormatsIt) {
  FPSDisplay display;
  // Enough equal frames for the average to settle at 0.02.
  for (int i = 0; i < 200; ++i)
    display.Accumulate(0.02f);
  EXPECT_NEAR(display.deltaTime, 0.02f, 1e-4f);
  // A new frame counts for a tenth: 0.02 + (0.12 - 0.02) * 0.1 = 0.03.
  display.Accumulate(0.12f);
  EXPECT_NEAR(display.deltaTime, 0.03f, 1e-4f);
  EXPECT_EQ(FPSDisplay::Format(1.0f / 60), "16.7 ms (60 fps)");
  // A frame time of zero is shown as 0 fps, not as the result of a division by zero.
  EXPECT_EQ(FPSDisplay::Format(0), "0.0 ms (0 fps)");
}

}  // namespace
}  // namespace tarsel
