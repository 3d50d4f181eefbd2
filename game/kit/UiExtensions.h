#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/math/Vec3.h"
#include "engine/ui/PointerRelay.h"

namespace engine {
class Button;
class Camera;
class Dropdown;
class Image;
class Node;
class Text;
}  // namespace engine

namespace tarsel {

// Wiring of interface widgets by name, as the screens do it.
class UiExtensions {
 public:
  // Canvas modes of GetUiPositionAsWorldPosition: drawn over the screen, or
  // placed in the world and drawn by a camera.
  static constexpr int RENDER_MODE_OVERLAY = 0;
  static constexpr int RENDER_MODE_CAMERA = 1;

  // Finds the button by name (the parent itself or a descendant), drops its
  // click listeners and adds `action` (and `action2` when given). A missing
  // button logs "Cannot find transform with name <name>" and nothing else.
  static void SetOnClickListener(engine::Node* parent, std::string_view buttonName,
                                 std::function<void()> action,
                                 std::function<void()> action2 = nullptr);
  static void SetOnClickListener(engine::Button* button, std::function<void()> action,
                                 std::function<void()> action2 = nullptr);
  static void RemoveOnClickListener(engine::Button* button);

  // The named child's widget; nullptr when the child or the widget is missing.
  static engine::Text* FindTextBox(engine::Node* parent, std::string_view childName);
  static engine::Image* FindImage(engine::Node* parent, std::string_view childName);
  static engine::Button* FindButton(engine::Node* parent, std::string_view childName);
  static engine::Dropdown* FindDropdown(engine::Node* parent, std::string_view childName);

  // Makes the widgets of a template instantiated under `dialog` the dialog's
  // own, so code finds them by name right under it; the template's
  // full-screen tap catcher moves to the dialog when it has no Image. The
  // emptied template node is deleted.
  static void AdoptTemplateContent(engine::Node* dialog, engine::Node* content);

  static void ClearText(engine::Text* text);
  // Writes the node's text box; nothing when the node or its Text is missing.
  static void SetText(engine::Node* node, std::string text);

  // Adds an entry to the node's pointer relay (made when missing); entries
  // accumulate.
  static void SetPointerListener(engine::Node* node, std::function<void()> action,
                                 engine::PointerEventKind kind);
  static void SetTouchDownListener(engine::Node* node, std::function<void()> action);
  static void SetTouchUpListener(engine::Node* node, std::function<void()> action);
  static void SetClickable(engine::Button* button, bool flag);

  // The world point on the widget's plane under its screen position, seen
  // through `camera`: for an overlay canvas the widget's own position is its
  // screen pixel; for a camera canvas it is the camera's projection of it.
  // Zero when the camera's ray misses the plane. Another mode logs "Mode not
  // supported" and gives zero.
  static engine::Vec3 GetUiPositionAsWorldPosition(const engine::Node* rect,
                                                   const engine::Camera* camera, int renderMode);
};

}  // namespace tarsel
