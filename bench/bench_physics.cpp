// One fixed step of a full board: ~300 colliders (floor tiles, cell water,
// light beams, a wall ring, pick-ups, entities), 40 entities moving, 60 ray
// casts, one sphere overlap per moving entity and contact events delivered to
// receivers. The same workload runs on our physics layer and, when Bullet is
// available, on a Bullet collision world; the last line prints the ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

#ifdef TARSEL_HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace {

using engine::Vec3;

constexpr int kBoard = 8;
// Must not exceed kBoard * kBoard, 64 here, since makeBoard gives each mover a different cell of
// the shuffled list.
constexpr int kMovers = 40;
constexpr float kDt = 0.02f;
constexpr float kOverlapRadius = 0.6f;
constexpr int kEntityLayer = 10;
constexpr int kProbeLayer = 20;  // Bullet only: the overlap probes

// ---- the workload, shared by both engines ----------------------------------------

struct ColliderSpec {
  Vec3 pos;
  Vec3 size;     // boxes
  float radius;  // spheres (size unused)
  bool sphere;
  bool trigger;
  int layer;
  bool receiver;  // has a behaviour that hears contacts
};

struct Board {
  std::vector<ColliderSpec> statics;
  std::vector<Vec3> moverHomes;  // cell centres the entities circle around
};

// The fixed seed gives both benchmarks the same shuffled cells. The statics come to 64 floor
// tiles, 64 waters, 56 beams, 36 wall blocks and 40 pick-ups, 260 in all; the 40 movers bring the
// board to 300.
Board makeBoard() {
  Board b;
  std::mt19937 gen(1234);
  std::vector<int> cells(kBoard * kBoard);
  for (int i = 0; i < kBoard * kBoard; ++i)
    cells[i] = i;
  std::shuffle(cells.begin(), cells.end(), gen);
  // Turns a cell index into its centre, x running fastest: cell 19 is x = 19 % 8 = 3, z = 19 / 8 =
  // 2.
  auto cellPos = [](int c, float y) {
    return Vec3{static_cast<float>(c % kBoard), y, static_cast<float>(c / kBoard)};
  };
  for (int c = 0; c < kBoard * kBoard; ++c) {
    // Floor tiles meet their neighbours; the water above each cell sits on its tile.
    b.statics.push_back({cellPos(c, -0.1f), {1, 0.2f, 1}, 0, false, false, 8, false});
    b.statics.push_back({cellPos(c, 0.2f), {0.9f, 0.4f, 0.9f}, 0, false, true, 4, false});
  }
  for (int x = 0; x < kBoard; ++x) {
    for (int z = 0; z + 1 < kBoard; ++z)  // light beams between neighbouring cells
      b.statics.push_back({{float(x), 0.5f, z + 0.5f}, {1, 0.1f, 0.1f}, 0, false, true, 6, false});
  }
  for (int i = -1; i <= kBoard; ++i) {
    for (int j = -1; j <= kBoard; ++j) {
      if (i >= 0 && i < kBoard && j >= 0 && j < kBoard) continue;
      b.statics.push_back({{float(i), 0.5f, float(j)}, {1, 1, 1}, 0, false, false, 9, false});
    }
  }
  // The movers take cells[0] to cells[39] and the pick-ups cells[24] to cells[63], so 16 cells
  // hold both.
  for (int k = 24; k < kBoard * kBoard; ++k)  // pick-ups, some on the entities' cells
    b.statics.push_back({cellPos(cells[k], 0.5f), {}, 0.25f, true, true, 5, true});
  for (int k = 0; k < kMovers; ++k)
    b.moverHomes.push_back(cellPos(cells[k], 0.5f));
  return b;
}

const Vec3 kMoverSize{0.7f, 0.7f, 0.7f};

struct Pose {
  Vec3 pos;
  float yawDeg;
};

// Entities circle their cell; every fourth one also swings its heading.
Pose moverPose(const Board& b, int i, int step) {
  float t = step * kDt;
  // The phase advances 0.06 radians per step. With a radius of 0.3 and a half width of 0.35 an
  // unturned box reaches up to 0.65 from its cell centre, past the cell edge at 0.5, so neighbours
  // can meet.
  float a = 3.0f * t + i * 0.7f;
  Pose p{b.moverHomes[i] + Vec3{0.3f * std::sin(a), 0, 0.3f * std::cos(a)}, 0};
  if (i % 4 == 0) p.yawDeg = 45 * std::sin(2 * t + i);
  return p;
}

