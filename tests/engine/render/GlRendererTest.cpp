#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/render/Environment.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialParameters.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {

// A virtual display started just before the program may not answer at once
// on a busy machine; give it a moment.
bool startGlfw() {
  // Twenty tries with pauses of 100 ms give up after about two seconds.
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (glfwInit()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

constexpr int kWidth = 160, kHeight = 120;

// A hidden window with an OpenGL ES 3.0 context, as the game's window makes;
// one for the whole suite, since starting GLFW again after terminating it is
// not dependable on a virtual display.
class GlRendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Returning here leaves window_ null, and SetUp then reports the failure for each test.
    if (!startGlfw()) return;
    // Hints apply to windows created afterwards, so they have to be set before glfwCreateWindow.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    window_ = glfwCreateWindow(kWidth, kHeight, "render test", nullptr, nullptr);
  }

  static void TearDownTestSuite() {
    if (window_) glfwDestroyWindow(window_);
    window_ = nullptr;
    // This is fine even if glfwInit failed, as GLFW then returns at once.
    glfwTerminate();
  }

  void SetUp() override {
    // A fatal failure in SetUp skips the test body, so no test goes on to use a null renderer.
    ASSERT_NE(window_, nullptr)
        << "no OpenGL ES 3.0 context: run under a display (xvfb-run -a ...) with Mesa";
    // OpenGL calls act on the context current in this thread, so it has to be set before the
    // renderer is built.
    glfwMakeContextCurrent(window_);
    renderer_ = std::make_unique<GlRenderer>();
    ASSERT_TRUE(renderer_->ok()) << renderer_->error();
    renderer_->resize(kWidth, kHeight);

    Node* sky = scene_.createNode("Environment");
    env_ = sky->addComponent<Environment>();
    // Equal top and bottom colours leave no gradient, so bare sky is 0.5 * 255, about 128,
    // wherever a test samples it.
    env_->settings.skyTop = env_->settings.skyBottom = Color(0.5f, 0.5f, 0.5f);
    Node* eye = scene_.createNode("Camera");
    eye->setPosition({0, 0, -3});
    camera_ = eye->addComponent<Camera>();
    camera_->setViewportSize({kWidth, kHeight});
  }

  // The renderer goes while the shared window still exists, so OpenGL calls made by its destructor
  // still have a context.
  void TearDown() override { renderer_.reset(); }

  static std::array<int, 3> pixel(const CapturedImage& img, int x, int y) {
    // Rows are packed with four bytes a pixel: in a picture 160 wide, pixel (1, 2) starts at (2 *
    // 160 + 1) * 4 = 1284. Alpha is left out of the result.
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2]};
  }

  static inline GLFWwindow* window_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  Scene scene_;
  Camera* camera_ = nullptr;
  Environment* env_ = nullptr;
};

TEST_F(GlRendererTest, RedUnlitCubeInTheCentreOfAGreySky) {
  auto* cube = scene_.createNode("Cube")->addComponent<MeshRenderer>();
  cube->shader = ShaderKind::Unlit;
  cube->color = Color(1, 0, 0);
  renderer_->render(scene_, camera_, nullptr);

  CapturedImage img;
  ASSERT_TRUE(renderer_->capture(img));
  ASSERT_EQ(img.width, kWidth);
  ASSERT_EQ(img.height, kHeight);
  // Unlit colours come out exactly as authored, through the gamma round trip.
  const auto centre = pixel(img, kWidth / 2, kHeight / 2);
  EXPECT_NEAR(centre[0], 255, 3);
  EXPECT_NEAR(centre[1], 0, 3);
  EXPECT_NEAR(centre[2], 0, 3);
  for (auto [x, y] :
       {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}}) {
    const auto corner = pixel(img, x, y);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(corner[c], 128, 3) << "corner " << x << "," << y;
  }
  // The same frame, counted by the null renderer's batching.
  NullRenderer null;
  null.resize(kWidth, kHeight);
  null.render(scene_, camera_, nullptr);
  EXPECT_EQ(renderer_->lastFrameStats().drawCalls, null.lastFrameStats().drawCalls);
  EXPECT_EQ(renderer_->lastFrameStats().triangles, null.lastFrameStats().triangles);
}

