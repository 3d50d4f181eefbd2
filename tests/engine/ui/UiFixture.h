#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine::test {

// A scene with one canvas and the interface system, on a 1080 × 1920 screen
// unless a test says otherwise.
struct UiFixture {
  Scene scene{"Ui"};
  UiSystem ui{scene};
  Node* canvasNode = scene.createNode("Canvas");
  Canvas* canvas = canvasNode->addComponent<Canvas>();

  // A widget of `size` with its bottom-left corner at `corner` (canvas
  // units from the parent's bottom-left).
  Node* widget(const std::string& name, Vec2 corner, Vec2 size, Node* parent = nullptr) {
    Node* n = (parent ? parent : canvasNode)->createChild(name);
    auto* rect = n->addComponent<UiRect>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->anchoredPosition = corner;
    rect->sizeDelta = size;
    return n;
  }
  Node* imageWidget(const std::string& name, Vec2 corner, Vec2 size, Node* parent = nullptr) {
    Node* n = widget(name, corner, size, parent);
    n->addComponent<Image>();
    return n;
  }
};

}  // namespace engine::test