// The choreography is worked out before timing so neither engine pays for
// its sines; it repeats after kPoseSteps.
constexpr int kPoseSteps = 1000;
struct Script {
  std::vector<Pose> poses;  // [step][mover]
  // Rows of kMovers poses follow one another by step. Step 1002 wraps to row 2, so mover 5 is
  // poses[2 * 40 + 5] = poses[85].
  const Pose& at(int step, int mover) const { return poses[(step % kPoseSteps) * kMovers + mover]; }
};

Script makeScript(const Board& b) {
  Script s;
  for (int step = 0; step < kPoseSteps; ++step) {
    for (int i = 0; i < kMovers; ++i)
      s.poses.push_back(moverPose(b, i, step));
  }
  return s;
}

struct RaySpec {
  // dir must have unit length: the Bullet side builds the ray's end point as from + dir *
  // maxDistance.
  Vec3 from, dir;
  float maxDistance;
  uint32_t mask;
  bool triggers;
};

// 40 looks around from the entities, 16 drops onto the board, 4 camera taps.
std::vector<RaySpec> makeRays(const Script& script, int step) {
  std::vector<RaySpec> out;
  // Looks one unit along the heading plus a quarter turn for each i % 4; angle 0 points to +z. The
  // ray starts inside the mover's own box, so the entity layer is masked out. Even movers also hit
  // triggers, odd ones look through them.
  for (int i = 0; i < kMovers; ++i) {
    const Pose& p = script.at(step, i);
    float a = (p.yawDeg + 90.0f * (i % 4)) * engine::kDegToRad;
    out.push_back({p.pos,
                   {std::sin(a), 0, std::cos(a)},
                   1.0f,
                   engine::kAllLayers & ~(1u << kEntityLayer),
                   i % 2 == 0});
  }
  // A 4 × 4 grid of drops from y = 3 to y = -2, past the floor top at 0. With triggers off, water
  // and beams do not stop them. k = 6 gives x near 4.3 and z = 2.6.
  for (int k = 0; k < 16; ++k) {
    float x = (k % 4) * 2 + 0.3f + 0.1f * std::sin(step * 0.1f + k);
    float z = (k / 4) * 2 + 0.6f;
    out.push_back({{x, 3, z}, {0, -1, 0}, 5, engine::kAllLayers, false});
  }
  Vec3 eye{3.5f, 12, -8};
  for (int k = 0; k < 4; ++k) {
    Vec3 target{static_cast<float>((step + k * 3) % kBoard), 0, static_cast<float>(k * 2 + 1)};
    out.push_back({eye, (target - eye).normalized(), 1000, engine::kAllLayers, true});
  }
  return out;
}

std::vector<std::vector<RaySpec>> makeAllRays(const Script& script) {
  std::vector<std::vector<RaySpec>> all;
  for (int step = 0; step < kPoseSteps; ++step)
    all.push_back(makeRays(script, step));
  return all;
}

struct Totals {
  double contacts = 0, events = 0, hits = 0, overlaps = 0;
};

// Every timed run of a benchmark (the sizing runs included), so the last
// line can give the median of the full-length ones rather than the last.
struct Runs {
  std::vector<std::pair<double, double>> stepsAndUs;
  // Google Benchmark may call a benchmark function several times with growing iteration counts.
  // Runs below half of the largest step count are left out: from 1, 100, 5000 and 6000 steps, the
  // last two stay. An even number of runs gives the upper middle value, and no runs give 0, which
  // main takes as no result.
  double median() const {
    double most = 0;
    for (const auto& [steps, us] : stepsAndUs)
      most = std::max(most, steps);
    std::vector<double> full;
    for (const auto& [steps, us] : stepsAndUs) {
      if (steps >= most / 2) full.push_back(us);
    }
    if (full.empty()) return 0;
    std::sort(full.begin(), full.end());
    return full[full.size() / 2];
  }
};

void report(benchmark::State& state, const Totals& t, double steps, double seconds, Runs& runs) {
  const double usOut = seconds * 1e6 / steps;
  runs.stepsAndUs.push_back({steps, usOut});
  state.counters["contacts"] = t.contacts / steps;
  state.counters["events"] = t.events / steps;
  state.counters["ray_hits"] = t.hits / steps;
  state.counters["overlapped"] = t.overlaps / steps;
  state.counters["us_per_step"] = usOut;
}

// Kept at file scope so that results survive the separate calls of a benchmark function and main
// can read them at the end. gBullet stays empty in a build without Bullet.
Runs gOurs, gBullet;

