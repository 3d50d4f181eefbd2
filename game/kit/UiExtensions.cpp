/*
 * Looks up interface widgets by name, wires clicks and pointer events to them, and converts a
 * widget's position to a world point. The methods are static and keep no state; what they set
 * lives on the nodes and widgets. Click wiring replaces the listeners already there, while pointer
 * wiring adds to them.
 */
#include "game/kit/UiExtensions.h"

#include "engine/core/Log.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/Scripts/ExtensionMethods/TransformExtensions.h"
#include "game/Scripts/Utils/VantorUtils.h"

namespace tarsel {
namespace {

// The component has to sit on the named node itself; one on a node further down is not looked for.
// A missing node and a missing component give the same nullptr.
template <class T>
T* findWidget(engine::Node* parent, std::string_view name) {
  engine::Node* n = TransformExtensions::FindChildByName(parent, name);
  return n ? n->getComponent<T>() : nullptr;
}

}  // namespace

void UiExtensions::SetOnClickListener(engine::Node* parent, std::string_view buttonName,
                                      std::function<void()> action, std::function<void()> action2) {
  engine::Node* n = VantorUtils::findChildByName(parent, buttonName);
  engine::Button* button = n ? n->getComponent<engine::Button>() : nullptr;
  if (!button) {
    engine::Log::warning("Cannot find transform with name " + std::string(buttonName));
    return;
  }
  SetOnClickListener(button, std::move(action), std::move(action2));
}

void UiExtensions::SetOnClickListener(engine::Button* button, std::function<void()> action,
                                      std::function<void()> action2) {
  if (!button) return;
  // Clearing first lets a screen wire the same button again without one click running its old
  // action too. With both actions empty the button is left with no listeners.
  button->removeAllClickListeners();
  if (action) button->addClickListener(std::move(action));
  if (action2) button->addClickListener(std::move(action2));
}

void UiExtensions::RemoveOnClickListener(engine::Button* button) {
  if (button) button->removeAllClickListeners();
}

engine::Text* UiExtensions::FindTextBox(engine::Node* parent, std::string_view name) {
  return findWidget<engine::Text>(parent, name);
}
engine::Image* UiExtensions::FindImage(engine::Node* parent, std::string_view name) {
  return findWidget<engine::Image>(parent, name);
}
engine::Button* UiExtensions::FindButton(engine::Node* parent, std::string_view name) {
  return findWidget<engine::Button>(parent, name);
}
engine::Dropdown* UiExtensions::FindDropdown(engine::Node* parent, std::string_view name) {
  return findWidget<engine::Dropdown>(parent, name);
}

void UiExtensions::AdoptTemplateContent(engine::Node* dialog, engine::Node* content) {
  if (!dialog || !content) return;
  // Each move takes a child out of content, so index 0 is the next one each time; a rising index
  // would skip every second child.
  while (content->childCount() > 0)
    content->child(0)->setParent(dialog, false);
  // An Image already on the dialog is kept as it is. Otherwise only the colour and the raycast
  // flag are carried over to the new one.
  if (!dialog->getComponent<engine::Image>()) {
    if (auto* catcher = content->getComponent<engine::Image>()) {
      auto* image = dialog->addComponent<engine::Image>();
      image->color = catcher->color;
      image->raycastTarget = catcher->raycastTarget;
    }
  }
  // This comes last: the children must have moved out and the catcher's values must be copied
  // before the node that holds them is destroyed.
  dialog->scene().destroyImmediate(content);
}

void UiExtensions::ClearText(engine::Text* text) {
  if (text) text->text.clear();
}

void UiExtensions::SetText(engine::Node* node, std::string text) {
  if (auto* box = node ? node->getComponent<engine::Text>() : nullptr) box->text = std::move(text);
}

void UiExtensions::SetPointerListener(engine::Node* node, std::function<void()> action,
                                      engine::PointerEventKind kind) {
  // An empty action is refused here because calling an empty std::function later, on the event,
  // would throw.
  if (!node || !action) return;
  auto* relay = node->getComponent<engine::PointerRelay>();
  if (!relay) relay = node->addComponent<engine::PointerRelay>();
  // The wrapper owns the action and drops the event data, so callers can pass a plain function
  // without arguments.
  relay->add(kind, [action = std::move(action)](const engine::PointerEventData&) { action(); });
}

void UiExtensions::SetTouchDownListener(engine::Node* node, std::function<void()> action) {
  SetPointerListener(node, std::move(action), engine::PointerEventKind::Down);
}

void UiExtensions::SetTouchUpListener(engine::Node* node, std::function<void()> action) {
  SetPointerListener(node, std::move(action), engine::PointerEventKind::Up);
}

void UiExtensions::SetClickable(engine::Button* button, bool flag) {
  if (button) button->interactable = flag;
}

engine::Vec3 UiExtensions::GetUiPositionAsWorldPosition(const engine::Node* rect,
                                                        const engine::Camera* camera,
                                                        int renderMode) {
  // The mode is checked before the pointers, so an unsupported one is logged even when the widget
  // or the camera is null.
  if (renderMode != RENDER_MODE_OVERLAY && renderMode != RENDER_MODE_CAMERA) {
    engine::Log::error("Mode not supported");
    return {};
  }
  if (!rect || !camera) return {};
  const engine::Vec3 world = rect->position();
  // Overlay widgets sit at their screen pixel (the canvas maps units to
  // pixels); camera canvases are projected first.
  const engine::Vec2 screen = renderMode == RENDER_MODE_OVERLAY
                                  ? engine::Vec2{world.x, world.y}
                                  : engine::UiSystem::worldToScreen(*camera, world);
  // The plane passes through the widget's position with its forward direction as the normal. An
  // overlay widget at (540, 960, 0) thus has pixel (540, 960) cast through the camera onto the
  // plane through that same point.
  auto hit = engine::UiSystem::screenToWorldOnPlane(*camera, screen, world, rect->forward());
  return hit ? *hit : engine::Vec3{};
}

}  // namespace tarsel
