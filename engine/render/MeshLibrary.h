#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/MeshData.h"
#include "engine/resources/ResourceRoot.h"

namespace engine {

// Meshes by the names MeshRenderer uses: a primitive ("cube") or a model
// file ("models/<name>" is resources/models/<name>.json). Each is built or
// read once and kept; a name that fails is reported once and then draws
// nothing.
class MeshLibrary {
 public:
  void setResourceRoot(std::optional<ResourceRoot> root) { root_ = std::move(root); }
  bool hasResourceRoot() const { return root_.has_value(); }

  // nullptr when the name is neither a primitive nor a readable model.
  const MeshData* find(std::string_view name);

  static constexpr std::string_view kModelPrefix = "models/";

 private:
  std::unique_ptr<MeshData> load(const std::string& name) const;

  std::optional<ResourceRoot> root_;
  // nullptr records a name that failed, so it is reported only once.
  std::map<std::string, std::unique_ptr<MeshData>, std::less<>> meshes_;
};

}  // namespace engine
