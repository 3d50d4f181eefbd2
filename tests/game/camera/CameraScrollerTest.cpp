#include <gtest/gtest.h>

#include "engine/app/HeadlessHost.h"
#include "engine/input/TouchInput.h"
#include "engine/scene/Node.h"
#include "game/Scripts/Menu/CameraScroller.h"

namespace tarsel {
namespace {

// The road map's root with its level items and camera, as the menu scene has
// them: the first item at height 40, the camera at 10.
class CameraScrollerTest : public ::testing::Test {
 protected:
  CameraScrollerTest() {
    engine::Node* root = host.scene().createNode("MainRoot");
    engine::Node* items = root->createChild("Entities");
    items->createChild("Level1")->setPosition({0, 40, 0});
    items->createChild("Level2")->setPosition({0, 43, 0});
    camera = root->createChild("MainCamera");
    camera->setLocalPosition({1, 10, -5});
    scroller = root->addComponent<CameraScroller>();
    scroller->minY = 5;
    scroller->ScrollMaxYModifier = -20;  // maxY = 40 - 20
    scroller->SetSharedData([this] { return roadMapShown; });
    host.advanceFrames(1);
  }
  engine::TouchInput& touch() { return host.runtime().touch(); }
  // A finger held at `from`, moved by `dy` pixels in one frame; lifted when
  // `lift`.
  void Drag(float fromY, float dy, bool lift) {
    touch().pointerDown(0, {500, fromY});
    host.advanceFrames(1);
    touch().pointerMove(0, {500, fromY + dy});
    host.advanceFrames(1);
    if (!lift) return;
    touch().pointerUp(0, {500, fromY + dy});
    host.advanceFrames(1);
  }
  float Height() const { return camera->localPosition().y; }

  engine::HeadlessHost host;
  engine::Node* camera = nullptr;
  CameraScroller* scroller = nullptr;
  bool roadMapShown = true;
};

TEST_F(CameraScrollerTest, DraggingNinetyPixelsUpLowersTheCameraOneUnit) {
  EXPECT_EQ(scroller->maxY, 20.0f);
  Drag(800, 90, false);
  EXPECT_NEAR(Height(), 9, 1e-4f);
  EXPECT_EQ(camera->localPosition().x, 1.0f);
  EXPECT_EQ(camera->localPosition().z, -5.0f);
  touch().pointerMove(0, {500, 800});  // back down by 90
  host.advanceFrames(1);
  EXPECT_NEAR(Height(), 10, 1e-4f);
  EXPECT_EQ(scroller->state, CameraScroller::FingerState::DOWN);
}

struct BorderCase {
  const char* name;
  float dyPixels;  // one drag frame
  float expectedHeight;
};

class CameraScrollerBorderTest : public CameraScrollerTest,
                                 public ::testing::WithParamInterface<BorderCase> {};

TEST_P(CameraScrollerBorderTest, NeverLeavesItsHeights) {
  Drag(1000, GetParam().dyPixels, false);
  EXPECT_NEAR(Height(), GetParam().expectedHeight, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraScrollerBorderTest,
                         ::testing::Values(BorderCase{"far_up_stops_at_minY", 900, 5},
                                           BorderCase{"far_down_stops_at_maxY", -1800, 20},
                                           BorderCase{"inside_moves_freely", -450, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraScrollerTest, ReleaseGlidesByHalfItsMovementWithinTheBounds) {
  // The release frame moves 4 more pixels: the glide goes 2 units lower.
  touch().pointerDown(0, {500, 800});
  host.advanceFrames(1);
  touch().pointerUp(0, {500, 804});
  host.advanceFrames(1);
  EXPECT_EQ(scroller->state, CameraScroller::FingerState::UP);
  host.advanceSeconds(2.1);
  EXPECT_NEAR(Height(), 8, 1e-4f);

  // A fling far past minY stays on it all the way.
  touch().pointerDown(0, {500, 800});
  host.advanceFrames(1);
  touch().pointerUp(0, {500, 840});
  host.advanceFrames(1);
  host.advanceSeconds(0.5);
  EXPECT_GE(Height(), 5.0f);
  host.advanceSeconds(2);
  EXPECT_NEAR(Height(), 5, 1e-4f);
}

TEST_F(CameraScrollerTest, ATouchStopsTheGlide) {
  touch().pointerDown(0, {500, 800});
  host.advanceFrames(1);
  touch().pointerUp(0, {500, 810});  // a glide of 5 units down to 5
  host.advanceFrames(1);
  host.advanceSeconds(0.2);
  touch().pointerDown(0, {500, 500});
  host.advanceFrames(1);
  const float held = Height();
  EXPECT_LT(held, 9.5f);
  EXPECT_GT(held, 5.5f);
  host.advanceSeconds(2);
  EXPECT_EQ(Height(), held);
}

TEST_F(CameraScrollerTest, NothingScrollsWhileTheRoadMapIsNotShown) {
  roadMapShown = false;
  Drag(800, 90, true);
  host.advanceSeconds(2.1);
  EXPECT_EQ(Height(), 10.0f);
  EXPECT_EQ(scroller->lastYPosition, CameraScroller::INVALID_POSITION_VALUE);
}

TEST_F(CameraScrollerTest, MoveCameraByJumpsHalfTheDifference) {
  scroller->MoveCameraBy(-6 * 2);  // level index 2
  EXPECT_NEAR(Height(), 16, 1e-4f);
}

}  // namespace
}  // namespace tarsel
