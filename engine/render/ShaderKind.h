#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The looks a mesh can draw with; each is one shader program.
enum class ShaderKind { Lit, Unlit, Beam, Water, Ground, Fire, Glow };

constexpr int kShaderKindCount = 7;

inline std::optional<ShaderKind> shaderKindFromName(std::string_view name) {
  if (name == "lit") return ShaderKind::Lit;
  if (name == "unlit") return ShaderKind::Unlit;
  if (name == "beam") return ShaderKind::Beam;
  if (name == "water") return ShaderKind::Water;
  if (name == "ground") return ShaderKind::Ground;
  if (name == "fire") return ShaderKind::Fire;
  if (name == "glow") return ShaderKind::Glow;
  return std::nullopt;
}

// Light-emitting looks neither cast shadows nor write depth.
constexpr bool isAdditive(ShaderKind kind) {
  return kind == ShaderKind::Beam || kind == ShaderKind::Glow || kind == ShaderKind::Fire;
}

}  // namespace engine