TEST_F(GlRendererTest, SunLitTopIsBrighterThanItsShadowedSideAndShadowsDarkenTheGround) {
  Node* ground = scene_.createNode("Ground");
  // Scaled to a height of 0.2 and centred at -0.6, the ground has its top at y = -0.5. The block
  // below is one unit high and spans y from 0 to 1, so it floats above the ground.
  ground->setLocalScale({6, 0.2f, 6});
  ground->setPosition({0, -0.6f, 0});
  ground->addComponent<MeshRenderer>()->color = Color(0.8f, 0.8f, 0.8f);
  Node* block = scene_.createNode("Block");
  block->setPosition({0, 0.5f, 0});
  block->addComponent<MeshRenderer>()->color = Color(0.8f, 0.8f, 0.8f);
  // From behind the block: its shadow falls towards the camera.
  env_->settings.sunDirection = {0, -1, -1};
  env_->settings.shadowStrength = 1;
  Node* eye = camera_->node();
  eye->setPosition({0, 5, -5});
  eye->lookAt({0, 0, 0});
  renderer_->render(scene_, camera_, nullptr);

  CapturedImage img;
  ASSERT_TRUE(renderer_->capture(img));
  auto screen = [&](Vec3 world) {
    const Vec3 s = camera_->worldToScreenPoint(world);
    // Screen y is up; the picture's rows run top-down.
    return pixel(img, static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
  };
  const auto top = screen({0, 1, 0});
  const auto front = screen({0, 0.5f, -0.5f});
  const auto sunnyGround = screen({2, -0.5f, -1.2f});
  // Going back towards the sun along (0, 1, 1), the ray from this point meets the block's front
  // face at (0, 0.2, -0.5), so the point lies in shadow. The sunny point has the same depth but x
  // = 2, well beside the block.
  const auto shadowedGround = screen({0, -0.5f, -1.2f});
  // The front faces -z while the light comes from +z, so it gets no direct sun. The margin of 20
  // levels keeps small rounding differences from deciding the result.
  EXPECT_GT(top[0], front[0] + 20);
  EXPECT_GT(sunnyGround[0], shadowedGround[0] + 20);
}

TEST_F(GlRendererTest, AnOpenEndedBeamFadesTowardsItsFarEnd) {
  // Against black, the measured brightness comes from the beam alone.
  env_->settings.skyTop = env_->settings.skyBottom = Color::black();
  Node* beam = scene_.createNode("Light");
  beam->setLocalScale({3, 0.3f, 0.3f});  // long along x: the far end is on the right
  auto* mesh = beam->addComponent<MeshRenderer>();
  mesh->shader = ShaderKind::Beam;
  MaterialParameters* material = MaterialParameters::Of(*beam);
  material->SetColor("Color_FC274A9D", Color(1, 0.8f, 0.2f));

  // Captures anew on each call, so it measures the frame rendered last. The beam is 0.3 deep,
  // which puts its front face at z = -0.15.
  auto brightness = [&](float x) {
    CapturedImage img;
    EXPECT_TRUE(renderer_->capture(img));
    const Vec3 s = camera_->worldToScreenPoint({x, 0, -0.15f});
    const auto p = pixel(img, static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    return p[0] + p[1] + p[2];
  };
  for (int mask : {0, 1}) {
    material->SetInt("_MaskActive", mask);
    renderer_->render(scene_, camera_, nullptr);
    // The beam spans x from -1.5 to 1.5, so both samples lie 0.3 inside an end. Brightness is the
    // sum of three channels and can reach 765.
    const int nearEnd = brightness(-1.2f), farEnd = brightness(1.2f);
    EXPECT_GT(nearEnd, 300) << "mask " << mask;
    if (mask == 0) {
      EXPECT_NEAR(farEnd, nearEnd, 20);
    } else {
      // With a near end of 400, for example, the far end would have to be below 100.
      EXPECT_LT(farEnd, nearEnd / 4);
    }
  }
}

// Light kinds differ by more than colour: every pattern draws the same
// beam differently, and the plain one stays even along its length.
TEST_F(GlRendererTest, EachBeamPatternLooksDifferentAndThePlainOneIsEven) {
  env_->settings.skyTop = env_->settings.skyBottom = Color::black();
  Node* beam = scene_.createNode("Light");
  beam->setLocalScale({3, 0.3f, 0.3f});
  auto* mesh = beam->addComponent<MeshRenderer>();
  mesh->shader = ShaderKind::Beam;
  MaterialParameters* material = MaterialParameters::Of(*beam);
  material->SetColor("Color_FC274A9D", Color(0.8f, 0.47f, 0.65f));
  constexpr int kPatterns = 5;
  std::vector<CapturedImage> shots(kPatterns);
  for (int p = 0; p < kPatterns; ++p) {
    material->SetInt("_Pattern", p);
    renderer_->render(scene_, camera_, nullptr);
    ASSERT_TRUE(renderer_->capture(shots[p]));
  }
  // Summed brightness over the beam's band, per pixel of the band.
  const Vec3 lo = camera_->worldToScreenPoint({-1.3f, -0.15f, -0.15f});
  const Vec3 hi = camera_->worldToScreenPoint({1.3f, 0.15f, -0.15f});
  const int x0 = static_cast<int>(std::min(lo.x, hi.x)),
            x1 = static_cast<int>(std::max(lo.x, hi.x));
  const int y0 = kHeight - 1 - static_cast<int>(std::max(lo.y, hi.y));
  const int y1 = kHeight - 1 - static_cast<int>(std::min(lo.y, hi.y));
  for (int a = 0; a < kPatterns; ++a) {
    for (int b = a + 1; b < kPatterns; ++b) {
      long diff = 0, count = 0;
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x, ++count) {
          const auto pa = pixel(shots[a], x, y), pb = pixel(shots[b], x, y);
          for (int c = 0; c < 3; ++c)
            diff += std::abs(pa[c] - pb[c]);
        }
      }
      EXPECT_GT(static_cast<double>(diff) / static_cast<double>(count), 30.0)
          << "patterns " << a << " and " << b << " look alike";
    }
  }
  const int mid = (y0 + y1) / 2;
  int least = 1 << 30, most = 0;
  for (int x = x0 + 4; x <= x1 - 4; ++x) {
    const auto p = pixel(shots[0], x, mid);
    least = std::min(least, p[0] + p[1] + p[2]);
    most = std::max(most, p[0] + p[1] + p[2]);
  }
  EXPECT_LT(most - least, 30) << "the plain beam is even along its length";
}

