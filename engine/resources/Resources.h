#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/ResourceRoot.h"
#include "engine/resources/TemplateDef.h"

namespace engine {

class Node;
class Scene;
struct BuildPlan;

// Content by resource path: text files, JSON templates (parsed once, variants
// resolved) and scenes by name. The format is described in docs/templates.md.
// Every failure is logged once; calls that take `error` also hand it back.
// Main thread only.
class Resources {
 public:
  explicit Resources(ResourceRoot root);

  const ResourceRoot& root() const { return root_; }
  // Readers for the component types templates may use.
  ComponentRegistry& components() { return components_; }
  const ComponentRegistry& components() const { return components_; }

  // The file at `path` exactly (no extension added). A missing file is not
  // logged (callers probe, e.g. for the next level); a path leaving the root is.
  std::optional<std::string> loadText(std::string_view path, std::string* error = nullptr) const;

  // "<path>.json" with its `extends` chain applied. A template that does not
  // exist reports "Invalid Prefab Path <path>".
  std::shared_ptr<const TemplateDef> loadTemplate(std::string_view path,
                                                  std::string* error = nullptr);
  // Template paths of the .json files directly in `folder`, sorted by name.
  std::vector<std::string> listTemplates(std::string_view folder) const;

  // A copy of the template under `parent` (nullptr: a new root of `scene`),
  // placed by its authored local position, rotation and scale. Returns the
  // copy's root, or nullptr when the template is missing or malformed or a
  // component reader fails; then nothing was added to the scene.
  Node* instantiate(Scene& scene, std::string_view path, Node* parent = nullptr,
                    std::string* error = nullptr);
  Node* instantiate(std::string_view path, Node& parent, std::string* error = nullptr);

  // Replaces everything in `scene` with the roots of "scenes/<name>.json".
  // The file is checked first: a bad one leaves the scene as it was. Call it
  // between frames, never from inside the scene's own frame calls.
  bool loadScene(Scene& scene, std::string_view name, std::string* error = nullptr);

  // Forgets parsed templates (after content changed on disk).
  void clearCache() {
    templates_.clear();
    plans_.clear();
  }

  static constexpr std::string_view kScenesFolder = "scenes";

 private:
  std::shared_ptr<const TemplateDef> load(const std::string& path, const Origin* from,
                                          std::string& error);
  bool copyBase(const std::string& path, const Origin& from, NodeDef& out, std::string& error);
  bool failed(std::string message, std::string* error) const;

  ResourceRoot root_;
  ComponentRegistry components_;
  std::map<std::string, std::shared_ptr<const TemplateDef>, std::less<>> templates_;
  // Templates ready to copy, made on first instantiation; redone when a
  // component type is registered afterwards.
  std::map<std::string, std::shared_ptr<const BuildPlan>, std::less<>> plans_;
  // Templates being loaded right now, outermost first, to report extends cycles.
  std::vector<std::string> loading_;
};

}  // namespace engine
