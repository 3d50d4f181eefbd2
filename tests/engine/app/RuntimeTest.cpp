/*
 * Pins the order of work inside a runtime frame, and how a headless host drives frames, taps and
 * virtual time. Stepper and Receiver append a line to the vector behind gLog from each callback,
 * so a test compares the whole sequence at once. The order expected is fixed steps with their
 * contacts, then updates, scheduled calls, tweens, late updates and finally the deletion of
 * destroyed nodes. The host tests go through loaded content and a simulated clock instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/HeadlessHost.h"
#include "engine/input/Selectable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Camera.h"

namespace engine {
namespace {

// Points at the running test's local vector. It has to be set before the first frame, because the
// callbacks use it unchecked, and is reset at the end so that it does not dangle.
std::vector<std::string>* gLog = nullptr;

class Stepper : public Behaviour {
 public:
  explicit Stepper(std::string name) : name_(std::move(name)) {}
  void onFixedUpdate() override { gLog->push_back(name_ + ":fixed"); }
  void onUpdate() override { gLog->push_back(name_ + ":update"); }
  void onLateUpdate() override { gLog->push_back(name_ + ":late"); }

 private:
  std::string name_;
};

class Receiver : public Stepper {
 public:
  Receiver() : Stepper("receiver") {}
  // Opts in to contact callbacks; the plain Stepper does not override this.
  bool receivesContacts() const override { return true; }
  void onContactBegin(const Contact&) override { gLog->push_back("contact:begin"); }
  void onContactStay(const Contact&) override { gLog->push_back("contact:stay"); }
};

TEST(RuntimeTest, OneFrameRunsTheStagesInTheEngineOrder) {
  std::vector<std::string> log;
  gLog = &log;
  Runtime rt;
  Scene& s = rt.scene();
  Node* a = s.createNode("A");
  a->addComponent<BoxCollider>();
  a->addComponent<Receiver>();
  Node* b = s.createNode("B");
  b->addComponent<BoxCollider>()->setTrigger(true);
  // Registered after the receiver: its step work must still come before the contact.
  b->addComponent<Stepper>("late-comer");
  Node* doomed = s.createNode("Doomed");
  doomed->addComponent<Stepper>("doomed");
  // Kept because the node is gone after the frame, when its pointer may no longer be used; the id
  // can still be looked up.
  int doomedId = doomed->instanceId();
  // A zero delay makes both this call and the tween below due in the very first frame, which puts
  // their places in the order on record.
  rt.scheduler().invoke(&rt, "Named", 0.0f, [&] { log.push_back("scheduled"); });
  rt.tweens().delayedCall(&rt, 0.0f, [&] { log.push_back("tween"); });
  // Only marks the node: it stays until the frame ends, yet its Stepper must already be silent.
  s.destroy(doomed);

  // 0.02 s: exactly one fixed step.
  EXPECT_EQ(rt.frame(0.02f), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"receiver:fixed", "late-comer:fixed", "contact:begin",
                                           "receiver:update", "late-comer:update", "scheduled",
                                           "tween", "receiver:late", "late-comer:late"}))
      << "a node pending destroy gets no calls";
  EXPECT_EQ(s.findById(doomedId), nullptr) << "deleted at the end of the frame";
  gLog = nullptr;
}

TEST(RuntimeTest, ContactsOfAStepComeAfterEveryObjectsStepWork) {
  std::vector<std::string> log;
  gLog = &log;
  Runtime rt;
  Node* a = rt.scene().createNode("A");
  a->addComponent<BoxCollider>();
  a->addComponent<Receiver>();
  Node* b = rt.scene().createNode("B");
  b->addComponent<BoxCollider>();
  b->addComponent<Stepper>("second");
  rt.frame(0.02f);
  // Drops the first frame's entries, including contact:begin, so that what follows shows only a
  // contact that is already under way.
  log.clear();
  rt.frame(0.04f);  // two steps
  // Contacts are delivered after each step rather than gathered for the frame: 0.04 s gives two
  // rounds of fixed work and contact:stay, but one round of update and late.
  EXPECT_EQ(log, (std::vector<std::string>{"receiver:fixed", "second:fixed", "contact:stay",
                                           "receiver:fixed", "second:fixed", "contact:stay",
                                           "receiver:update", "second:update", "receiver:late",
                                           "second:late"}));
  gLog = nullptr;
}

TEST(RuntimeTest, SceneFromContentAndATapThroughPhysicsSelects) {
  HeadlessHost host({TARSEL_FIXTURE_DIR "/app"});
  std::string error;
  ASSERT_TRUE(host.runtime().loadScene("Tiny", &error)) << error;
  Camera* camera = host.runtime().mainCamera();
  ASSERT_NE(camera, nullptr);
  Node* mirror = host.scene().find("Mirror");
  ASSERT_NE(mirror, nullptr);
  auto* selectable = mirror->getComponent<Selectable>();
  int selects = 0;
  selectable->onSelect.add([&] { ++selects; });

  // Projecting the node's own position gives a tap point that hits it whatever the camera's
  // placement in the fixture scene.
  Vec3 onScreen = camera->worldToScreenPoint(mirror->position());
  host.tap({onScreen.x, onScreen.y});
  EXPECT_EQ(selects, 1);
  EXPECT_TRUE(selectable->isSelected());

  host.tap({5, 5});  // a corner of the screen: nothing there
  EXPECT_FALSE(selectable->isSelected());
}

TEST(HeadlessHostTest, VirtualClockFollowsTheTargetFrameRate) {
  HeadlessHost host;
  host.runtime().clock().setTargetFrameRate(30);
  host.advanceSeconds(1.0);
  // One virtual second at 30 frames per second gives 30 frames, while the 0.02 s fixed step still
  // runs 50 times, independent of the frame rate.
  EXPECT_EQ(host.runtime().clock().frameCount(), 30u);
  EXPECT_EQ(host.runtime().clock().fixedStepCount(), 50u);
  int fired = 0;
  host.runtime().scheduler().invoke(&host, "Later", 0.5f, [&] { ++fired; });
  EXPECT_TRUE(host.advanceUntil([&] { return fired > 0; }, 1.0));
  // The call is due at 1.0 + 0.5 = 1.5 s but fires on a frame boundary, so up to one frame of 1/30
  // s is allowed.
  EXPECT_NEAR(host.elapsedSeconds(), 1.5, 1.0 / 30 + 1e-9);
}

}  // namespace
}  // namespace engine
