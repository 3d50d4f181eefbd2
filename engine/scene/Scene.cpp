#include "engine/scene/Scene.h"

#include <algorithm>
#include <bit>

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
  // Done while the members still exist, since the nodes' notifications reach back into byId_ and
  // the behaviour list.
  clear();
}

Node* Scene::createNode(std::string name, Node* parent) {
  // Node's constructor is private, so std::make_unique could not call it.
  std::unique_ptr<Node> node(new Node(*this, std::move(name)));
  Node* raw = node.get();
  registerNode(raw);
  structureChanged();
  if (parent) {
    raw->parent_ = parent;
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(node));
  } else {
    roots_.push_back(std::move(node));
  }
  return raw;
}

std::vector<Node*> Scene::roots() const {
  std::vector<Node*> out;
  for (const auto& r : roots_)
    out.push_back(r.get());
  return out;
}

Node* Scene::find(std::string_view name) const {
  for (const auto& r : roots_) {
    if (r->name() == name) return r.get();
    if (Node* n = r->findDescendant(name)) return n;
  }
  return nullptr;
}

Node* Scene::findById(int instanceId) const {
  auto it = byId_.find(instanceId);
  return it == byId_.end() ? nullptr : it->second;
}

void Scene::destroy(Node* node) {
  if (!node || node->pendingDestroy_ || &node->scene() != this) return;
  node->pendingDestroy_ = true;
  structureChanged();
  // Its behaviours stop hearing from the loop now; they are deleted later.
  node->refreshLiveBelow();
  // Queues the id, not the pointer: the node may be deleted earlier, with an ancestor or by
  // destroyImmediate(), and findById() then returns nullptr.
  pendingDestroy_.push_back(node->instanceId());
}

void Scene::destroyImmediate(Node* node) {
  if (!node || &node->scene() != this) return;
  deleteNow(node);
}

void Scene::flushDestroys() {
  while (!pendingDestroy_.empty()) {
    // Swapped out because an onDestroy() may queue more nodes; the outer loop picks those up.
    std::vector<int> batch;
    batch.swap(pendingDestroy_);
    for (int id : batch) {
      if (Node* n = findById(id)) deleteNow(n);
    }
  }
}

void Scene::clear() {
  while (!roots_.empty())
    deleteNow(roots_.back().get());
  pendingDestroy_.clear();
}

void Scene::deleteNow(Node* node) {
  // Must precede the detach, so hooks still see the node under its parent.
  node->notifyDestroy();
  std::unique_ptr<Node> owned = detachFromOwner(node);
  owned.reset();
}

std::unique_ptr<Node> Scene::detachFromOwner(Node* node) {
  auto& list = node->parent_ ? node->parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == node; });
  // The node must be in its owner's list; the search result is used directly.
  std::unique_ptr<Node> owned = std::move(*it);
  list.erase(it);
  node->parent_ = nullptr;
  structureChanged();
  return owned;
}

void Scene::adoptAsRoot(std::unique_ptr<Node> node, size_t index) {
  node->parent_ = nullptr;
  roots_.insert(roots_.begin() + static_cast<long>(std::min(index, roots_.size())),
                std::move(node));
}

void Scene::registerNode(Node* node) {
  byId_[node->instanceId()] = node;
}

void Scene::unregisterNode(Node* node) {
  byId_.erase(node->instanceId());
  // Tells NodeLookup that its cached pointer may be gone.
  ++nodeRemovals_;
}

void Scene::registerBehaviour(Behaviour* b) {
  b->behaviourSlot_ = static_cast<int>(behaviours_.size());
  behaviours_.push_back(b);
  // One word serves 64 behaviours; the 65th adds a second.
  if (behaviourLive_.size() * 64 < behaviours_.size()) behaviourLive_.push_back(0);
  setLiveBit(behaviours_.size() - 1, b->live_);
  if (b->live_ && !b->started_) ++liveUnstarted_;
}

void Scene::setLiveBit(size_t slot, bool live) {
  // Slot 70 is bit 6 of word 1.
  const uint64_t bit = uint64_t{1} << (slot % 64);
  uint64_t& word = behaviourLive_[slot / 64];
  word = live ? word | bit : word & ~bit;
}

