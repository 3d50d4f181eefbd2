// The game in a visible window, as ./play shows it: after a few turns of the
// window's own loop, the window's own buffer holds the frame the renderer
// drew (the board, not black), on a plain window and on a multisampled one,
// with no GL error left by showing it.
#include <gtest/gtest.h>

#define GLFW_INCLUDE_ES3
#define GL_GLEXT_PROTOTYPES
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/WindowedApp.h"
#include "engine/platform/FileOps.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/GameWindow.h"
#include "game/SceneHost.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Menu/MenuController.h"
#include "game/kit/XConst.h"
#include "game/profile/PlayerController.h"
#include "tests/game/support/GameSceneHarness.h"

namespace tarsel {
namespace {

// What the window's own (default) framebuffer holds, top row first: read
// before the swap, so other windows on the display cannot cover it.
bool readWindowBuffer(int width, int height, engine::CapturedImage& out) {
  std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  if (glGetError() != GL_NO_ERROR) return false;
  out.width = width;
  out.height = height;
  out.rgba.resize(rows.size());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(&rows[static_cast<size_t>(height - 1 - y) * row], row, &out.rgba[y * row]);
  return true;
}

// One window after the other in one program: two visible windows at once
// would cover each other on the display.
void expectWindowShowsTheFrame(int samples) {
  std::string why;
  ASSERT_TRUE(engine::WindowedApp::displayAvailable(&why))
      << "a window needs a display (./test starts a virtual one): " << why;
  const testing_scene::FreshProfile fresh("tarsel-window-test-" + std::to_string(samples));
  engine::FileRead level = engine::FileOps::readFile(std::string(TARSEL_FIXTURE_DIR) +
                                                     "/levels/light_mirror_plant.json");
  ASSERT_TRUE(level.ok());

  // Small enough to lie wholly on the test display, so the server keeps
  // every pixel of it.
  GameWindow::Options options;
  options.width = 360;
  options.height = 640;
  options.visible = true;
  options.levelText = level.bytes;
  options.windowSamples = samples;
  GameWindow game(options);
  ASSERT_EQ(game.error(), "");
  std::string error;
  ASSERT_TRUE(game.start(&error)) << error;
  GLint granted = -1;
  glGetIntegerv(GL_SAMPLES, &granted);
  if (samples > 0 && granted <= 1) {
    std::printf("the display has no multisampled window; that case is not tried\n");
    return;
  }
  while (glGetError() != GL_NO_ERROR) {
  }

  // The board settles on the fast clock; then the window's loop draws and shows.
  game.host().advanceFrames(300);
  for (int i = 0; i < 3; ++i)
    game.frame();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "showing the frame failed";

  // One more turn of the loop, the window's buffer read between drawing and the swap.
  engine::CapturedImage frame, shown;
  bool read = false;
  GLenum drawError = GL_NO_ERROR;
  engine::Runtime& runtime = game.runtime();
  runtime.setDrawHook([&] {
    game.renderer()->render(runtime.scene(), runtime.mainCamera(), &runtime.ui().drawList());
    drawError = glGetError();
    const engine::Vec2 size = game.app().framebufferSize();
    read = readWindowBuffer(static_cast<int>(size.x), static_cast<int>(size.y), shown);
  });
  game.frame();
  runtime.setDrawHook({});
  EXPECT_EQ(drawError, static_cast<GLenum>(GL_NO_ERROR)) << "showing the frame failed";
  ASSERT_TRUE(read);
  ASSERT_TRUE(game.renderer()->capture(frame));
  ASSERT_EQ(shown.width, frame.width);
  ASSERT_EQ(shown.height, frame.height);

  // The window holds the renderer's picture, and that picture holds a board:
  // many pixels differ from the sky in the top corner.
  long far = 0, board = 0;
  const uint8_t* sky = &frame.rgba[0];
  for (size_t i = 0; i < frame.rgba.size(); i += 4) {
    int diff = 0, fromSky = 0;
    for (int c = 0; c < 3; ++c) {
      diff = std::max(diff, std::abs(frame.rgba[i + c] - shown.rgba[i + c]));
      fromSky = std::max(fromSky, std::abs(shown.rgba[i + c] - sky[c]));
    }
    if (diff > 8) ++far;
    if (fromSky > 40) ++board;
  }
  const long pixels = static_cast<long>(frame.width) * frame.height;
  EXPECT_LT(far, pixels / 100) << "the window does not show the drawn frame";
  EXPECT_GT(board, pixels / 5) << "no board in the window";
}

engine::Button* shownButton(engine::Node* node, const std::string& name) {
  if (!node || !node->activeInHierarchy()) return nullptr;
  engine::Button* found = nullptr;
  if (node->name() == name) found = node->getComponent<engine::Button>();
  for (engine::Node* child : node->children())
    if (engine::Button* b = shownButton(child, name)) found = b;
  return found;
}

// As ./play starts: the menu; a tap on the first level's marker and Play in
// its info dialog open the level, and the window shows its board.
void expectTheMenuLeadsToTheBoard() {
  std::string why;
  ASSERT_TRUE(engine::WindowedApp::displayAvailable(&why)) << why;
  const testing_scene::FreshProfile fresh("tarsel-window-menu-test");
  PlayerController::GetInstance().SetPolicyAccepted(true);
  GameWindow::Options options;
  options.width = 360;
  options.height = 640;
  options.scene = std::string(XConst::SCENE_MAIN_MENU);
  GameWindow game(options);
  ASSERT_EQ(game.error(), "");
  std::string error;
  ASSERT_TRUE(game.start(&error)) << error;
  ASSERT_NE(game.menu(), nullptr) << "the window opens on the menu";
  engine::HeadlessHost& host = game.host();
  auto tap = [&](const std::string& name) {
    engine::Button* button = game.menu() ? shownButton(game.menu()->canvas, name) : nullptr;
    if (!button) return false;
    auto corners = game.runtime().ui().screenCorners(*button->node());
    if (!corners) return false;
    host.tap(((*corners)[0] + (*corners)[2]) * 0.5f);
    host.advanceSeconds(1.5);
    return true;
  };
  host.advanceSeconds(2);
  ASSERT_TRUE(tap("BtnPlay")) << "the landing page's Play";
  host.advanceSeconds(6);
  engine::Node* marker = game.runtime().scene().find("Level1");
  ASSERT_NE(marker, nullptr);
  const engine::Vec3 at = game.menu()->cam->worldToScreenPoint(marker->position());
  host.tap({at.x, at.y});
  host.advanceSeconds(1.5);
  ASSERT_TRUE(tap("BtnPlay")) << "the level info's Play";
  host.advanceSeconds(2);
  ASSERT_EQ(game.scenes()->current(), XConst::SCENE_GAMEPLAY);
  ASSERT_NE(game.controller(), nullptr);
  ASSERT_NE(game.controller()->sharedData, nullptr);
  host.advanceFrames(300);
  for (int i = 0; i < 3; ++i)
    game.frame();
  EXPECT_TRUE(game.controller()->sharedData->IsCurrentStatePlaying());
  EXPECT_FALSE(game.controller()->sharedData->entityList.empty()) << "level 1's board is built";
  engine::CapturedImage frame;
  ASSERT_TRUE(game.renderer()->capture(frame));
  long board = 0;
  const uint8_t* sky = &frame.rgba[0];
  for (size_t i = 0; i < frame.rgba.size(); i += 4) {
    int fromSky = 0;
    for (int c = 0; c < 3; ++c)
      fromSky = std::max(fromSky, std::abs(frame.rgba[i + c] - sky[c]));
    if (fromSky > 40) ++board;
  }
  EXPECT_GT(board, static_cast<long>(frame.width) * frame.height / 5) << "no board in the window";
}

// One program for every visible window: two at once would cover each other.
TEST(VisibleWindowTest, WindowShowsTheRenderersFrameOnPlainAndMultisampledWindows) {
  for (int samples : {0, 4}) {
    SCOPED_TRACE(std::to_string(samples) + " window samples");
    expectWindowShowsTheFrame(samples);
  }
  SCOPED_TRACE("from the menu to the board");
  expectTheMenuLeadsToTheBoard();
}

}  // namespace
}  // namespace tarsel
