/*
 * Keeps one entry per component type name, holding a reader and, when registered through
 * addFactory, the factory that reader wraps. Both ways of registering replace the whole entry and
 * raise the version, while a refused registration logs an error and changes neither. Lookups hand
 * out pointers into the map.
 */
#include "engine/resources/ComponentRegistry.h"

#include "engine/core/Log.h"

namespace engine {

void ComponentRegistry::add(std::string type, Reader reader) {
  if (type.empty() || !reader) {
    Log::error("ComponentRegistry::add: a reader needs a type name and a function (type \"" + type +
               "\")");
    return;
  }
  // The empty factory also clears one from an earlier addFactory for this type, so findFactory
  // returns nullptr and the new reader is used.
  entries_[std::move(type)] = Entry{std::move(reader), {}};
  ++version_;
}

void ComponentRegistry::addFactory(std::string type, Factory factory) {
  if (type.empty() || !factory) {
    Log::error(
        "ComponentRegistry::addFactory: a factory needs a type name and a function (type \"" +
        type + "\")");
    return;
  }
  // Captures copies of both, as the originals are moved into the map below.
  Reader reader = [factory, type](Node& node, const nlohmann::json& members, std::string& error) {
    Apply apply;
    if (!factory(members, apply, error)) return false;
    if (!apply) {
      error = "the \"" + type + "\" factory gave nothing to apply";
      return false;
    }
    return apply(node, error);
  };
  entries_[std::move(type)] = Entry{std::move(reader), std::move(factory)};
  ++version_;
}

const ComponentRegistry::Reader* ComponentRegistry::find(std::string_view type) const {
  auto it = entries_.find(type);
  return it == entries_.end() ? nullptr : &it->second.reader;
}

const ComponentRegistry::Factory* ComponentRegistry::findFactory(std::string_view type) const {
  auto it = entries_.find(type);
  return it == entries_.end() || !it->second.factory ? nullptr : &it->second.factory;
}

std::vector<std::string> ComponentRegistry::types() const {
  std::vector<std::string> out;
  for (const auto& [type, entry] : entries_)
    out.push_back(type);
  return out;
}

}  // namespace engine
