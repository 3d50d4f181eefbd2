#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

namespace engine::test {

// prefix + number. Spelled out because GCC 12 at -O3 warns falsely (and so
// fails -Werror) on a literal + std::to_string.
inline std::string numbered(const char* prefix, int n) {
  std::string s(prefix);
  s.append(std::to_string(n));
  return s;
}

// Writes every contact call it hears as "receiver:kind:self>other", with
// "null" for a deleted other node and its id kept after '#'.
class ContactRecorder : public Behaviour {
 public:
  ContactRecorder(std::vector<std::string>& log, std::string name)
      : log_(log), name_(std::move(name)) {}
  bool receivesContacts() const override { return true; }
  void onContactBegin(const Contact& c) override { write("begin", c); }
  void onContactStay(const Contact& c) override { write("stay", c); }
  void onContactEnd(const Contact& c) override { write("end", c); }

 private:
  void write(const char* kind, const Contact& c) {
    std::string other = c.other ? c.other->name() : numbered("null#", c.otherId);
    log_.push_back(name_ + ":" + kind + ":" + c.self->name() + ">" + other);
  }
  std::vector<std::string>& log_;
  std::string name_;
};

inline void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, eps) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, eps) << a << " vs " << b;
}

// A scene served by a world, with helpers that place colliders.
class PhysicsFixture : public testing::Test {
 protected:
  PhysicsFixture() { scene.setService<PhysicsWorld>(&world); }

  Node* box(const std::string& name, Vec3 pos, Vec3 size = {1, 1, 1}, Node* parent = nullptr) {
    Node* n = scene.createNode(name, parent);
    n->setPosition(pos);
    n->addComponent<BoxCollider>(size);
    return n;
  }
  Node* ball(const std::string& name, Vec3 pos, float radius, Node* parent = nullptr) {
    Node* n = scene.createNode(name, parent);
    n->setPosition(pos);
    n->addComponent<SphereCollider>(radius);
    return n;
  }
  ContactRecorder* listen(Node* n) { return n->addComponent<ContactRecorder>(log, n->name()); }
  // One fixed step as the frame loop runs it.
  void step() {
    scene.startPending();
    scene.fixedUpdate();
    world.step(0.02f);
  }
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }

  PhysicsWorld world;  // declared first, so it outlives the colliders
  Scene scene;
  std::vector<std::string> log;
};

using Calls = std::vector<std::string>;

}  // namespace engine::test
