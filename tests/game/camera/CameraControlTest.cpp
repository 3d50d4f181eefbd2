#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/HeadlessHost.h"
#include "engine/input/TouchInput.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "game/Scripts/GameController/CameraZoomControl.h"
#include "game/Scripts/GameController/MapCenterController.h"

namespace tarsel {
namespace {

// The board pivot with the camera hanging from it, as in the gameplay scene,
// played headless with raw fingers.
class CameraControlTest : public ::testing::Test {
 protected:
  CameraControlTest() {
    pivot = host.scene().createNode("MapCenter");
    spin = pivot->addComponent<MapCenterController>();
    camera = pivot->createChild("MainCamera");
    camera->setLocalPosition(kOriginalPos);
    camera->addComponent<engine::Camera>();
    zoom = camera->addComponent<CameraZoomControl>();
    host.advanceFrames(1);
  }

  engine::TouchInput& touch() { return host.runtime().touch(); }
  // The pivot's turn about +y, degrees, in (-180, 180].
  float Yaw() const {
    const engine::Vec3 f = pivot->localRotation().rotate(engine::Vec3::forward());
    return std::atan2(f.x, f.z) * 57.2957795f;
  }
  // One finger down, moved by each of `steps` (pixels, one frame each), then
  // lifted.
  void Drag(const std::vector<float>& steps) {
    engine::Vec2 at{540, 960};
    touch().pointerDown(0, at);
    host.advanceFrames(1);
    for (float dx : steps) {
      at.x += dx;
      touch().pointerMove(0, at);
      host.advanceFrames(1);
    }
    yawAtRelease = Yaw();
    touch().pointerUp(0, at);
    host.advanceFrames(1);
  }

