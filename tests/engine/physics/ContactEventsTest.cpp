/*
 * Checks which begin, stay and end calls a physics step delivers, to whom and in what order. The
 * tests place colliders through the fixture, attach recorders that append lines to one shared log,
 * run a step and compare the log with an expected list; take() also empties it, so a comparison
 * covers what was written since the last one. Contacts are worked out in the step, so a change
 * made between steps shows in the next one. Later tests let callbacks change the scene in the
 * middle of a delivery.
 */
#include <cmath>
#include <functional>
#include <utility>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

using ContactEventsTest = PhysicsFixture;

// Both boxes listen, so each change gives two lines, one from either side. B's near face is at
// 1.005 - 0.5 = 0.505 against A's at 0.5, and that gap still counts as touching; at 1.02 it no
// longer does.
TEST_F(ContactEventsTest, BeginStayEndFollowTheTouchIncludingTheContactOffset) {
  Node* a = box("A", {0, 0, 0});
  Node* b = box("B", {1.005f, 0, 0});  // 0.005 apart: within the offset
  listen(a);
  listen(b);
  step();
  EXPECT_EQ(take(), (Calls{"A:begin:A>B", "B:begin:B>A"}));
  step();
  EXPECT_EQ(take(), (Calls{"A:stay:A>B", "B:stay:B>A"}));
  b->setPosition({1.02f, 0, 0});
  step();
  EXPECT_EQ(take(), (Calls{"A:end:A>B", "B:end:B>A"}));
  step();
  EXPECT_EQ(take(), Calls{});
}

struct TouchCase {
  const char* name;
  bool sphereA, sphereB;
  Vec3 posB;
  Vec3 eulerB;
  bool touch;
};

class TouchTable : public PhysicsFixture, public testing::WithParamInterface<TouchCase> {};

// Only A listens, so a touch gives one line and not a mirrored pair. Spheres get radius 0.5, the
// half size of the default box, so both shapes reach equally far along an axis.
TEST_P(TouchTable, TouchesWhenOverlappingOrWithinOffset) {
  const TouchCase& c = GetParam();
  Node* a = c.sphereA ? ball("A", {}, 0.5f) : box("A", {});
  Node* b = c.sphereB ? ball("B", c.posB, 0.5f) : box("B", c.posB);
  b->setEulerAngles(c.eulerB);
  listen(a);
  step();
  EXPECT_EQ(take(), c.touch ? Calls{"A:begin:A>B"} : Calls{}) << c.name;
}

const float kDiag = std::sqrt(2.0f) / 2;  // half diagonal of a unit box's face
// The rows at 0.009 and 0.011 bracket the contact offset. A turned box at 0.505 + kDiag has its
// corner at x = 0.505, which is 0.005 from A's face. In the off-diagonal row B's centre is 0.45 *
// √2 = 0.636 from A's corner; less the half size 0.5, that leaves a gap of 0.136. The sphere
// beside the corner is √(0.4² + 0.4²) = 0.566 away from it, more than its radius.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TouchTable,
    testing::Values(
        TouchCase{"boxes overlap", false, false, {0.9f, 0, 0}, {}, true},
        TouchCase{"boxes 0.009 apart", false, false, {1.009f, 0, 0}, {}, true},
        TouchCase{"boxes 0.011 apart", false, false, {1.011f, 0, 0}, {}, false},
        TouchCase{"box turned 45 deg, corner 0.005 away",
                  false,
                  false,
                  {0.505f + kDiag, 0, 0},
                  {0, 45, 0},
                  true},
        TouchCase{"box turned 45 deg, corner 0.02 away",
                  false,
                  false,
                  {0.52f + kDiag, 0, 0},
                  {0, 45, 0},
                  false},
        // Their bounds overlap, the turned box's corner does not reach.
        TouchCase{"box turned 45 deg off the diagonal",
                  false,
                  false,
                  {0.95f, 0, 0.95f},
                  {0, 45, 0},
                  false},
        TouchCase{"spheres 0.008 apart", true, true, {1.008f, 0, 0}, {}, true},
        TouchCase{"spheres 0.015 apart", true, true, {1.015f, 0, 0}, {}, false},
        TouchCase{
            "sphere beside box corner, out of reach", true, false, {0.9f, 0.9f, 0}, {}, false},
        TouchCase{"sphere on box face", true, false, {1.0f, 0.3f, 0}, {}, true}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so "boxes
      // 0.009 apart" becomes "boxes_0_009_apart". Case names must stay different after this
      // replacement.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(ContactEventsTest, DisablingEndsContactsNextStepAndEnablingBeginsAfresh) {
  Node* a = box("A", {});
  Node* b = box("B", {0.5f, 0, 0});
  listen(a);
  listen(b);
  step();
  take();
  auto* collider = b->getComponent<BoxCollider>();
  collider->setEnabled(false);
  EXPECT_EQ(take(), Calls{}) << "ends wait for the step";
  step();
  EXPECT_EQ(take(), (Calls{"A:end:A>B", "B:end:B>A"}));
  step();
  EXPECT_EQ(take(), Calls{});
  collider->setEnabled(true);
  step();
  EXPECT_EQ(take(), (Calls{"A:begin:A>B", "B:begin:B>A"}));

  // Off and on again between two steps still ends the old contact.
  collider->setEnabled(false);
  collider->setEnabled(true);
  step();
  EXPECT_EQ(take(), (Calls{"A:end:A>B", "B:end:B>A", "A:begin:A>B", "B:begin:B>A"}));
}

