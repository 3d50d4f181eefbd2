#pragma once

#include <string>

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace tarsel {

// The front-most (last drawn) shown button of that name under `node`.
engine::Button* findShownButton(engine::Node* node, const std::string& name);

// The opacity a widget is drawn with: every group above it multiplies in.
float shownAlpha(const engine::Node* node);

}  // namespace tarsel
