#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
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

  // Adds one already checked component to a copy. It fails only for what
  // depends on the node itself, with an error shaped as a Reader's.
  using Apply = std::function<bool(Node& node, std::string& error)>;
  // The faster form of a Reader: checks `members` once per template component
  // and hands back the Apply that every copy of the template then calls, so
  // the JSON is not read again for each copy. Errors as for Reader.
  using Factory =
      std::function<bool(const nlohmann::json& members, Apply& apply, std::string& error)>;

  // A second reader or factory for the same type replaces the first.
  void add(std::string type, Reader reader);
  void addFactory(std::string type, Factory factory);
  // For a type registered with a factory: a reader that prepares and applies at once.
  const Reader* find(std::string_view type) const;
  // nullptr for types registered with a plain reader.
  const Factory* findFactory(std::string_view type) const;
  std::vector<std::string> types() const;
  // Changes whenever a type is registered, so prepared templates know to redo.
  uint64_t version() const { return version_; }

 private:
  struct Entry {
    Reader reader;
    Factory factory;  // empty for plain readers
  };
  std::map<std::string, Entry, std::less<>> entries_;
  uint64_t version_ = 0;
};

}  // namespace engine
