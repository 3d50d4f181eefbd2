#include "engine/app/WindowedApp.h"

#define GLFW_INCLUDE_ES3
#define GL_GLEXT_PROTOTYPES
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/app/Runtime.h"
#include "engine/time/Clock.h"

namespace engine {
namespace {

constexpr int kMouseFinger = 0;

// GLFW keeps one error callback for the process; the last message explains a
// failed window creation.
std::string& lastGlfwError() {
  static std::string message;
  return message;
}

void rememberGlfwError(int code, const char* description) {
  lastGlfwError() =
      std::string(description ? description : "unknown") + " (" + std::to_string(code) + ")";
}

WindowedApp* appOf(GLFWwindow* window) {
  return static_cast<WindowedApp*>(glfwGetWindowUserPointer(window));
}

// GLFW stays initialised for the rest of the process once it works: closing
// the last connection makes a virtual X server reset, and a window opened
// right after would find no display.
bool initGlfw(std::string* why) {
  static int state = 0;  // 0 not tried, 1 ready, -1 failed
  if (state == 0) {
    // Set before glfwInit, which GLFW allows, so that a failed initialisation leaves its message
    // too.
    glfwSetErrorCallback(rememberGlfwError);
    state = glfwInit() ? 1 : -1;
    if (state == 1) std::atexit(glfwTerminate);
  }
  if (state < 0 && why) *why = "no display: " + lastGlfwError();
  return state > 0;
}

}  // namespace

bool WindowedApp::displayAvailable(std::string* why) {
  return initGlfw(why);
}

WindowedApp::WindowedApp(Options options) {
  if (!initGlfw(&error_)) return;
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_SAMPLES, std::max(options.samples, 0));
  window_ = glfwCreateWindow(std::max(options.width, 1), std::max(options.height, 1),
                             options.title.c_str(), nullptr, nullptr);
  if (!window_) {
    error_ = "cannot open an OpenGL ES 3 window: " + lastGlfwError();
    return;
  }
  glfwMakeContextCurrent(window_);
  glfwSetWindowUserPointer(window_, this);
  glfwSetScrollCallback(window_, onScroll);
  glfwSetKeyCallback(window_, onKey);
  glfwSetFramebufferSizeCallback(window_, onFramebufferSize);
  glfwSetMouseButtonCallback(window_, onMouseButton);
}

WindowedApp::~WindowedApp() {
  if (!window_) return;
  glfwDestroyWindow(window_);
}

