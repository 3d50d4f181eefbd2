#include "engine/render/MeshLibrary.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/internal/Primitives.h"

namespace engine {

const MeshData* MeshLibrary::find(std::string_view name) {
  auto it = meshes_.find(name);
  if (it == meshes_.end()) {
    std::string key(name);
    // Map entries stay in place when others are added, and none is erased here, so the returned
    // pointer holds as long as the library does.
    it = meshes_.emplace(key, load(key)).first;
  }
  return it->second.get();
}

std::unique_ptr<MeshData> MeshLibrary::load(const std::string& name) const {
  if (auto primitive = Primitives::build(name)) return std::make_unique<MeshData>(*primitive);
  if (name.rfind(kModelPrefix, 0) != 0) {
    Log::error("Mesh \"" + name + "\": not a primitive and not a models/<name> path");
    return nullptr;
  }
  if (!root_) {
    Log::error("Mesh \"" + name + "\": no resource root to read models from");
    return nullptr;
  }
  std::string why;
  auto text = root_->readText(name, ".json", &why);
  if (!text) {
    Log::error("Mesh \"" + name + "\": " + why);
    return nullptr;
  }
  // The false turns exceptions off: bad text comes back as a discarded value, tested next.
  const auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded()) {
    Log::error("resources/" + name + ".json: not valid JSON");
    return nullptr;
  }
  auto mesh = MeshData::fromModel(json, why);
  if (!mesh) {
    Log::error("resources/" + name + ".json: " + why);
    return nullptr;
  }
  return std::make_unique<MeshData>(std::move(*mesh));
}

}  // namespace engine
