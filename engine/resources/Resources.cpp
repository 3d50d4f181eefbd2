#include "engine/resources/Resources.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/resources/JsonText.h"
#include "engine/resources/MemberReader.h"
#include "engine/resources/internal/NodeBuilder.h"
#include "engine/resources/internal/NodePatch.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr std::string_view kJson = ".json";

std::string missingTemplate(std::string_view path) {
  return "Invalid Prefab Path <" + std::string(path) + ">";
}

std::string extendsAt(const Origin& from) {
  return from.file + ": " + (from.where.empty() ? "" : from.where + ".") + "extends: ";
}

bool parseJson(const std::string& text, const std::string& file, json& out, std::string& error) {
  std::string why;
  if (JsonText::parse(text, out, &why)) return true;
  error = file + ": invalid JSON: " + why;
  return false;
}

// Pops the path when a load ends, however it ends.
class LoadingGuard {
 public:
  LoadingGuard(std::vector<std::string>& stack, std::string path) : stack_(stack) {
    stack_.push_back(std::move(path));
  }
  // Guards nest along with the recursive load calls, so the last entry is the one this guard
  // pushed. A copied guard would pop twice, hence the deleted copy operations.
  ~LoadingGuard() { stack_.pop_back(); }
  LoadingGuard(const LoadingGuard&) = delete;
  LoadingGuard& operator=(const LoadingGuard&) = delete;

 private:
  std::vector<std::string>& stack_;
};

}  // namespace

Resources::Resources(ResourceRoot root) : root_(std::move(root)) {}

bool Resources::failed(std::string message, std::string* error) const {
  // Logging comes first because the message is moved into `error` afterwards.
  Log::error(message);
  if (error) *error = std::move(message);
  return false;
}

std::optional<std::string> Resources::loadText(std::string_view path, std::string* error) const {
  std::string why;
  // The path is checked apart from the read so that an invalid one is logged, while a missing file
  // is only handed back through `error`.
  if (!ResourceRoot::isValidPath(path, &why)) {
    failed("loadText: " + why, error);
    return std::nullopt;
  }
  auto text = root_.readText(path, {}, &why);
  if (!text && error) *error = why;
  return text;
}

std::vector<std::string> Resources::listTemplates(std::string_view folder) const {
  std::string why;
  auto paths = root_.list(folder, kJson, &why);
  if (!why.empty()) failed("listTemplates: " + why, nullptr);
  return paths;
}

std::shared_ptr<const TemplateDef> Resources::load(const std::string& path, const Origin* from,
                                                   std::string& error) {
  // The cache holds only fully resolved templates. One still being loaded is not found here and
  // goes on to the cycle check, and a failed one is read again on the next call.
  if (auto it = templates_.find(path); it != templates_.end()) return it->second;

  std::string why;
  auto file = root_.fileFor(path, kJson, &why);
  if (!file) {
    error = from ? extendsAt(*from) + why : missingTemplate(path) + ": " + why;
    return nullptr;
  }
  const std::string fileName = file->string();
  // Without this check a cycle would recurse without end. If C extends A, A extends B and B
  // extends A, loading_ is C, A, B when A comes up again; the chain starts at the first A and
  // reads "A -> B -> A", leaving out C.
  if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
    std::string chain;
    for (auto it = std::find(loading_.begin(), loading_.end(), path); it != loading_.end(); ++it)
      chain += *it + " -> ";
    error = (from ? extendsAt(*from) : fileName + ": ") + "extends cycle " + chain + path;
    return nullptr;
  }
  auto text = root_.readText(path, kJson, &why);
  if (!text) {
    error = from ? extendsAt(*from) + "no template \"" + path + "\" (" + why + ")"
                 : missingTemplate(path);
    return nullptr;
  }
  // Placed after the cycle check, or the path would find itself, and before resolveNodePatch,
  // which is where nested loads start.
  LoadingGuard guard(loading_, path);

  json doc;
  if (!parseJson(*text, fileName, doc, error)) return nullptr;
  NodePatch patch;
  if (!parseNodePatch(doc, fileName, "", patch, error)) return nullptr;
  BaseLoader loadBase = [this](const std::string& base, const Origin& at, NodeDef& out,
                               std::string& err) { return copyBase(base, at, out, err); };
  auto def = std::make_shared<TemplateDef>();
  def->path = path;
  def->file = fileName;
  if (!resolveNodePatch(patch, loadBase, def->root, error)) return nullptr;
  templates_.emplace(path, def);
  return def;
}

