#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"

namespace engine {

// Where something was written, for errors: the file and the member path in it
// ("children[2].components[0]"; empty for the file's top level).
struct Origin {
  std::string file;
  std::string where;
};

struct ComponentDef {
  std::string type;
  // Tells apart two components of one type on a node when a variant overrides one.
  std::string id;
  // The members as authored, "type" and "id" included; the registered reader
  // of `type` makes sense of the rest.
  nlohmann::json members = nlohmann::json::object();
  Origin origin;
  // Members a variant replaced, and where it wrote them.
  std::map<std::string, Origin, std::less<>> memberOrigins;
};

// A node of a template after variants were applied. The defaults are the
// documented defaults of a member that is left out.
struct NodeDef {
  std::string name;
  Vec3 position{};
  Vec3 rotation{};  // Euler degrees, as Quat::euler takes them
  Vec3 scale{1, 1, 1};
  int layer = 0;
  std::string tag = "Untagged";
  bool active = true;
  std::vector<NodeDef> children;
  std::vector<ComponentDef> components;
};

struct TemplateDef {
  std::string path;  // resource path, no extension
  std::string file;  // the file it was read from
  NodeDef root;
};

}  // namespace engine
