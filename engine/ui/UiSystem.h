#pragma once

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/input/ListenerHandle.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Camera;
class Dropdown;
class Node;
class Scene;
class TouchInput;
struct Finger;

// The interface of one scene: lays out every active Canvas with its widgets,
// routes the fingers of a TouchInput to buttons, relays and drop-downs, and
// fills the draw list the renderer draws over the scene.
//
// Constructing it makes it the scene's UiSystem service; destroy it before
// its scene. Each frame the app calls update() after the late-frame work and
// hands drawList() to the renderer. Taps are routed while TouchInput
// delivers; fingers that go down over the interface are marked
// startedOverGui, so tap selection of board objects ignores them.
class UiSystem {
 public:
  explicit UiSystem(Scene& scene);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // A fresh id for a UiTexture (fonts, atlases, captures), unique in the process.
  static int newTextureId();

  // Pixels; each side at least one.
  void setScreenSize(Vec2 pixels);
  Vec2 screenSize() const { return screen_; }
  // Pixels from each screen edge; negative insets count as 0.
  void setSafeArea(SafeAreaInsets insets);
  const SafeAreaInsets& safeArea() const { return safeArea_; }

  // Routes this input's fingers from now on (replacing an earlier attach)
  // and answers its over-the-interface question.
  void attach(TouchInput& input);
  void detach();

  // Ends the interface's frame: lays out every widget. The draw list is
  // filled (back to front) when drawList() is first asked for after it, so a
  // headless run that never draws never builds one.
  void update();
  const UiDrawList& drawList();
  // The same into another list (cleared first).
  void buildDrawList(UiDrawList& out);
  // Computes every widget's rectangle now (update and the queries do it).
  void layout();

  // The front-most widget with a tap target (an Image or Text with
  // raycastTarget, an open drop-down's list) under a screen point, not
  // under an opacity group that lets taps through; nullptr when none.
  Node* raycast(Vec2 pixels);
  // Over a tap target, or anywhere while a drop-down's list is open (the
  // tap that closes it belongs to the interface).
  bool isOverInterface(Vec2 pixels);
  // A finger of the attached input is down on the interface now: the lead
  // checks it before treating the touch as a board touch.
  bool pointerOverInterface() const;
  // A finger lifted in the last delivered frame had gone down on the interface.
  bool consumedTapThisFrame() const { return consumedTap_; }

  // Screen corners (pixels; bottom-left, bottom-right, top-right, top-left)
  // of a widget as last laid out; nullopt for a node not under an active canvas.
  std::optional<std::array<Vec2, 4>> screenCorners(const Node& node);
  // The widget's pivot in screen pixels.
  std::optional<Vec2> screenPoint(const Node& node);
  // The widget's size in its canvas's units.
  std::optional<Vec2> canvasSize(const Node& node);
  // Canvas units ↔ screen pixels for the canvas this node is under (or is).
  std::optional<Vec2> screenToCanvas(const Node& canvasOrWidget, Vec2 pixels);
  std::optional<Vec2> canvasToScreen(const Node& canvasOrWidget, Vec2 canvasPoint);

  // Interface ↔ world through a camera: the world point `distance` in front
  // of the camera under a screen point, and a world point's screen pixel.
  static Vec3 screenToWorld(const Camera& camera, Vec2 pixels, float distance);
  static Vec2 worldToScreen(const Camera& camera, Vec3 world);
  // Where the camera's ray through a screen point meets a plane; nullopt
  // when it runs parallel to the plane or away from it.
  static std::optional<Vec3> screenToWorldOnPlane(const Camera& camera, Vec2 pixels,
                                                  Vec3 planePoint, Vec3 planeNormal);

 private:
  friend class Canvas;
  void addCanvas(Canvas* canvas);
  void removeCanvas(Canvas* canvas);

  struct Affine {
    Vec2 origin, ax, ay;
    Vec2 apply(Vec2 p) const { return origin + ax * p.x + ay * p.y; }
    std::optional<Vec2> invert(Vec2 screen) const;
  };
  struct Entry {
    Node* node = nullptr;
    int canvas = 0;  // index of the canvas entry
    Vec2 size, pivot;
    Affine toScreen;
    float alpha = 1;
    bool blocksRaycasts = true;
    Vec2 localMin() const { return {-pivot.x * size.x, -pivot.y * size.y}; }
  };
  // A text's last layout, kept while its inputs stay the same.
  struct TextCacheEntry {
    std::string text;
    Vec2 box;
    const Font* font = nullptr;
    TextLayoutOptions options;
    bool autoShrink = false;
    float minFontSize = 0;
    TextLayoutResult laid;
    bool seen = false;
  };
  struct Press {
    int targetId = 0;
    int hoverId = 0;
    bool overInterface = false;
  };

  void layoutNode(Node& node, int parentIndex, int canvasIndex, const Canvas& canvas, float scale,
                  const class Mat4& screenFromWorld);
  const Entry* entryOf(const Node& node) const;
  bool isTapTarget(const Node& node) const;
  // The nearest node, this one or above within its canvas, that takes
  // pointer events; nullptr when none.
  Node* pointerTargetOf(Node* hit) const;
  void onFingerDown(const Finger& finger);
  void onFingerUp(const Finger& finger);
  void onFrameFingers();
  void sendPointer(Node* target, int kind, const Finger& finger);
  bool dropdownRowAt(Vec2 pixels, Dropdown*& dropdown, int& row);
  // Fills the list from the current layout.
  void emitDrawList(UiDrawList& out);
  void emitWidget(const Entry& e, UiDrawList& out);
  void emitDropdownList(const Entry& e, Dropdown& dropdown, UiDrawList& out);
  void addQuad(UiDrawList& out, const Affine& a, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax,
               Color color, const UiTexture* texture);

  Scene& scene_;
  Vec2 screen_{1080, 1920};
  SafeAreaInsets safeArea_;
  std::vector<int> canvasIds_;  // enabled canvases, in the order they came
  std::vector<Entry> entries_;
  std::unordered_map<int, size_t> entryById_;
  UiDrawList drawList_;
  bool drawListStale_ = true;

  TouchInput* input_ = nullptr;
  ListenerHandle downListener_, upListener_, gestureListener_;
  std::unordered_map<int, Press> presses_;  // by finger index
  bool consumedTap_ = false;
  int openDropdownId_ = 0;
  std::unordered_map<int, TextCacheEntry> textCache_;  // by node id
};

}  // namespace engine