// ---- ours ----------------------------------------------------------------------

class Receiver : public engine::Behaviour {
 public:
  explicit Receiver(double& events) : events_(events) {}
  bool receivesContacts() const override { return true; }
  void onContactBegin(const engine::Contact&) override { ++events_; }
  void onContactStay(const engine::Contact&) override { ++events_; }
  void onContactEnd(const engine::Contact&) override { ++events_; }

 private:
  double& events_;
};

void BM_OurPhysicsStep(benchmark::State& state) {
  Board board = makeBoard();
  Script script = makeScript(board);
  std::vector<std::vector<RaySpec>> allRays = makeAllRays(script);
  // Rotations are converted before timing, in the same order as script.poses, so that one index
  // serves both.
  std::vector<engine::Quat> turns;
  for (const Pose& p : script.poses)
    turns.push_back(engine::Quat::euler(0, p.yawDeg, 0));
  // Declared before the scene because the receivers on its nodes keep a reference to
  // totals.events; locals are destroyed in reverse order, so the counter outlives them.
  Totals totals;
  engine::PhysicsWorld world;
  engine::Scene scene;
  scene.setService<engine::PhysicsWorld>(&world);
  engine::Node* root = scene.createNode("Board");
  for (const ColliderSpec& s : board.statics) {
    engine::Node* n = root->createChild("Static");
    n->setPosition(s.pos);
    n->setLayer(s.layer);
    engine::Collider* c =
        s.sphere ? static_cast<engine::Collider*>(n->addComponent<engine::SphereCollider>(s.radius))
                 : n->addComponent<engine::BoxCollider>(s.size);
    c->setTrigger(s.trigger);
    if (s.receiver) n->addComponent<Receiver>(totals.events);
  }
  std::vector<engine::Node*> movers;
  for (int i = 0; i < kMovers; ++i) {
    engine::Node* n = scene.createNode("Entity");
    n->setLayer(kEntityLayer);
    n->addComponent<engine::BoxCollider>(kMoverSize)->setTrigger(true);
    n->addComponent<engine::RigidBody>()->setKinematic(true);
    n->addComponent<Receiver>(totals.events);
    movers.push_back(n);
  }
  std::vector<engine::Collider*> found;
  int step = 0;
  auto oneStep = [&] {
    // step itself does not wrap; the modulo picks the row. The rays and overlaps run after the
    // entities have moved but before the world's own step.
    int row = (step % kPoseSteps) * kMovers;
    for (int i = 0; i < kMovers; ++i)
      movers[i]->setPositionAndRotation(script.poses[row + i].pos, turns[row + i]);
    for (const RaySpec& r : allRays[step % kPoseSteps])
      totals.hits += world.raycast(r.from, r.dir, r.maxDistance, r.mask, r.triggers).has_value();
    for (engine::Node* m : movers)
      totals.overlaps += world.overlapSphere(m->position(), kOverlapRadius, found);
    world.step(kDt);
    totals.contacts += world.contactCount();
    ++step;
  };
  for (int i = 0; i < 200; ++i)  // settle: every collider has stood still long enough
    oneStep();
  // Clears what the settling steps counted. The assignment keeps the same object, so the
  // receivers' references remain valid.
  totals = {};
  double steps = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    oneStep();
    ++steps;
  }
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  report(state, totals, steps, took.count(), gOurs);
}
BENCHMARK(BM_OurPhysicsStep)->Unit(benchmark::kMicrosecond);

// ---- Bullet ------------------------------------------------------------------------

#ifdef TARSEL_HAVE_BULLET

// Bullet has no contact offset: growing every shape by half of it makes
// "within 0.01" an overlap.
constexpr float kGrow = engine::PhysicsWorld::kContactOffset / 2;

btVector3 bt(Vec3 v) {
  return {v.x, v.y, v.z};
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  bool triggers = true;
  RayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
  // Filters candidates before their exact test. Dropping triggers here, rather than after the
  // cast, lets a ray that ignores them go on to the solid collider behind. CF_NO_CONTACT_RESPONSE
  // is the flag that marks a trigger in add.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return triggers || !(obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
};

// What a game would hang on a Bullet object to hear its contacts.
struct BulletReceiver {
  virtual ~BulletReceiver() = default;
  virtual void onBegin(int other) = 0;
  virtual void onStay(int other) = 0;
  virtual void onEnd(int other) = 0;
};
struct CountingReceiver : BulletReceiver {
  double* events;
  explicit CountingReceiver(double* e) : events(e) {}
  void onBegin(int) override { ++*events; }
  void onStay(int) override { ++*events; }
  void onEnd(int) override { ++*events; }
};