bool Resources::copyBase(const std::string& path, const Origin& from, NodeDef& out,
                         std::string& error) {
  auto def = load(path, &from, error);
  // This has to be a copy: overlay edits `out` in place, while the cached definition is shared
  // with other variants and with callers of loadTemplate.
  if (def) out = def->root;
  return def != nullptr;
}

std::shared_ptr<const TemplateDef> Resources::loadTemplate(std::string_view path,
                                                           std::string* error) {
  std::string why;
  auto def = load(std::string(path), nullptr, why);
  if (!def) failed(std::move(why), error);
  return def;
}

Node* Resources::instantiate(Scene& scene, std::string_view path, Node* parent,
                             std::string* error) {
  if (parent && &parent->scene() != &scene) {
    failed("instantiate \"" + std::string(path) + "\": the parent \"" + parent->name() +
               "\" belongs to another scene",
           error);
    return nullptr;
  }
  std::string why;
  auto it = plans_.find(path);
  // A plan holds pointers to readers in the registry, so a plan made at another registry version
  // is rebuilt. The template itself still comes from the cache.
  if (it == plans_.end() || it->second->registryVersion != components_.version()) {
    auto def = load(std::string(path), nullptr, why);
    auto plan = std::make_shared<BuildPlan>();
    if (!def || !planNodeTree(def->root, components_, *plan, why)) {
      failed(std::move(why), error);
      return nullptr;
    }
    // The plan's nodes point into def->root, so the plan shares ownership and does not depend on
    // the entry in templates_.
    plan->keep = def;
    it = plans_.insert_or_assign(std::string(path), std::move(plan)).first;
  }
  Node* root = buildFromPlan(scene, *it->second, parent, why);
  if (!root) failed(std::move(why), error);
  return root;
}

Node* Resources::instantiate(std::string_view path, Node& parent, std::string* error) {
  return instantiate(parent.scene(), path, &parent, error);
}

bool Resources::loadScene(Scene& scene, std::string_view name, std::string* error) {
  // The name "1" becomes "scenes/1" and then "<root>/scenes/1.json"; a name with ".." in it is
  // refused by fileFor below.
  const std::string path = std::string(kScenesFolder) + "/" + std::string(name);
  std::string why;
  auto file = root_.fileFor(path, kJson, &why);
  if (!file) return failed("loadScene \"" + std::string(name) + "\": " + why, error);
  const std::string fileName = file->string();
  auto text = root_.readText(path, kJson, &why);
  if (!text)
    return failed("loadScene: no scene named \"" + std::string(name) + "\" (" + why + ")", error);

  json doc;
  if (!parseJson(*text, fileName, doc, why)) return failed(std::move(why), error);
  MemberReader r(doc);
  std::string sceneName;
  r.read("name", sceneName);
  const json* roots = r.readArray("roots", "an array of nodes");
  r.rejectUnknown();
  if (!r.ok()) return failed(fileName + ": " + r.error(), error);

  BaseLoader loadBase = [this](const std::string& base, const Origin& at, NodeDef& out,
                               std::string& err) { return copyBase(base, at, out, err); };
  // Sized once and never grown, because each plan points into its entry of `defs` and `keep` is
  // not set here. `defs` must outlive the building below.
  std::vector<NodeDef> defs(roots ? roots->size() : 0);
  std::vector<BuildPlan> plans(defs.size());
  for (size_t i = 0; i < defs.size(); ++i) {
    NodePatch patch;
    std::string where = "roots[" + std::to_string(i) + "]";
    // Each root is parsed, resolved and planned before the scene is touched, so a broken template
    // or an unknown component type in the last root still leaves the old scene in place.
    if (!parseNodePatch((*roots)[i], fileName, where, patch, why) ||
        !resolveNodePatch(patch, loadBase, defs[i], why) ||
        !planNodeTree(defs[i], components_, plans[i], why))
      return failed(std::move(why), error);
  }

  // From here on the old content is gone, and a failure ends with an empty scene.
  scene.clear();
  // Holds the finished roots: if the third fails, the first two are destroyed here, while
  // buildFromPlan has already taken back its own partial copy.
  std::vector<Node*> built;
  for (const BuildPlan& plan : plans) {
    Node* root = buildFromPlan(scene, plan, nullptr, why);
    if (!root) {
      // A reader failed half way: an empty scene is easier to reason about
      // than a partial one.
      for (Node* n : built)
        scene.destroyImmediate(n);
      return failed(std::move(why), error);
    }
    built.push_back(root);
  }
  return true;
}

}  // namespace engine
