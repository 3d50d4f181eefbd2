#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

// Maps a component "type" in templates to the code that adds it to a node.
// Modules register their readers at start-up; instantiation refuses a
// template that names a type nobody registered.
class ComponentRegistry {
 public:
  // Adds what `members` describes to `node`. On failure returns false with
  // `error` naming the member relative to the component, in MemberReader's
  // shape ("size: expected an array of 3 numbers, got \"big\""); the loader
  // adds the file and where the component sits.
  using Reader = std::function<bool(Node& node, const nlohmann::json& members, std::string& error)>;

  // A second reader for the same type replaces the first.
  void add(std::string type, Reader reader);
  const Reader* find(std::string_view type) const;
  std::vector<std::string> types() const;

 private:
  std::map<std::string, Reader, std::less<>> readers_;
};

}  // namespace engine