void Scene::setBehaviourLive(int slot, bool live) {
  const auto s = static_cast<size_t>(slot);
  // liveUnstarted_ counts behaviours whose bit is set and that have not started, so a repeated
  // report must not move it.
  if (liveBit(s) == live) return;
  setLiveBit(s, live);
  if (!behaviours_[static_cast<size_t>(slot)]->started_) {
    if (live)
      ++liveUnstarted_;
    else
      --liveUnstarted_;
  }
}

void Scene::unregisterBehaviour(Behaviour* b) {
  if (b->behaviourSlot_ < 0) return;
  const auto slot = static_cast<size_t>(b->behaviourSlot_);
  // Reads the live bit, so it has to come before the bit is cleared below.
  if (liveBit(slot) && !b->started_) --liveUnstarted_;
  b->behaviourSlot_ = -1;
  // Erasing would shift the slots of later behaviours, even in the middle of a pass.
  behaviours_[slot] = nullptr;
  setLiveBit(slot, false);
  // Closed by the next pass, so clearing a scene does not close one gap at a
  // time.
  behavioursHaveGaps_ = true;
}

void Scene::compactBehaviours() {
  // The behaviours before the first gap keep their slots and are not
  // written: a forked copy of the scene (the solver's) then copies none of
  // their pages.
  size_t out = 0;
  while (out < behaviours_.size() && behaviours_[out])
    ++out;
  for (size_t i = out; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (!b) continue;
    const bool live = liveBit(i);
    b->behaviourSlot_ = static_cast<int>(out);
    behaviours_[out] = b;
    setLiveBit(out, live);  // out <= i: the bit at i is read before it is overwritten
    ++out;
  }
  behaviours_.resize(out);
  behaviourLive_.resize((out + 63) / 64);
  // The bits past the last behaviour are clear, so a later one starts clean.
  if (out % 64) behaviourLive_.back() &= (uint64_t{1} << (out % 64)) - 1;
  behavioursHaveGaps_ = false;
}

size_t Scene::behaviourCount() const {
  return static_cast<size_t>(
      std::count_if(behaviours_.begin(), behaviours_.end(), [](Behaviour* b) { return b; }));
}

template <class F>
void Scene::forEachLiveBehaviour(F&& call) {
  // A nested pass must not compact, as that would move slots under the outer one.
  if (iterating_ == 0 && behavioursHaveGaps_) compactBehaviours();
  ++iterating_;
  // Behaviours attached during the pass wait for the next one. A word of
  // flags at a time skips the pooled, inactive ones; after each call the
  // rest of the word is read again, since a call may change any flag.
  const size_t count = behaviours_.size();
  for (size_t w = 0; w * 64 < count; ++w) {
    // With 70 behaviours, the second word has 6 left and the mask is 63. A full word is handled
    // apart because shifting by 64 is undefined.
    const uint64_t inPass =
        count - w * 64 >= 64 ? ~uint64_t{0} : (uint64_t{1} << (count - w * 64)) - 1;
    for (uint64_t bits = behaviourLive_[w] & inPass; bits;) {
      const int b = std::countr_zero(bits);
      call(*behaviours_[w * 64 + static_cast<size_t>(b)]);
      // Keeps the bits above b: after bit 3, bits 4 and up. A behaviour switched off meanwhile is
      // skipped, and an earlier one switched on is not revisited.
      bits = behaviourLive_[w] & inPass & (~uint64_t{1} << b);
    }
  }
  if (--iterating_ == 0 && behavioursHaveGaps_) compactBehaviours();
}

void Scene::startPending() {
  if (liveUnstarted_ == 0) return;
  forEachLiveBehaviour([this](Behaviour& b) {
    if (!b.started_) {
      // Both are updated before onStart(): if it disables its own component, setBehaviourLive()
      // sees a started behaviour and does not lower the count twice.
      b.started_ = true;
      --liveUnstarted_;
      b.onStart();
    }
  });
}

void Scene::fixedUpdate() {
  forEachLiveBehaviour([](Behaviour& b) {
    if (b.started_) b.onFixedUpdate();
  });
}

void Scene::update() {
  forEachLiveBehaviour([](Behaviour& b) {
    if (b.started_) b.onUpdate();
  });
}

void Scene::lateUpdate() {
  forEachLiveBehaviour([](Behaviour& b) {
    if (b.started_) b.onLateUpdate();
  });
}

}  // namespace engine