void BM_BulletStep(benchmark::State& state) {
  Board board = makeBoard();
  Script script = makeScript(board);
  std::vector<std::vector<RaySpec>> allRays = makeAllRays(script);
  std::vector<btQuaternion> turns;
  for (const Pose& p : script.poses)
    turns.emplace_back(btVector3(0, 1, 0), p.yawDeg * engine::kDegToRad);
  Totals totals;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  world.setForceUpdateAllAabbs(false);  // only moving objects refresh their bounds

  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<BulletReceiver>> receivers;
  // Takes ownership of shape. The user index is the object's place in objects, and receivers gets
  // an entry even when that is null, so one index finds both. The contact loop relies on this to
  // trace a manifold back to its receivers.
  auto add = [&](btCollisionShape* shape, Vec3 pos, bool trigger, int layer, bool receiver,
                 bool mover) {
    shapes.emplace_back(shape);
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(shape);
    obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(pos)));
    int flags = mover ? btCollisionObject::CF_KINEMATIC_OBJECT : 0;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    obj->setUserIndex(static_cast<int>(objects.size()));
    obj->setActivationState(DISABLE_DEACTIVATION);
    receivers.emplace_back(receiver ? new CountingReceiver(&totals.events) : nullptr);
    world.addCollisionObject(obj.get(), 1 << layer, btBroadphaseProxy::AllFilter);
    objects.push_back(std::move(obj));
  };
  for (const ColliderSpec& s : board.statics) {
    // btBoxShape takes half extents, so the size is halved before kGrow is added; a sphere's
    // radius grows directly.
    btCollisionShape* shape =
        s.sphere ? static_cast<btCollisionShape*>(new btSphereShape(s.radius + kGrow))
                 : new btBoxShape(bt(s.size * 0.5f) + btVector3(kGrow, kGrow, kGrow));
    add(shape, s.pos, s.trigger, s.layer, s.receiver, false);
  }
  size_t firstMover = objects.size();
  for (int i = 0; i < kMovers; ++i)
    add(new btBoxShape(bt(kMoverSize * 0.5f) + btVector3(kGrow, kGrow, kGrow)), board.moverHomes[i],
        true, kEntityLayer, true, true);
  // Static pairs are found once; afterwards only pairs with a mover are tested.
  world.performDiscreteCollisionDetection();
  // add marked these objects DISABLE_DEACTIVATION, a state that setActivationState does not
  // change, hence the forced call. The detection pass above must come first, because Bullet skips
  // a pair when both objects are asleep.
  for (size_t i = 0; i < firstMover; ++i)
    objects[i]->forceActivationState(ISLAND_SLEEPING);

  // The sphere overlaps ride along with the entities as probe objects, so
  // Bullet finds them in its own pass with its sphere-box tests. (A
  // contactTest per query went through GJK/EPA and cost about a millisecond.)
  btSphereShape probeShape(kOverlapRadius);
  std::vector<std::unique_ptr<btCollisionObject>> probes;
  // Probe indices start where the object indices end, 300 to 339 here. The contact loop tells
  // probes from colliders by this bound.
  const int probeBase = static_cast<int>(objects.size());
  for (int i = 0; i < kMovers; ++i) {
    auto probe = std::make_unique<btCollisionObject>();
    probe->setCollisionShape(&probeShape);
    probe->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    probe->setActivationState(DISABLE_DEACTIVATION);
    probe->setUserIndex(probeBase + i);
    probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(board.moverHomes[i])));
    // The mask leaves out the probes' own layer, so two probes close together form no pair and do
    // not count as an overlap.
    world.addCollisionObject(probe.get(), 1 << kProbeLayer,
                             btBroadphaseProxy::AllFilter & ~(1 << kProbeLayer));
    probes.push_back(std::move(probe));
  }

  // Sorted keys of the pairs touching in the last step and in this one. Comparing the two lists
  // yields the begin, stay and end events.
  std::vector<uint64_t> previous, current;
  int step = 0;
  // The key holds the smaller index in its upper 32 bits. For the pair 5 and 270 the first pass
  // tells 5 about 270 and the second tells 270 about 5; a side without a receiver is skipped. kind
  // is 0 for begin, 1 for stay, 2 for end.
  auto deliver = [&](uint64_t key, int kind) {
    int a = static_cast<int>(key >> 32), b = static_cast<int>(key & 0xffffffffu);
    for (int side = 0; side < 2; ++side) {
      int self = side ? b : a, other = side ? a : b;
      if (BulletReceiver* r = receivers[self].get()) {
        if (kind == 0) r->onBegin(other);
        if (kind == 1) r->onStay(other);
        if (kind == 2) r->onEnd(other);
      }
    }
  };
  auto oneStep = [&] {
    int row = (step % kPoseSteps) * kMovers;
    for (int i = 0; i < kMovers; ++i) {
      const Vec3& pos = script.poses[row + i].pos;
      objects[firstMover + i]->setWorldTransform(btTransform(turns[row + i], bt(pos)));
      probes[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(pos)));
    }
    // Runs before the rays because it also refreshes the bounds of the moved objects, which
    // rayTest searches; cast earlier, the rays would meet the bounds of the step before.
    world.performDiscreteCollisionDetection();

    for (const RaySpec& r : allRays[step % kPoseSteps]) {
      btVector3 from = bt(r.from), to = bt(r.from + r.dir * r.maxDistance);
      RayCallback cb(from, to);
      cb.triggers = r.triggers;
      cb.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
      // The probes have no counterpart among our colliders, so rays must pass through them
      // whatever mask the ray asks for.
      cb.m_collisionFilterMask = static_cast<int>(r.mask) & ~(1 << kProbeLayer);
      world.rayTest(from, to, cb);
      totals.hits += cb.hasHit();
    }
    current.clear();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
      btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
      // A manifold can exist without a touch: it may hold no points, or points still a positive
      // distance apart. One point at zero or below is enough.
      bool touching = false;
      for (int p = 0; p < man->getNumContacts() && !touching; ++p)
        touching = man->getContactPoint(p).getDistance() <= 0;
      if (!touching) continue;
      uint64_t a = static_cast<uint64_t>(man->getBody0()->getUserIndex());
      uint64_t b = static_cast<uint64_t>(man->getBody1()->getUserIndex());
      // A manifold with a probe is an overlap result and must not become a key, because deliver
      // would index receivers past its end. A probe also touches the entity it rides on, and that
      // counts too.
      if (a >= static_cast<uint64_t>(probeBase) || b >= static_cast<uint64_t>(probeBase)) {
        ++totals.overlaps;
        continue;
      }
      // Ordering the indices gives a pair the same key whichever body Bullet lists first;
      // otherwise a swap would look like an end and a begin.
      current.push_back(a < b ? (a << 32 | b) : (b << 32 | a));
    }
    std::sort(current.begin(), current.end());
    size_t i = 0, j = 0;
    // Walks both sorted lists at once. With previous {A, B} and current {B, C}, A ends, B is in
    // both and stays, C is left over and begins. The size tests come first in each condition so
    // that an exhausted list is not read.
    while (i < previous.size() || j < current.size()) {
      if (j == current.size() || (i < previous.size() && previous[i] < current[j])) {
        deliver(previous[i++], 2);
      } else if (i == previous.size() || current[j] < previous[i]) {
        deliver(current[j++], 0);
      } else {
        deliver(current[j], 1);
        ++i;
        ++j;
      }
    }
    // After the swap previous holds this step's pairs, so its size is the contact count; current
    // gets the old list, cleared at the next step.
    previous.swap(current);
    totals.contacts += previous.size();
    ++step;
  };
  for (int i = 0; i < 200; ++i)
    oneStep();
  totals = {};
  double steps = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    oneStep();
    ++steps;
  }
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  report(state, totals, steps, took.count(), gBullet);
  // The objects are declared after the world and so destroyed before it, while the world's
  // destructor still visits those it holds. They have to be taken out first.
  for (auto& obj : objects)
    world.removeCollisionObject(obj.get());
  for (auto& probe : probes)
    world.removeCollisionObject(probe.get());
}
BENCHMARK(BM_BulletStep)->Unit(benchmark::kMicrosecond);

#endif

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double ours = gOurs.median(), bullet = gBullet.median();
  // A median is 0 when its benchmark did not run or Bullet is not built in; the line is then left
  // out and the division avoided. A ratio above 1 means that Bullet took longer.
  if (ours > 0 && bullet > 0) {
    std::printf(
        "physics step (median of the full-length runs): ours %.1f us, Bullet %.1f us, "
        "Bullet/ours %.2f\n",
        ours, bullet, bullet / ours);
  }
  return 0;
}