  static constexpr engine::Vec3 kOriginalPos{0, 7, -7};
  engine::HeadlessHost host;
  engine::Node* pivot = nullptr;
  engine::Node* camera = nullptr;
  MapCenterController* spin = nullptr;
  CameraZoomControl* zoom = nullptr;
  float yawAtRelease = 0;
};

struct DragCase {
  const char* name;
  std::vector<float> steps;  // pixels per frame
  float spinAtRelease;       // degrees
  float spinAfterCoast;      // degrees
};

class DragTest : public CameraControlTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, SpinsByAFifthOfTheMovementAndCoastsByTheLastOne) {
  const DragCase& c = GetParam();
  Drag(c.steps);
  EXPECT_NEAR(yawAtRelease, c.spinAtRelease, 1e-3f);
  EXPECT_EQ(spin->state, MapCenterController::STATE_IDLE);
  host.advanceSeconds(1.5);
  EXPECT_NEAR(Yaw(), c.spinAfterCoast, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DragTest,
    ::testing::Values(
        // 8 px a frame never passes the 10 px threshold, and 8 is too slow to coast.
        DragCase{"slow_drag_never_spins", {8, 8, 8, 8, 8}, 0, 0},
        // One frame of 12 px starts the spin (2.4 degrees); smaller movements
        // then keep turning it; the release coasts by the last 4 px.
        DragCase{"one_fast_frame_starts_it", {8, 12, 4, 4}, 2.4f + 0.8f + 0.8f, 4 + 4},
        // Clamped to 100 px: 20 degrees, and a coast of 100 more.
        DragCase{"huge_movement_is_clamped", {300}, 20, 120},
        DragCase{"leftwards_turns_the_other_way", {-60}, -12, -72},
        // Movements of 1 px or less leave the last delta alone.
        DragCase{"a_pause_keeps_the_last_delta", {60, 1, 0}, 12 + 0.2f, 12.2f + 60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraControlTest, ReleaseAfterSixtyPixelsCoastsSixtyDegreesOverSixTenths) {
  Drag({60});
  ASSERT_NEAR(yawAtRelease, 12, 1e-3f);
  host.advanceSeconds(0.3);
  // Ease-out: three quarters of the coast at half its time.
  EXPECT_NEAR(Yaw(), 12 + 45, 2.5f);
  host.advanceSeconds(0.3);
  EXPECT_NEAR(Yaw(), 72, 1e-2f);
}

TEST_F(CameraControlTest, TouchingAgainStopsTheCoast) {
  Drag({60});
  host.advanceSeconds(0.2);
  touch().pointerDown(1, {100, 100});
  host.advanceFrames(1);
  const float held = Yaw();
  EXPECT_GT(held, 12 + 10) << "it was coasting";
  EXPECT_LT(held, 71);
  host.advanceSeconds(1);
  EXPECT_NEAR(Yaw(), held, 1e-4f);
}

TEST_F(CameraControlTest, NoFingerReachesTheCameraWhileTheTouchSwitchIsOff) {
  engine::Node* touchSwitch = host.scene().createNode("TouchInput");
  spin->SetTouchSwitch(touchSwitch);
  zoom->SetTouchSwitch(touchSwitch);
  zoom->Zoom = 1;
  touchSwitch->setActive(false);
  Drag({60, 60});
  host.wheel(3);
  host.advanceSeconds(1);
  EXPECT_EQ(Yaw(), 0.0f);
  EXPECT_EQ(zoom->Zoom, 1.0f);

  touchSwitch->setActive(true);
  Drag({60});
  EXPECT_NEAR(yawAtRelease, 12, 1e-3f);
}

TEST_F(CameraControlTest, RotateInitialPositionTurnsThePivotInHalfASecond) {
  spin->RotateInitialPosition({0, 90, 0});
  host.advanceSeconds(0.25);
  EXPECT_GT(Yaw(), 1.0f);
  EXPECT_LT(Yaw(), 89.0f);
  host.advanceSeconds(0.3);
  EXPECT_NEAR(Yaw(), 90, 1e-2f);
}

struct PinchCase {
  const char* name;
  float spreadFrom, spreadTo;  // pixels between each finger and the centre
  float zoomMin, zoomMax;
  float zoomBefore, zoomAfter;
};

class PinchTest : public CameraControlTest, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(PinchTest, ScalesZoomByTheSpreadRatioWithinItsBounds) {
  const PinchCase& c = GetParam();
  zoom->ZoomMin = c.zoomMin;
  zoom->ZoomMax = c.zoomMax;
  zoom->Zoom = c.zoomBefore;
  const engine::Vec2 centre{540, 960};
  touch().pointerDown(0, centre - engine::Vec2{c.spreadFrom, 0});
  touch().pointerDown(1, centre + engine::Vec2{c.spreadFrom, 0});
  host.advanceFrames(1);
  touch().pointerMove(0, centre - engine::Vec2{c.spreadTo, 0});
  touch().pointerMove(1, centre + engine::Vec2{c.spreadTo, 0});
  host.advanceFrames(1);
  EXPECT_NEAR(zoom->Zoom, c.zoomAfter, 1e-4f);
  const engine::Vec3 expected = kOriginalPos * c.zoomAfter;
  EXPECT_NEAR(camera->localPosition().y, expected.y, 1e-3f);
  EXPECT_NEAR(camera->localPosition().z, expected.z, 1e-3f);
  EXPECT_EQ(Yaw(), 0.0f) << "a symmetric pinch does not spin the board";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PinchTest,
    ::testing::Values(PinchCase{"spread_to_twice_halves", 100, 200, 1.05f, 2.1f, 2.1f, 1.05f},
                      PinchCase{"spread_stops_at_min", 100, 200, 1.05f, 2.1f, 1.6f, 1.05f},
                      PinchCase{"pinch_to_half_doubles", 200, 100, 0.5f, 3, 1, 2},
                      PinchCase{"pinch_stops_at_max", 200, 100, 1.05f, 2.1f, 1.4f, 2.1f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraControlTest, WheelZoomsByItsSensitivityAndOneFingerDoesNotZoom) {
  zoom->ZoomMin = 0.1f;
  zoom->ZoomMax = 10;
  zoom->Zoom = 2;
  zoom->WheelSensitivity = 0.5f;
  host.wheel(1);
  host.advanceFrames(1);
  EXPECT_NEAR(zoom->Zoom, 2 * std::exp(-0.5f), 1e-4f);
  host.wheel(-1);
  host.advanceFrames(1);
  EXPECT_NEAR(zoom->Zoom, 2, 1e-4f);
  Drag({5, 5});
  EXPECT_NEAR(zoom->Zoom, 2, 1e-4f);
}

}  // namespace
}  // namespace tarsel