TEST_F(GlRendererTest, EveryLookLinesAndParticlesDrawWithoutGlErrors) {
  const ShaderKind kinds[] = {ShaderKind::Lit,   ShaderKind::Unlit,  ShaderKind::Beam,
                              ShaderKind::Water, ShaderKind::Ground, ShaderKind::Fire,
                              ShaderKind::Glow};
  // The seven meshes stand in a row 0.5 apart, from x = -1.5 to 1.5.
  float x = -1.5f;
  for (ShaderKind kind : kinds) {
    Node* n = scene_.createNode("Mesh");
    n->setPosition({x, 0, 1});
    n->setLocalScale({0.4f, 0.4f, 0.4f});
    auto* m = n->addComponent<MeshRenderer>();
    m->mesh = "sphere";
    m->shader = kind;
    x += 0.5f;
  }
  auto* line = scene_.createNode("Line")->addComponent<LineRenderer>();
  line->setPoints({{-1, -0.8f, 0}, {1, -0.8f, 0}});
  line->shader = ShaderKind::Glow;
  ParticleSettings settings;
  settings.burst = 10;
  auto* sparks = scene_.createNode("Sparks")->addComponent<ParticleSystem>(settings);
  // No game loop runs here, so the particles are advanced by hand before the frame is drawn.
  sparks->simulate(0.1f);
  // glGetError hands out recorded errors one call at a time. Draining them first means an error
  // found after render belongs to that frame and not to the setup.
  while (glGetError() != GL_NO_ERROR) {
  }
  renderer_->render(scene_, camera_, nullptr);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  NullRenderer null;
  null.render(scene_, camera_, nullptr);
  EXPECT_EQ(renderer_->lastFrameStats().drawCalls, null.lastFrameStats().drawCalls);
  // Sky, shadows of the three opaque looks' sphere, seven looks, lines, particles.
  EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1 + 1 + 7 + 2);
}

