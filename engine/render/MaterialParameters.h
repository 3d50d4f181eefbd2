#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class Node;

// The named shader parameters of one mesh's material: colours, floats and
// integers by name. Game code writes them (a beam's colour and fade mask, a
// mirror's shimmer); the renderer reads them when it draws a mesh: a mesh
// uses the parameters on its own node, else its nearest ancestor's.
class MaterialParameters : public Component {
 public:
  // The parameters of `node`'s material, added when it has none yet.
  static MaterialParameters* Of(Node& node);

  void SetColor(std::string_view name, Color value) { colors_[std::string(name)] = value; }
  void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
  void SetInt(std::string_view name, int32_t value) { ints_[std::string(name)] = value; }
  // nullopt for a parameter never written.
  std::optional<Color> GetColor(std::string_view name) const;
  std::optional<float> GetFloat(std::string_view name) const;
  std::optional<int32_t> GetInt(std::string_view name) const;

 private:
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int32_t, std::less<>> ints_;
};

}  // namespace engine