Vec2 WindowedApp::framebufferSize() const {
  int w = 1, h = 1;
  if (window_) glfwGetFramebufferSize(window_, &w, &h);
  // Neither side goes below 1, even without a window or while it is minimised, so callers can
  // divide by the result.
  return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

bool WindowedApp::shouldClose() const {
  return !window_ || glfwWindowShouldClose(window_);
}

void WindowedApp::requestClose() {
  if (window_) glfwSetWindowShouldClose(window_, GLFW_TRUE);
}

Vec2 WindowedApp::cursorPixels() const {
  double x = 0, y = 0;
  glfwGetCursorPos(window_, &x, &y);
  int ww = 1, wh = 1;
  glfwGetWindowSize(window_, &ww, &wh);
  Vec2 fb = framebufferSize();
  // The cursor comes in window units and the framebuffer may be denser: a window 800 wide over
  // 1600 pixels gives a factor of 2, so x 100 becomes 200.
  float sx = fb.x / static_cast<float>(std::max(ww, 1));
  float sy = fb.y / static_cast<float>(std::max(wh, 1));
  // The game's screen points start at the bottom left.
  return {static_cast<float>(x) * sx, fb.y - static_cast<float>(y) * sy};
}

void WindowedApp::pollEvents(Runtime& runtime) {
  if (!window_) return;
  // The callbacks run inside glfwPollEvents and read this pointer. Outside the call it is null and
  // mouse and wheel events are dropped, so no Runtime is held on to between polls.
  runtime_ = &runtime;
  glfwPollEvents();
  // One move per poll with the latest position, sent after the events so that a press from this
  // poll comes first.
  if (mouseDown_) runtime.touch().pointerMove(kMouseFinger, cursorPixels());
  runtime_ = nullptr;
}

void WindowedApp::onMouseButton(GLFWwindow* window, int button, int action, int /*mods*/) {
  WindowedApp* app = appOf(window);
  if (!app || !app->runtime_ || button != GLFW_MOUSE_BUTTON_LEFT) return;
  Vec2 at = app->cursorPixels();
  if (action == GLFW_PRESS && app->pointerFilter_ && app->pointerFilter_()) return;
  if (action == GLFW_PRESS) {
    app->mouseDown_ = true;
    app->runtime_->touch().pointerDown(kMouseFinger, at);
  } else if (action == GLFW_RELEASE && app->mouseDown_) {
    app->mouseDown_ = false;
    app->runtime_->touch().pointerUp(kMouseFinger, at);
  }
}

void WindowedApp::onScroll(GLFWwindow* window, double /*x*/, double y) {
  WindowedApp* app = appOf(window);
  if (app && app->pointerFilter_ && app->pointerFilter_()) return;
  if (app && app->runtime_) app->runtime_->touch().wheel(static_cast<float>(y));
}

void WindowedApp::onKey(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/) {
  WindowedApp* app = appOf(window);
  // Repeats of a held key arrive as GLFW_REPEAT and are ignored along with releases.
  if (!app || action != GLFW_PRESS || !app->onKey_) return;
  KeyPress press;
  if (key == GLFW_KEY_ESCAPE) {
    press.back = true;
  } else if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) {
    press.character = static_cast<char>('A' + (key - GLFW_KEY_A));
  } else if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) {
    press.character = static_cast<char>('0' + (key - GLFW_KEY_0));
  } else {
    return;
  }
  app->onKey_(press);
}

void WindowedApp::onFramebufferSize(GLFWwindow* window, int width, int height) {
  WindowedApp* app = appOf(window);
  if (app && app->onResize_)
    app->onResize_(
        {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))});
}

void WindowedApp::applySwapInterval(const Clock& clock) {
  int wanted = clock.vSyncCount();
  if (wanted == swapInterval_) return;
  swapInterval_ = wanted;
  glfwSwapInterval(wanted);
}

double WindowedApp::frameSeconds(const Clock& clock) {
  double now = glfwGetTime();
  // A negative lastFrame_ means no frame has been timed yet; that first frame is given the target
  // period.
  double dt = lastFrame_ < 0 ? clock.targetFramePeriod() : now - lastFrame_;
  lastFrame_ = now;
  // A stall (a dragged window, a breakpoint) must not turn into a burst of steps.
  return std::clamp(dt, 0.0, 0.25);
}

void WindowedApp::present(const Clock& clock) {
  if (!window_) return;
  applySwapInterval(clock);
  glfwSwapBuffers(window_);
  // Displays that ignore the swap interval (virtual ones) still get the
  // target rate, so power saving really saves.
  double period = clock.targetFramePeriod();
  // At 60 frames a second the period is 16.7 ms. A frame done after 6 ms is under the 15 ms mark,
  // so it sleeps about 9.8 ms, up to 95 percent of the period; the rest leaves room for a sleep
  // that wakes late.
  double spent = lastFrame_ < 0 ? 0 : glfwGetTime() - lastFrame_;
  if (spent < period * 0.9)
    std::this_thread::sleep_for(std::chrono::duration<double>(period * 0.95 - spent));
}

std::string WindowedApp::clipboardText() const {
  // GLFW answers null when the clipboard holds no text, and a std::string must not be built from
  // null.
  const char* text = window_ ? glfwGetClipboardString(window_) : nullptr;
  return text ? text : "";
}

void WindowedApp::setClipboardText(const std::string& text) {
  if (window_) glfwSetClipboardString(window_, text.c_str());
}

}  // namespace engine
