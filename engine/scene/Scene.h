#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"

namespace engine {

// Owns the root nodes, finds nodes by id, runs the behaviours' frame calls and
// holds the per-scene services (physics world, tweens, ...) that components
// look up when they attach.
class Scene {
 public:
  explicit Scene(std::string name = "Scene");
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }

  Node* createNode(std::string name, Node* parent = nullptr);
  size_t rootCount() const { return roots_.size(); }
  Node* root(size_t index) const { return roots_[index].get(); }
  std::vector<Node*> roots() const;
  // The first node with that name: each root, then its descendants, in order.
  Node* find(std::string_view name) const;
  // nullptr once the node has been deleted.
  Node* findById(int instanceId) const;
  // Bumped whenever a node of this scene is deleted.
  uint64_t nodeRemovals() const { return nodeRemovals_; }
  size_t nodeCount() const { return byId_.size(); }

  // Change stamps, so a service can skip work while nothing it reads has
  // changed. The transform stamp moves whenever a node's transform changes;
  // the structure stamp whenever nodes are created, destroyed, reparented,
  // (de)activated, change layer or gain or lose components, or a component
  // reports a change of its own (a collider's shape). Stamps are unique
  // across scenes, so one cached from another scene never matches.
  uint64_t transformStamp() const { return transformStamp_; }
  uint64_t structureStamp() const { return structureStamp_; }

  // Removed at the end of the frame (flushDestroys); until then the node is
  // still there but marked.
  void destroy(Node* node);
  // Removed now, children and components with it.
  void destroyImmediate(Node* node);
  void flushDestroys();
  // Deletes every node (used when a scene is replaced).
  void clear();

  // Frame calls for the behaviours of active nodes, in attach order. Starts
  // run first for behaviours that have not started yet.
  void startPending();
  void fixedUpdate();
  void update();
  void lateUpdate();
  size_t behaviourCount() const;

  // Per-scene services, one per type; the scene does not own them.
  template <class T>
  void setService(T* service) {
    services_[typeKey<T>()] = service;
  }
  template <class T>
  T* service() const {
    auto it = services_.find(typeKey<T>());
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

 private:
  friend class Node;
  friend class Behaviour;
  friend class Component;

  template <class T>
  static const void* typeKey() {
    static const char key = 0;
    return &key;
  }
  template <class F>
  void forEachLiveBehaviour(F&& call);
  void registerNode(Node* node);
  void unregisterNode(Node* node);
  void registerBehaviour(Behaviour* b);
  void unregisterBehaviour(Behaviour* b);
  void setBehaviourLive(int slot, bool live);
  void compactBehaviours();
  void deleteNow(Node* node);
  std::unique_ptr<Node> detachFromOwner(Node* node);
  void adoptAsRoot(std::unique_ptr<Node> node, size_t index);
  void transformsChanged() { transformStamp_ = ++stampSequence_; }
  void structureChanged() { structureStamp_ = ++stampSequence_; }

  static inline uint64_t stampSequence_ = 0;

  std::string name_;
  std::vector<std::unique_ptr<Node>> roots_;
  std::unordered_map<int, Node*> byId_;
  uint64_t nodeRemovals_ = 0;
  std::vector<Behaviour*> behaviours_;
  // Mirrors each behaviour's live flag, a bit per slot, so a pass skips the
  // many pooled, inactive ones without touching them.
  std::vector<uint64_t> behaviourLive_;
  bool liveBit(size_t slot) const { return (behaviourLive_[slot / 64] >> (slot % 64)) & 1; }
  void setLiveBit(size_t slot, bool live);
  // Live behaviours that have not started, so most frames skip the start pass.
  size_t liveUnstarted_ = 0;
  int iterating_ = 0;
  bool behavioursHaveGaps_ = false;
  std::vector<int> pendingDestroy_;
  std::unordered_map<const void*, void*> services_;
  uint64_t transformStamp_ = ++stampSequence_;
  uint64_t structureStamp_ = ++stampSequence_;
};

}  // namespace engine
