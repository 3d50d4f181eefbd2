/*
 * Checks that a camera converts between pixels, world points and rays consistently. The
 * parameterised tests run for a perspective and an orthographic camera, once unturned and once
 * tilted, and compare the conversions with the node's axes, with each other and with the matrices.
 * The plain tests work out view edges by hand and feed in unusable settings.
 */
#include "engine/scene/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps) {
  EXPECT_NEAR(a.x, b.x, eps) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, eps) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, eps) << a << " vs " << b;
}

// The name becomes the suffix of the generated test name, so it must be unique and free of spaces.
struct CameraCase {
  const char* name;
  Camera::Projection projection;
  Vec3 position;
  Vec3 euler;
};

class CameraViewTest : public testing::TestWithParam<CameraCase> {
 protected:
  // The field of view matters only to the perspective cases and the orthographic size only to the
  // others; setting both lets the cases share one set-up. The viewport centre is 540, 960, which
  // the tests below rely on.
  void SetUp() override {
    node = scene.createNode("MainCamera");
    node->setPosition(GetParam().position);
    node->setEulerAngles(GetParam().euler);
    camera = node->addComponent<Camera>();
    camera->setProjection(GetParam().projection);
    camera->setViewportSize({1080, 1920});
    camera->setFieldOfView(40);
    camera->setOrthographicSize(6);
    camera->setClipPlanes(0.5f, 200);
  }
  Scene scene;
  Node* node = nullptr;
  Camera* camera = nullptr;
};

TEST_P(CameraViewTest, CentreRayRunsAlongForwardFromTheNearPlane) {
  Ray ray = camera->screenPointToRay({540, 960});
  expectNear(ray.direction, node->forward(), 1e-5f);
  // The ray starts on the near plane, 0.5 ahead of the node, and not at the node itself.
  expectNear(ray.origin, node->position() + node->forward() * 0.5f, 1e-4f);
}

TEST_P(CameraViewTest, ScreenAndWorldRoundTrip) {
  const Vec2 pixels[] = {{0, 0}, {1080, 1920}, {100, 1700}, {900, 300}, {540, 960}};
  for (Vec2 px : pixels) {
    // The z of a screen point is the depth along the camera's forward axis in world units; 0.5 is
    // exactly the near plane.
    for (float depth : {0.5f, 3.0f, 40.0f}) {
      Vec3 world = camera->screenToWorldPoint({px.x, px.y, depth});
      expectNear(camera->worldToScreenPoint(world), {px.x, px.y, depth}, 2e-2f);
    }
    Ray ray = camera->screenPointToRay(px);
    EXPECT_NEAR(ray.direction.length(), 1, 1e-5f);
    // A point anywhere along the ray must fall on the pixel the ray was made from, even though its
    // depth changes.
    for (float t : {0.0f, 7.0f, 60.0f}) {
      Vec3 s = camera->worldToScreenPoint(ray.at(t));
      EXPECT_NEAR(s.x, px.x, 2e-2f) << "t=" << t;
      EXPECT_NEAR(s.y, px.y, 2e-2f) << "t=" << t;
    }
  }
}

TEST_P(CameraViewTest, RightAndUpOfTheCameraShowRightAndAboveTheCentre) {
  Vec3 ahead = node->position() + node->forward() * 10;
  Vec3 right = camera->worldToScreenPoint(ahead + node->right());
  Vec3 up = camera->worldToScreenPoint(ahead + node->up());
  // One unit to the right at depth 10 is about 264 pixels in perspective (960 / (10 * tan 20°))
  // and 160 in orthographic (960 / 6), so the margin of one pixel only tests the direction.
  EXPECT_GT(right.x, 540 + 1);
  EXPECT_NEAR(right.y, 960, 1e-2f);
  EXPECT_GT(up.y, 960 + 1);
  EXPECT_NEAR(up.x, 540, 1e-2f);
  EXPECT_NEAR(right.z, 10, 1e-4f);
  EXPECT_LT(camera->worldToScreenPoint(node->position() - node->forward()).z, 0);
}

