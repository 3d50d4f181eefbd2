/*
 * Drives two camera helpers and the ground gradient component by hand-set inputs and checks the
 * transforms or material values they write. The components act when the headless host advances a
 * frame, whereas CameraDistanceScaleHelper is a plain object whose onLateUpdate the test calls
 * itself.
 */
#include <gtest/gtest.h>

#include "engine/app/HeadlessHost.h"
#include "engine/render/MaterialParameters.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "game/Scripts/GameController/CameraDistanceScaleHelper.h"
#include "game/Scripts/GameController/CameraHelper.h"
#include "game/Scripts/GameController/LevelGroundController.h"

namespace tarsel {
namespace {

// The parent's scale and height follow the ratio of the current size to the starting one. From 5
// to 7.5 the ratio is 1.5, so scale 2 becomes 3 and height 3 becomes 4.5, while x and z stay put.
TEST(CameraHelperTest, ParentScaleAndHeightFollowTheOrthographicSize) {
  engine::HeadlessHost host;
  engine::Node* universe = host.scene().createNode("Universe");
  universe->setLocalScale({2, 2, 2});
  universe->setLocalPosition({1, 3, -4});
  engine::Node* cameraNode = universe->createChild("MainCamera");
  auto* camera = cameraNode->addComponent<engine::Camera>();
  camera->setProjection(engine::Camera::Projection::Orthographic);
  camera->setOrthographicSize(5);
  cameraNode->addComponent<CameraHelper>();
  host.advanceFrames(2);
  EXPECT_EQ(universe->localScale(), (engine::Vec3{2, 2, 2})) << "nothing changed yet";

  camera->setOrthographicSize(7.5f);
  host.advanceFrames(1);
  EXPECT_EQ(universe->localScale(), (engine::Vec3{3, 3, 3}));
  EXPECT_EQ(universe->localPosition(), (engine::Vec3{1, 4.5f, -4}));
  // Returning to the starting size must restore the starting height exactly.
  camera->setOrthographicSize(5);
  host.advanceFrames(1);
  EXPECT_EQ(universe->localPosition(), (engine::Vec3{1, 3, -4}));
}

// The scale is the base times one plus a tenth of the distance: base 2 gives 4 at 10 units and 3
// at 5 units.
TEST(CameraDistanceScaleHelperTest, GrowsATenthPerUnitAwayAndFacesTheCamera) {
  engine::HeadlessHost host;
  engine::Node* camera = host.scene().createNode("MainCamera");
  camera->setPosition({0, 0, 10});
  engine::Node* label = host.scene().createNode("Bubble");
  CameraDistanceScaleHelper helper(camera, label, 2);
  helper.onLateUpdate();
  EXPECT_NEAR(label->localScale().x, 4, 1e-4f);
  EXPECT_NEAR(label->localScale().z, 4, 1e-4f);
  EXPECT_NEAR(label->forward().z, 1, 1e-4f);

  engine::Node* other = host.scene().createNode("OtherCamera");
  other->setPosition({5, 0, 0});
  // A camera set later replaces the one from the constructor, both for the distance and for the
  // facing.
  helper.setCamera(other);
  helper.onLateUpdate();
  EXPECT_NEAR(label->localScale().y, 3, 1e-4f);
  EXPECT_NEAR(label->forward().x, 1, 1e-4f);
}

TEST(LevelGroundControllerTest, SendsTheGradientOnceAllColoursAreSetAndThenOnlyChanges) {
  engine::HeadlessHost host;
  engine::Node* ground = host.scene().createNode("Ground");
  auto* gradient = ground->addComponent<LevelGroundController>();
  gradient->top = engine::Color::hex(0x88CCEE);
  gradient->bot = engine::Color::hex(0x335522);
  // Top and bottom are set here, yet neither is sent: the component holds everything back until
  // the third colour is there.
  host.advanceFrames(1);
  engine::MaterialParameters* material = engine::MaterialParameters::Of(*ground);
  EXPECT_FALSE(material->GetColor("_ColorTop")) << "the middle colour is still unset";

  gradient->mid = engine::Color::hex(0x66AA44);
  gradient->middle = 0.4f;
  host.advanceFrames(1);
  EXPECT_EQ(material->GetColor("_ColorTop"), gradient->top);
  EXPECT_EQ(material->GetColor("_ColorBot"), gradient->bot);
  EXPECT_EQ(material->GetColor("_ColorMid"), gradient->mid);
  EXPECT_EQ(material->GetFloat("_Middle"), 0.4f);

  // Written elsewhere: left alone while the component's value stays.
  material->SetColor("_ColorTop", engine::Color::black());
  // The component compares its field with what it last sent, not with the material, so a frame
  // without a field change keeps the black written from outside.
  host.advanceFrames(1);
  EXPECT_EQ(material->GetColor("_ColorTop"), engine::Color::black());
  gradient->top = engine::Color::white();
  host.advanceFrames(1);
  EXPECT_EQ(material->GetColor("_ColorTop"), engine::Color::white());
}

}  // namespace
}  // namespace tarsel
