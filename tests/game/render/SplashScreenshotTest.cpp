#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/WindowedApp.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiSystem.h"
#include "game/GameWindow.h"
#include "game/Scripts/Network/RequestManager.h"
#include "game/profile/PlayerController.h"
#include "tests/game/support/GameSceneHarness.h"
#include "tests/support/ServiceProcess.h"

namespace tarsel {
namespace {

struct Pixel {
  int r, g, b;
};

Pixel pixelAt(const engine::CapturedImage& image, float x, float y) {
  const int px = static_cast<int>(x);
  const int py = image.height - 1 - static_cast<int>(y);
  const uint8_t* p = &image.rgba[(static_cast<size_t>(py) * image.width + px) * 4];
  return {p[0], p[1], p[2]};
}

// The update dialogs as a player sees them: the panel over the darkened
// splash, with the red close button for a suggested update only.
TEST(SplashScreenshotTest, UpdateDialogsShowTheirPanelAndOnlyTheSoftOneCanBeClosed) {
  std::string why;
  ASSERT_TRUE(engine::WindowedApp::displayAvailable(&why)) << why;
  std::filesystem::path shots = std::filesystem::path(TARSEL_BIN_DIR).parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  for (const char* status : {"-1", "-2"}) {
    SCOPED_TRACE(status);
    const testing_scene::FreshProfile fresh("tarsel-splashshot");
    test_support::ServiceProcess service({"--status", status});
    ASSERT_FALSE(service.url().empty());
    ASSERT_TRUE(RequestManager::GetInstance().SetServiceOrigin(service.origin()));
    GameWindow::Options options{540, 960, false, 1, ""};
    options.scene = "ScSplash";
    GameWindow game(options);
    ASSERT_EQ(game.error(), "");
    std::string error;
    ASSERT_TRUE(game.start(&error)) << error;
    const std::string name = std::string("splash_") + (status[1] == '1' ? "soft" : "force");
    ASSERT_TRUE(game.screenshot(3.0, (shots / (name + ".png")).string(), &error)) << error;
    engine::CapturedImage image;
    ASSERT_TRUE(game.renderer()->capture(image));

    engine::Node* panel = game.runtime().scene().find("Panel");
    ASSERT_TRUE(panel);
    auto corners = game.runtime().ui().screenCorners(*panel);
    ASSERT_TRUE(corners) << "the dialog is not on screen";
    const engine::Vec2 low = (*corners)[0];
    const engine::Vec2 high = (*corners)[2];
    // The panel's slate blue at its middle, between the text and the button.
    const Pixel middle = pixelAt(image, (low.x + high.x) * 0.5f, low.y + (high.y - low.y) * 0.3f);
    EXPECT_GT(middle.b, middle.r);
    EXPECT_GT(middle.b, 40);
    // The darkened splash around it.
    const Pixel outside = pixelAt(image, 5, 5);
    EXPECT_LT(outside.r + outside.g + outside.b, 3 * 40);
    // Where the close button sits in the panel's top-right corner, below
    // its white cross.
    const float scale = (high.x - low.x) / 860.0f;
    const Pixel close = pixelAt(image, high.x - 84 * scale, high.y - 129 * scale);
    if (status[1] == '1') {
      EXPECT_GT(close.r, 150);
      EXPECT_LT(close.b, 100);
    } else {
      EXPECT_GT(close.b, close.r) << "a close button on a required update";
    }
  }
  RequestManager::GetInstance().SetServiceOrigin(RequestManager::DEFAULT_SERVICE_ORIGIN);
}

}  // namespace
}  // namespace tarsel