// The recorder sits on the parent while the collider is on its child, so the lines show Entity as
// receiver and Body as self. Deactivating Entity also silences its recorder, which leaves Cell
// alone to hear the end; Body still exists then, so its name is printed and not null.
TEST_F(ContactEventsTest, DeactivatingAnAncestorEndsTheContactOnlyForTheActiveSide) {
  Node* entity = scene.createNode("Entity");
  listen(entity);
  box("Body", {}, {1, 1, 1}, entity);
  Node* cell = box("Cell", {0, -0.5f, 0});
  listen(cell);
  step();
  EXPECT_EQ(take(), (Calls{"Entity:begin:Body>Cell", "Cell:begin:Cell>Body"}));
  entity->setActive(false);
  step();
  EXPECT_EQ(take(), (Calls{"Cell:end:Cell>Body"}));
  entity->setActive(true);
  step();
  EXPECT_EQ(take(), (Calls{"Entity:begin:Body>Cell", "Cell:begin:Cell>Body"}));
}

struct DestroyCase {
  const char* name;
  void (*destroy)(Scene&, Node*);
  Calls expected;
};

class DestroyTable : public PhysicsFixture, public testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyTable, DestroyedNodeEndsItsContactsWithoutDanglingPointers) {
  Node* a = box("A", {});
  Node* b = box("B", {0.5f, 0, 0});
  listen(a);
  listen(b);
  // Read before the destroy call, because b may be deleted by the time the expected text is built.
  int bId = b->instanceId();
  step();
  take();
  GetParam().destroy(scene, b);
  step();
  // A copy, as the parameter is const and the placeholder is replaced in it. With id 42,
  // "A:end:A>null#ID" becomes "A:end:A>null#42", the form ContactRecorder writes for a deleted
  // node.
  Calls expected = GetParam().expected;
  for (std::string& line : expected) {
    if (auto at = line.find("#ID"); at != std::string::npos)
      line.replace(at, 3, numbered("#", bId));
  }
  EXPECT_EQ(take(), expected) << GetParam().name;
  // Completes the deferred case. Whichever way B's collider went, its end must not be reported
  // twice, and A's collider alone is left in the world.
  scene.flushDestroys();
  step();
  EXPECT_EQ(take(), Calls{});
  EXPECT_EQ(world.colliderCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DestroyTable,
    testing::Values(
        // Still there until the end of the frame, but no longer listening.
        DestroyCase{"deferred", [](Scene& s, Node* n) { s.destroy(n); }, {"A:end:A>B"}},
        DestroyCase{"deferred and flushed",
                    [](Scene& s, Node* n) {
                      s.destroy(n);
                      s.flushDestroys();
                    },
                    {"A:end:A>null#ID"}},
        DestroyCase{
            "immediate", [](Scene& s, Node* n) { s.destroyImmediate(n); }, {"A:end:A>null#ID"}},
        DestroyCase{"collider removed",
                    [](Scene&, Node* n) { n->removeComponent(n->getComponent<BoxCollider>()); },
                    {"A:end:A>B", "B:end:B>A"}}));

// Neither box moves here, so each begin and end comes from a change of the layer table or of a
// node's layer. The table is symmetric: switching off (5, 3) also answers for (3, 5), and
// switching on (3, 5) undoes it.
TEST_F(ContactEventsTest, LayerTableAndLayerChangesDecideWhatTouches) {
  Node* a = box("A", {});
  Node* b = box("B", {0.5f, 0, 0});
  a->setLayer(3);
  b->setLayer(5);
  listen(a);
  world.setLayerCollision(5, 3, false);
  EXPECT_FALSE(world.layersCollide(3, 5));
  step();
  EXPECT_EQ(take(), Calls{});
  world.setLayerCollision(3, 5, true);
  step();
  EXPECT_EQ(take(), Calls{"A:begin:A>B"});

  world.setLayerCollision(3, 6, false);
  b->setLayer(6);
  step();
  EXPECT_EQ(take(), Calls{"A:end:A>B"});
  b->setLayer(5);
  step();
  EXPECT_EQ(take(), Calls{"A:begin:A>B"});

  LogCapture capture;
  world.setLayerCollision(3, 32, false);
  EXPECT_TRUE(capture.contains("0-31"));
}

// Does not override receivesContacts, so a node that has only this is passed over when a receiver
// is looked for.
class Quiet : public Behaviour {};

// The search goes up from the collider's node and stops at the first node with a receiver.
// Receivers on that node are called in the order they were added, and nodes above it hear nothing.
TEST_F(ContactEventsTest, EventsGoToTheNearestReceivingNode) {
  Node* root = scene.createNode("Root");
  Node* mid = root->createChild("Mid");
  mid->addComponent<Quiet>();
  // Plain nodes in between make the chain longer than the links a collider
  // keeps inline, so changes further up are seen too.
  Node* inner = mid->createChild("Inner")->createChild("Inner2");
  Node* leaf = box("Leaf", {}, {1, 1, 1}, inner);
  box("Other", {0.5f, 0, 0});  // no receiver anywhere above it
  root->addComponent<ContactRecorder>(log, "R1");
  root->addComponent<ContactRecorder>(log, "R2");
  step();
  EXPECT_EQ(take(), (Calls{"R1:begin:Leaf>Other", "R2:begin:Leaf>Other"}));
  // Mid now comes before Root on the way up, so the running contact is handed to it as a stay,
  // without a new begin.
  ContactRecorder* nearer = listen(mid);
  step();
  EXPECT_EQ(take(), Calls{"Mid:stay:Leaf>Other"});
  mid->removeComponent(nearer);
  root->getComponents<ContactRecorder>()[1]->setEnabled(false);  // disabled ones still hear
  step();
  EXPECT_EQ(take(), (Calls{"R1:stay:Leaf>Other", "R2:stay:Leaf>Other"}));
  leaf->setParent(nullptr);
  step();
  EXPECT_EQ(take(), Calls{});
}

// Moves its node next to the target during the physics-step work and writes
// when it ran, so the test can see the order of calls.
class StepWorker : public Behaviour {
 public:
  StepWorker(Calls& log, std::string name, Vec3 moveTo) : log_(log), name_(name), to_(moveTo) {}
  void onFixedUpdate() override {
    log_.push_back(name_ + ":fixed");
    node()->setPosition(to_);
  }