// The renderer draws with the matrices, picking uses the direct maths: both
// must put a point on the same pixel and map the clip planes to -1 and 1.
TEST_P(CameraViewTest, MatricesAgreeWithScreenMapping) {
  Mat4 viewProjection = camera->viewProjectionMatrix();
  struct Probe {
    Vec3 screen;
    float ndcZ;  // clip planes land on -1 and 1; NAN: anywhere between
  };
  // Depths 0.5 and 200 are the clip planes. Between them perspective depth is not linear, so the
  // point at depth 10 is only held within the range.
  const Probe probes[] = {{{200, 1500, 0.5f}, -1}, {{540, 960, 10}, NAN}, {{1000, 100, 200}, 1}};
  for (const Probe& p : probes) {
    Vec3 ndc = viewProjection.transformProjective(camera->screenToWorldPoint(p.screen));
    EXPECT_NEAR((ndc.x + 1) * 0.5f * 1080, p.screen.x, 0.05f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f * 1920, p.screen.y, 0.05f);
    if (std::isnan(p.ndcZ)) {
      EXPECT_GT(ndc.z, -1);
      EXPECT_LT(ndc.z, 1);
    } else {
      EXPECT_NEAR(ndc.z, p.ndcZ, 1e-3f);
    }
  }
  Mat4 view = camera->viewMatrix();
  expectNear(view.transformPoint(node->position() + node->right() * 2), {2, 0, 0}, 1e-4f);
  // View space looks along +z, so a point ahead of the camera has a positive z.
  expectNear(view.transformPoint(node->position() + node->forward() * 3), {0, 0, 3}, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraViewTest,
    testing::Values(
        CameraCase{"PerspectiveIdentity", Camera::Projection::Perspective, {}, {}},
        CameraCase{"PerspectiveTilted", Camera::Projection::Perspective, {2, 9, -7}, {55, 30, 10}},
        CameraCase{"OrthographicIdentity", Camera::Projection::Orthographic, {}, {}},
        CameraCase{
            "OrthographicTilted", Camera::Projection::Orthographic, {-3, 8, 4}, {60, 225, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraTest, ViewEdgesFollowFieldOfViewSizeAndAspect) {
  Scene scene;
  Camera* camera = scene.createNode("Camera")->addComponent<Camera>();
  EXPECT_EQ(camera->viewportSize(), Vec2(1080, 1920));
  EXPECT_NEAR(camera->aspect(), 0.5625f, 1e-6f);

  camera->setViewportSize({800, 400});
  // The aspect is now 2. At depth 5 the half height is 5 * tan 45° = 5 and the half width 10, so y
  // 5 lands on pixel 400 and x 10 on pixel 800.
  camera->setFieldOfView(90);  // top edge at depth d is d up
  Vec3 top = camera->worldToScreenPoint({0, 5, 5});
  EXPECT_NEAR(top.y, 400, 1e-2f);
  Vec3 rightEdge = camera->worldToScreenPoint({10, 0, 5});
  EXPECT_NEAR(rightEdge.x, 800, 1e-2f);

  camera->setProjection(Camera::Projection::Orthographic);
  camera->setOrthographicSize(3);
  // Size 3 is half the view height, and the aspect of 2 makes the half width 6. The corner stays
  // at pixel 0, 0 at both depths because nothing shrinks with distance.
  for (float depth : {1.0f, 50.0f}) {
    Vec3 corner = camera->worldToScreenPoint({-6, -3, depth});
    EXPECT_NEAR(corner.x, 0, 1e-3f);
    EXPECT_NEAR(corner.y, 0, 1e-3f);
  }
}

TEST(CameraTest, BadSettingsKeepAUsableCamera) {
  LogCapture log;
  Scene scene;
  Camera* camera = scene.createNode("Camera")->addComponent<Camera>();
  camera->setViewportSize({0, -5});
  camera->setFieldOfView(NAN);
  camera->setOrthographicSize(0);
  camera->setClipPlanes(-1, -2);
  EXPECT_GE(camera->viewportSize().x, 1);
  EXPECT_GE(camera->viewportSize().y, 1);
  EXPECT_EQ(camera->fieldOfView(), 60);
  EXPECT_EQ(camera->orthographicSize(), 5);
  EXPECT_GT(camera->nearClip(), 0);
  EXPECT_GT(camera->farClip(), camera->nearClip());
  EXPECT_TRUE(log.contains("orthographic size"));
  for (auto projection : {Camera::Projection::Perspective, Camera::Projection::Orthographic}) {
    camera->setProjection(projection);
    Ray ray = camera->screenPointToRay({0, 0});
    EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.origin.y));
    // The camera's own position has depth 0, where a plain perspective divide would give infinity
    // or NaN.
    Vec3 s = camera->worldToScreenPoint(camera->node()->position());
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
  }
}

}  // namespace
}  // namespace engine
