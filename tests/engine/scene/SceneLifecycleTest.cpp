/*
 * Records the callbacks that behaviours receive and compares the exact sequence with the expected
 * one. Recorder components append to a list owned by the fixture, and frame() drives a scene
 * through one full pass in a fixed order. The tests vary what happens before or during that pass:
 * switching nodes off, destroying them late or at once, moving them under a dying parent, or
 * ending the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Set only while a test runs. Recorders write through it even when they are destroyed, so their
// scene must end before TearDown; the tests keep scenes as local variables for that reason.
std::vector<std::string>* gCalls = nullptr;

class Recorder : public Behaviour {
 public:
  explicit Recorder(std::string name) : name_(std::move(name)) {}
  void onStart() override { log("start"); }
  void onFixedUpdate() override { log("fixed"); }
  void onUpdate() override { log("update"); }
  void onLateUpdate() override { log("late"); }
  void onEnable() override { log("enable"); }
  void onDisable() override { log("disable"); }
  void onDestroy() override { log("destroy"); }

 private:
  void log(const char* what) { gCalls->push_back(name_ + ":" + what); }
  std::string name_;
};

class SceneLifecycleTest : public testing::Test {
 protected:
  void SetUp() override { gCalls = &calls; }
  void TearDown() override { gCalls = nullptr; }
  // Starts come first so that a behaviour is started before its first update, and destroys come
  // last so that nodes marked during the frame survive until its end.
  void frame(Scene& s) {
    s.startPending();
    s.fixedUpdate();
    s.update();
    s.lateUpdate();
    s.flushDestroys();
  }
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// Order follows the attaching, not the creation of the nodes: b comes first although N2 was made
// second. The second frame has no start entries.
TEST_F(SceneLifecycleTest, BehavioursRunInAttachOrderAndStartOnce) {
  Scene scene;
  Node* n1 = scene.createNode("N1");
  Node* n2 = scene.createNode("N2");
  n2->addComponent<Recorder>("b");
  n1->addComponent<Recorder>("a");
  frame(scene);
  frame(scene);
  EXPECT_EQ(calls, (Calls{"b:enable", "a:enable", "b:start", "a:start", "b:fixed", "a:fixed",
                          "b:update", "a:update", "b:late", "a:late", "b:fixed", "a:fixed",
                          "b:update", "a:update", "b:late", "a:late"}));
}

TEST_F(SceneLifecycleTest, InactiveAndDisabledBehavioursAreSkipped) {
  Scene scene;
  Node* parent = scene.createNode("P");
  Node* child = parent->createChild("C");
  auto* r = child->addComponent<Recorder>("r");
  // Drops the enable entry logged while the component was added.
  calls.clear();
  parent->setActive(false);
  frame(scene);
  EXPECT_EQ(calls, (Calls{"r:disable"}));
  calls.clear();
  parent->setActive(true);
  // The behaviour was switched on and off again before the frame, so its start is still
  // outstanding and only comes in the last frame.
  r->setEnabled(false);
  frame(scene);
  EXPECT_EQ(calls, (Calls{"r:enable", "r:disable"}));
  calls.clear();
  r->setEnabled(true);
  frame(scene);
  EXPECT_EQ(calls, (Calls{"r:enable", "r:start", "r:fixed", "r:update", "r:late"}));
}

TEST_F(SceneLifecycleTest, DestroyWaitsForTheEndOfTheFrame) {
  Scene scene;
  Node* keep = scene.createNode("Keep");
  Node* gone = scene.createNode("Gone");
  Node* goneChild = gone->createChild("GoneChild");
  keep->addComponent<Recorder>("keep");
  goneChild->addComponent<Recorder>("child");
  frame(scene);
  calls.clear();

  // Taken now because the node is gone after the flush and can no longer be asked for it.
  int id = goneChild->instanceId();
  scene.destroy(gone);
  EXPECT_EQ(scene.findById(id), goneChild) << "still there until the frame ends";
  EXPECT_TRUE(goneChild->isPendingDestroy());
  scene.fixedUpdate();
  scene.update();
  // The disable call comes at once from destroy and reaches the child of the destroyed node; the
  // destroy call waits for the flush.
  EXPECT_EQ(calls, (Calls{"child:disable", "keep:fixed", "keep:update"}));
  calls.clear();
  scene.flushDestroys();
  EXPECT_EQ(calls, (Calls{"child:destroy"}));
  EXPECT_EQ(scene.findById(id), nullptr);
  EXPECT_EQ(scene.rootCount(), 1u);
}

TEST_F(SceneLifecycleTest, MovingUnderADyingNodeStopsTheBehaviourAndMovingOutRestartsIt) {
  Scene scene;
  Node* dying = scene.createNode("Dying");
  Node* home = scene.createNode("Home");
  Node* mover = home->createChild("Mover");
  mover->addComponent<Recorder>("m");
  frame(scene);
  calls.clear();

  scene.destroy(dying);
  mover->setParent(dying, true);
  scene.fixedUpdate();
  EXPECT_EQ(calls, (Calls{"m:disable"}));
  calls.clear();
  mover->setParent(home, true);
  scene.fixedUpdate();
  scene.flushDestroys();
  // Moving out cancels the pending destroy, so the flush leaves the node alone. There is no second
  // start, as it already started in the first frame.
  EXPECT_EQ(calls, (Calls{"m:enable", "m:fixed"}));
  EXPECT_EQ(scene.findById(mover->instanceId()), mover);
}

TEST_F(SceneLifecycleTest, DestroyImmediateDuringTheLoopSkipsTheVictim) {
  // A behaviour that deletes a later one during the update pass.
  class Killer : public Behaviour {
   public:
    void onUpdate() override {
      if (victim) scene().destroyImmediate(victim);
      victim = nullptr;
    }
    Node* victim = nullptr;
  };
  Scene scene;
  auto* killer = scene.createNode("K")->addComponent<Killer>();
  Node* a = scene.createNode("A");
  Node* b = scene.createNode("B");
  a->addComponent<Recorder>("a");
  b->addComponent<Recorder>("b");
  // The killer was attached first, so it updates before both recorders and b is removed while its
  // own update is still ahead.
  killer->victim = b;
  int victimId = b->instanceId();
  frame(scene);
  EXPECT_EQ(scene.findById(victimId), nullptr);
  // b ran its fixed step, then died before its update.
  EXPECT_EQ(calls, (Calls{"a:enable", "b:enable", "a:start", "b:start", "a:fixed", "b:fixed",
                          "b:disable", "b:destroy", "a:update", "a:late"}));
  EXPECT_EQ(scene.behaviourCount(), 2u);
}

TEST_F(SceneLifecycleTest, ClearingTheSceneDestroysEverything) {
  {
    Scene scene;
    scene.createNode("X")->createChild("Y")->addComponent<Recorder>("y");
  }
  // No frame ran, so there is no start entry; the scene's end still disables the behaviour before
  // destroying it.
  EXPECT_EQ(calls, (Calls{"y:enable", "y:disable", "y:destroy"}));
}

TEST(SceneServiceTest, ServicesAreTypedAndPerScene) {
  struct Physics {
    int steps = 0;
  };
  Scene a, b;
  Physics p;
  a.setService(&p);
  EXPECT_EQ(a.service<Physics>(), &p);
  EXPECT_EQ(b.service<Physics>(), nullptr);
  // Services are looked up by type, and a type that was not set gives null.
  EXPECT_EQ(a.service<int>(), nullptr);
}

}  // namespace
}  // namespace engine
