#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/math/Vec2.h"

struct GLFWwindow;

namespace engine {

class Clock;
class Runtime;

// A key the game reacts to. The device's back key is Escape on the desktop.
struct KeyPress {
  // Upper-case letter or digit; 0 for other keys.
  char character = 0;
  bool back = false;
};

// The desktop window: a GL ES 3 context, the event pump and frame pacing.
// The mouse acts as one finger and the wheel as a pinch, so the game sees the
// same input it gets on a phone. Portrait 9:16 by default, resizable.
class WindowedApp {
 public:
  struct Options {
    int width = 540;
    int height = 960;
    std::string title = "Tarsel";
    // Hidden windows render offscreen (screenshots, tests).
    bool visible = true;
    // Samples of the window's own buffer. The renderer smooths edges in its
    // own frame, so the window needs none; any count still shows the frame.
    int samples = 0;
  };

  explicit WindowedApp(Options options);
  WindowedApp() : WindowedApp(Options{}) {}
  ~WindowedApp();
  WindowedApp(const WindowedApp&) = delete;
  WindowedApp& operator=(const WindowedApp&) = delete;

  // Whether a window can be opened at all (a display is there); `why` says
  // what is missing when not.
  static bool displayAvailable(std::string* why = nullptr);

  // False when no window could be made (no display, no GL ES 3); error() says why.
  bool ok() const { return window_ != nullptr; }
  const std::string& error() const { return error_; }

  // Drawable size in pixels (may differ from the window size on dense screens).
  Vec2 framebufferSize() const;
  bool shouldClose() const;
  void requestClose();

  // Delivers the window's pending events to `runtime`'s touch input, keys to
  // the key handler and size changes to the resize handler.
  void pollEvents(Runtime& runtime);
  // Shows the frame, then waits out the rest of the frame period when the
  // swap interval does not pace (vsync count 0).
  void present(const Clock& clock);
  // Real seconds since the previous call (the first call answers one period).
  double frameSeconds(const Clock& clock);

  void setKeyHandler(std::function<void(KeyPress)> handler) { onKey_ = std::move(handler); }
  void setResizeHandler(std::function<void(Vec2)> handler) { onResize_ = std::move(handler); }

  // The system clipboard.
  std::string clipboardText() const;
  void setClipboardText(const std::string& text);

  // While `filter` answers true the pointer belongs to something drawn over
  // the game (the developer tools' panels): presses and the wheel do not
  // reach the game. A press the game took still ends in the game.
  void setPointerFilter(std::function<bool()> filter) { pointerFilter_ = std::move(filter); }
  // The pointer in the game's screen points (pixels from the bottom left).
  Vec2 cursorPixels() const;
  // The window itself, for tools that draw into it; null when none opened.
  GLFWwindow* nativeWindow() const { return window_; }

 private:
  static void onScroll(GLFWwindow* window, double x, double y);
  static void onKey(GLFWwindow* window, int key, int scancode, int action, int mods);
  static void onFramebufferSize(GLFWwindow* window, int width, int height);
  static void onMouseButton(GLFWwindow* window, int button, int action, int mods);
  void applySwapInterval(const Clock& clock);

  GLFWwindow* window_ = nullptr;
  std::string error_;
  Runtime* runtime_ = nullptr;
  bool mouseDown_ = false;
  int swapInterval_ = -1;
  double lastFrame_ = -1;
  std::function<void(KeyPress)> onKey_;
  std::function<void(Vec2)> onResize_;
  std::function<bool()> pointerFilter_;
};

}  // namespace engine