TEST_F(GlRendererTest, MeshesMarkedOverTheInterfaceDrawAboveItsQuads) {
  // A fruit flying to its counter (red) and the board behind the HUD (green),
  // both under a blue panel that covers the screen.
  auto* flying = scene_.createNode("Flying")->addComponent<MeshRenderer>();
  flying->shader = ShaderKind::Unlit;
  flying->color = Color(1, 0, 0);
  auto* board = scene_.createNode("Board")->addComponent<MeshRenderer>();
  board->shader = ShaderKind::Unlit;
  board->color = Color(0, 1, 0);
  board->node()->setPosition({0, 0, -1});
  UiDrawList ui;
  UiQuad panel;
  panel.corners = {Vec2{0, 0}, Vec2{kWidth, 0}, Vec2{kWidth, kHeight}, Vec2{0, kHeight}};
  panel.color = Color(0, 0, 1);
  ui.quads = {panel};
  const std::array<int, 3> red{255, 0, 0}, blue{0, 0, 255};
  for (bool over : {false, true}) {
    SCOPED_TRACE(over ? "over the interface" : "in the scene");
    flying->overInterface = over;
    renderer_->render(scene_, camera_, &ui);
    CapturedImage img;
    ASSERT_TRUE(renderer_->capture(img));
    EXPECT_EQ(pixel(img, kWidth / 2, kHeight / 2), over ? red : blue);
    EXPECT_EQ(pixel(img, 2, 2), blue);
    int green = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        green += pixel(img, x, y)[1] > 128;
    EXPECT_EQ(green, 0) << "the rest of the scene stays under the panel";
  }
}

TEST_F(GlRendererTest, InterfaceQuadsDrawOverTheSceneWithTheirTextures) {
  UiTexture tex;
  tex.id = 3;
  tex.width = 2;
  tex.height = 1;
  tex.rgba = {0, 255, 0, 255, 0, 255, 0, 255};
  tex.version = 1;
  UiDrawList ui;
  UiQuad plain;
  // Interface coordinates start at the bottom left with y upwards, so y from 0 to 30 fills picture
  // rows 90 to 119. The sample at row 110 lies inside. The textured quad, from 80 to 120, fills
  // rows 0 to 39.
  plain.corners = {Vec2{0, 0}, Vec2{40, 0}, Vec2{40, 30}, Vec2{0, 30}};
  plain.color = Color(0, 0, 1);
  UiQuad textured;
  textured.corners = {Vec2{100, 80}, Vec2{160, 80}, Vec2{160, 120}, Vec2{100, 120}};
  textured.texture = 3;
  ui.quads = {plain, textured};
  // The list holds a pointer to tex, so the edits further down reach the next render without
  // rebuilding the list, and tex has to outlive those calls.
  ui.textures = {&tex};
  renderer_->render(scene_, camera_, &ui);
  CapturedImage img;
  ASSERT_TRUE(renderer_->capture(img));
  // Bottom-left quad is blue; top-right shows the green picture.
  EXPECT_EQ(pixel(img, 10, kHeight - 10), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(pixel(img, 150, 10), (std::array<int, 3>{0, 255, 0}));
  // Neither quad covers the centre, so the grey sky must still show there.
  EXPECT_NEAR(pixel(img, 80, 60)[0], 128, 3);

  // A new version of the picture is uploaded again.
  tex.rgba = {255, 0, 0, 255, 255, 0, 0, 255};
  // The id stays 3, so the version is what tells the new pixels from the ones already uploaded.
  tex.version = 2;
  renderer_->render(scene_, camera_, &ui);
  ASSERT_TRUE(renderer_->capture(img));
  EXPECT_EQ(pixel(img, 150, 10), (std::array<int, 3>{255, 0, 0}));

  CapturedImage blurred;
  ASSERT_TRUE(renderer_->captureBlurred(blurred, 4, 3));
  EXPECT_EQ(blurred.width, kWidth / 4);
  EXPECT_EQ(blurred.height, kHeight / 4);
  // The red corner bleeds into its grey surroundings.
  const auto edge = pixel(blurred, 24, 4);
  // Column 24 at quarter size covers columns 96 to 99 of the full picture, just left of the red
  // quad that starts at 100. Grey alone has equal red and green, so the excess of red comes from
  // the blur.
  EXPECT_GT(edge[0], edge[1] + 10);
}

}  // namespace
}  // namespace engine