 private:
  Calls& log_;
  std::string name_;
  Vec3 to_;
};

// B starts out of reach at x = 5 and gets to 0.5 only in its fixed update, so a begin in that same
// step shows that contacts are computed afterwards. StillA moves nothing; its line shows that the
// contact call waits for both workers.
TEST_F(ContactEventsTest, ContactsOfAStepArriveAfterAllPhysicsStepWork) {
  Node* a = box("A", {});
  Node* b = box("B", {5, 0, 0});
  listen(a);
  b->addComponent<StepWorker>(log, "MoverB", Vec3{0.5f, 0, 0});
  a->addComponent<StepWorker>(log, "StillA", Vec3{});
  step();
  EXPECT_EQ(take(), (Calls{"MoverB:fixed", "StillA:fixed", "A:begin:A>B"}));
  step();
  EXPECT_EQ(take(), (Calls{"MoverB:fixed", "StillA:fixed", "A:stay:A>B"}));
}

// Records like ContactRecorder (as "hub") and, on its first stay after it is
// armed, changes the scene, so the rest of that delivery has to notice.
class Meddler : public ContactRecorder {
 public:
  explicit Meddler(Calls& log, std::string name = "hub") : ContactRecorder(log, std::move(name)) {}
  void onContactStay(const Contact& c) override {
    ContactRecorder::onContactStay(c);
    // act is emptied before it is called, so it runs once, and the function being run lives in a
    // temporary. It may remove this very Meddler, so no member may be touched after the call.
    if (act) std::exchange(act, nullptr)();
  }
  std::function<void()> act;
};

// A recorder whose wish to hear can be switched off without touching the scene.
class Switchable : public ContactRecorder {
 public:
  using ContactRecorder::ContactRecorder;
  bool receivesContacts() const override { return on; }
  bool on = true;
};

// A hub touches P, Q and R, which do not touch each other; P and Q listen.
struct Hub {
  Node *hub, *p, *q, *r;
  Meddler* meddler;
  Switchable* pRecorder;
  Calls* log;
};

struct MeddleCase {
  const char* name;
  void (*act)(const Hub&);
  Calls during, after;  // the step in which it acts, and the next one
};

class MeddleTable : public PhysicsFixture, public testing::WithParamInterface<MeddleCase> {};

// P spans 0.45 to 0.95 in x and so overlaps the hub's face at 0.5, while P and R stay 0.2 apart in
// x and in z. The second step gives the undisturbed order: by collider as created, and within one
// by partner.
TEST_P(MeddleTable, ChangesMadeByAStayCallbackReachTheRestOfTheDelivery) {
  const MeddleCase& c = GetParam();
  Hub h;
  h.hub = box("hub", {});
  h.meddler = h.hub->addComponent<Meddler>(log);
  h.p = box("P", {0.7f, 0, 0}, {0.5f, 0.5f, 0.5f});
  h.q = box("Q", {-0.7f, 0, 0}, {0.5f, 0.5f, 0.5f});
  h.r = box("R", {0, 0, 0.7f}, {0.5f, 0.5f, 0.5f});
  h.pRecorder = h.p->addComponent<Switchable>(log, "P");
  h.log = &log;
  listen(h.q);
  step();
  take();
  step();
  EXPECT_EQ(take(), (Calls{"hub:stay:hub>P", "hub:stay:hub>Q", "hub:stay:hub>R", "P:stay:P>hub",
                           "Q:stay:Q>hub"}));
  // Fires on hub>P, the first call of the next step, so that line is already written and the
  // others still lie ahead.
  h.meddler->act = [&] { c.act(h); };
  step();
  EXPECT_EQ(take(), c.during) << c.name;
  step();
  EXPECT_EQ(take(), c.after) << c.name;
}

// Measured against the undisturbed list, kHubAndP lacks Q's own line and kAll has R's line added
// at the end.
const Calls kHubAndP{"hub:stay:hub>P", "hub:stay:hub>Q", "hub:stay:hub>R", "P:stay:P>hub"};
const Calls kAll{"hub:stay:hub>P", "hub:stay:hub>Q", "hub:stay:hub>R",
                 "P:stay:P>hub",   "Q:stay:Q>hub",   "R:stay:R>hub"};
// A collider that drops out is missing from the remaining stays at once, but its end calls wait
// for the next step, where they come before the stays. Q hears that end when just its collider was
// switched off, not when its node was deactivated or is pending destroy.
INSTANTIATE_TEST_SUITE_P(
    Changes, MeddleTable,
    testing::Values(
        MeddleCase{
            "Q's collider disabled",
            [](const Hub& h) { h.q->getComponent<BoxCollider>()->setEnabled(false); },
            {"hub:stay:hub>P", "hub:stay:hub>R", "P:stay:P>hub"},
            {"hub:end:hub>Q", "Q:end:Q>hub", "hub:stay:hub>P", "hub:stay:hub>R", "P:stay:P>hub"}},
        MeddleCase{"Q deactivated",
                   [](const Hub& h) { h.q->setActive(false); },
                   {"hub:stay:hub>P", "hub:stay:hub>R", "P:stay:P>hub"},
                   {"hub:end:hub>Q", "hub:stay:hub>P", "hub:stay:hub>R", "P:stay:P>hub"}},
        // Its components are disabled at once, so it leaves as if deactivated.
        MeddleCase{"Q pending destroy",
                   [](const Hub& h) { h.q->scene().destroy(h.q); },
                   {"hub:stay:hub>P", "hub:stay:hub>R", "P:stay:P>hub"},
                   {"hub:end:hub>Q", "hub:stay:hub>P", "hub:stay:hub>R", "P:stay:P>hub"}},
        MeddleCase{"Q's recorder removed",
                   [](const Hub& h) { h.q->removeComponent(h.q->getComponent<ContactRecorder>()); },
                   kHubAndP, kHubAndP},
        MeddleCase{"R starts listening",
                   [](const Hub& h) { h.r->addComponent<ContactRecorder>(*h.log, "R"); }, kAll,
                   kAll},
        MeddleCase{"P no longer wants contacts",
                   [](const Hub& h) { h.pRecorder->on = false; },
                   {"hub:stay:hub>P", "hub:stay:hub>Q", "hub:stay:hub>R", "Q:stay:Q>hub"},
                   {"hub:stay:hub>P", "hub:stay:hub>Q", "hub:stay:hub>R", "Q:stay:Q>hub"}},
        MeddleCase{"the hub's receiver removes itself",
                   [](const Hub& h) { h.hub->removeComponent(h.meddler); },
                   {"hub:stay:hub>P", "P:stay:P>hub", "Q:stay:Q>hub"},
                   {"P:stay:P>hub", "Q:stay:Q>hub"}}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Colliders nobody hears are passed over while the scene holds still; one
// that starts listening in a callback hears the rest of that delivery,
// whether it comes between the listeners or after the last of them.
TEST_F(ContactEventsTest, AColliderThatStartsListeningInACallbackHearsTheSameStep) {
  // The boxes form a chain: Gap spans 0.45 to 0.95 in x and overlaps A, B begins at 0.95 and just
  // touches Gap, and After overlaps B but not Gap. A and B are 0.45 apart.
  Node* a = box("A", {});
  auto* aMeddler = a->addComponent<Meddler>(log, "A");
  Node* gap = box("Gap", {0.7f, 0, 0}, {0.5f, 0.5f, 0.5f});
  Node* b = box("B", {1.2f, 0, 0}, {0.5f, 0.5f, 0.5f});
  auto* bMeddler = b->addComponent<Meddler>(log, "B");
  Node* after = box("After", {1.5f, 0, 0.45f}, {0.5f, 0.5f, 0.5f});
  step();
  take();
  step();
  EXPECT_EQ(take(), (Calls{"A:stay:A>Gap", "B:stay:B>Gap", "B:stay:B>After"}));
  aMeddler->act = [&] { listen(gap); };
  step();
  EXPECT_EQ(take(), (Calls{"A:stay:A>Gap", "Gap:stay:Gap>A", "Gap:stay:Gap>B", "B:stay:B>Gap",
                           "B:stay:B>After"}));
  bMeddler->act = [&] { listen(after); };
  step();
  EXPECT_EQ(take(), (Calls{"A:stay:A>Gap", "Gap:stay:Gap>A", "Gap:stay:Gap>B", "B:stay:B>Gap",
                           "B:stay:B>After", "After:stay:After>B"}));
}

// The stays walk looks only at colliders that have partners and may be heard.
// A long row nobody hears fills the first slots, so the listeners sit past
// them; their pairs come and go, and a row member starts and stops listening.
TEST_F(ContactEventsTest, StaysReachListenersPastALongQuietRowAsPairsComeAndGo) {
  std::vector<Node*> row;
  for (int i = 0; i < 70; ++i)
    row.push_back(box(numbered("row", i), {static_cast<float>(i), 5, 0}));
  Node* a = box("A", {});
  Node* b = box("B", {1, 0, 0});
  listen(a);
  step();
  EXPECT_EQ(take(), Calls{"A:begin:A>B"});
  step();
  EXPECT_EQ(take(), Calls{"A:stay:A>B"});
  b->setPosition({3, 0, 0});
  step();
  EXPECT_EQ(take(), Calls{"A:end:A>B"});
  step();
  EXPECT_EQ(take(), Calls{});
  b->setPosition({1, 0, 0});
  step();
  EXPECT_EQ(take(), Calls{"A:begin:A>B"});
  step();
  EXPECT_EQ(take(), Calls{"A:stay:A>B"});
  // row69 has touched row68 since the first step, so its new recorder gets a stay and no begin. It
  // comes before A because its slot is earlier.
  ContactRecorder* last = listen(row.back());
  step();
  EXPECT_EQ(take(), (Calls{"row69:stay:row69>row68", "A:stay:A>B"}));
  row.back()->removeComponent(last);
  step();
  EXPECT_EQ(take(), Calls{"A:stay:A>B"});
}

// Both recorders write the name hub, so a call that still reached the second one would show as a
// repeated line. It misses even the stay for P, during which it is removed.
TEST_F(ContactEventsTest, ABehaviourRemovedByAnEarlierOneOnTheSameNodeHearsNoMore) {
  Node* hub = box("hub", {});
  auto* meddler = hub->addComponent<Meddler>(log);
  ContactRecorder* second = listen(hub);
  box("P", {0.7f, 0, 0}, {0.5f, 0.5f, 0.5f});
  box("Q", {-0.7f, 0, 0}, {0.5f, 0.5f, 0.5f});
  step();
  take();
  meddler->act = [&] { hub->removeComponent(second); };
  step();
  EXPECT_EQ(take(), (Calls{"hub:stay:hub>P", "hub:stay:hub>Q"}));
}

// Collects what it touches by deleting it at once, as a pick-up would.
class Collector : public Behaviour {
 public:
  explicit Collector(Calls& log) : log_(log) {}
  bool receivesContacts() const override { return true; }
  void onContactBegin(const Contact& c) override {
    // The name has to be read first: after destroyImmediate the other node must not be used.
    log_.push_back("collect:" + c.other->name());
    c.other->scene().destroyImmediate(c.other);
  }
  void onContactEnd(const Contact& c) override {
    log_.push_back("gone:" + std::string(c.other ? "alive" : "null"));
  }

 private:
  Calls& log_;
};

TEST_F(ContactEventsTest, CallbacksMayDeleteWhatTheyTouch) {
  Node* player = box("Player", {});
  player->addComponent<Collector>(log);
  Node* gem1 = ball("Gem1", {0.6f, 0, 0}, 0.2f);
  Node* gem2 = ball("Gem2", {-0.6f, 0, 0}, 0.2f);
  listen(gem1);
  listen(gem2);
  step();
  // The gems' own begin events are dropped: their nodes are gone by then.
  EXPECT_EQ(take(), (Calls{"collect:Gem1", "collect:Gem2"}));
  step();
  EXPECT_EQ(take(), (Calls{"gone:null", "gone:null"}));
  step();
  EXPECT_EQ(take(), Calls{});
  EXPECT_EQ(world.colliderCount(), 1u);
}

TEST_F(ContactEventsTest, CollidersActiveBeforeTheWorldJoinItLater) {
  Scene other;
  Node* a = other.createNode("A");
  a->addComponent<BoxCollider>();
  a->addComponent<ContactRecorder>(log, "A");
  Node* b = other.createNode("B");
  b->setPosition({0.5f, 0, 0});
  b->addComponent<BoxCollider>();
  {
    PhysicsWorld early;
    other.setService<PhysicsWorld>(&early);
    EXPECT_TRUE(early.raycast({-5, 0, 0}, {1, 0, 0}).has_value());
    early.step(0.02f);
    EXPECT_EQ(take(), Calls{"A:begin:A>B"});
  }
  EXPECT_EQ(other.service<PhysicsWorld>(), nullptr) << "a dead world is not left as the service";
  PhysicsWorld later;
  // This world has no memory of the earlier contact and so begins it anew. Declared after the
  // scene, it is destroyed first, the reverse of the fixture's order.
  other.setService<PhysicsWorld>(&later);
  later.step(0.02f);
  EXPECT_EQ(take(), Calls{"A:begin:A>B"});
  EXPECT_EQ(later.colliderCount(), 2u);
}

}  // namespace
}  // namespace engine::test
