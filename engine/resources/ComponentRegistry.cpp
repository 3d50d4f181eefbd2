#include "engine/resources/ComponentRegistry.h"

#include "engine/core/Log.h"

namespace engine {

void ComponentRegistry::add(std::string type, Reader reader) {
  if (type.empty() || !reader) {
    Log::error("ComponentRegistry::add: a reader needs a type name and a function (type \"" + type +
               "\")");
    return;
  }
  readers_[std::move(type)] = std::move(reader);
}

const ComponentRegistry::Reader* ComponentRegistry::find(std::string_view type) const {
  auto it = readers_.find(type);
  return it == readers_.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::types() const {
  std::vector<std::string> out;
  for (const auto& [type, reader] : readers_)
    out.push_back(type);
  return out;
}

}  // namespace engine
