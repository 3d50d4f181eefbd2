#pragma once

#include <map>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/ShaderKind.h"
#include "engine/scene/Component.h"

namespace engine {

// Draws one mesh on its node. These are the material's base values; a
// MaterialParameters on the node or its nearest ancestor overrides them by
// parameter name (see docs/rendering.md for the names each look reads).
class MeshRenderer : public Component {
 public:
  // A primitive name or "models/<name>".
  std::string mesh = "cube";
  Color color = Color::white();
  ShaderKind shader = ShaderKind::Lit;
  // 0..1: how much the surface glows by itself.
  float emission = 0;
  std::map<std::string, float, std::less<>> floatParams;
  std::map<std::string, Color, std::less<>> colorParams;
  bool castShadows = true;
  bool receiveShadows = true;
  bool visible = true;
  // Drawn after the interface, over it (things flying into a HUD counter).
  bool overInterface = false;
};

}  // namespace engine
