/*
 * Runs taps through the whole chain: TouchInput recognises the tap, SelectionSystem turns it into
 * a ray from the camera, the picker returns a node, and the Selectable found from that node fires
 * its events. The fixture writes the select and deselect events into one string in the order they
 * fire, so a test checks order and count together, and it counts the picks to show when no ray was
 * cast. Other tests call select() directly, to cover objects that are hidden or destroyed and a
 * Selectable that has no system.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Selectable.h"
#include "engine/input/SelectionSystem.h"
#include "engine/input/TouchInput.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// A board seen from above: a crystal whose collider sits on a child model, a
// mirror, and a floor tile that is not selectable. The fake picker plays the
// physics ray cast: spheres of radius 0.5 around the collider nodes.
class SelectionTest : public testing::Test {
 protected:
  void SetUp() override {
    Node* camNode = scene.createNode("MainCamera");
    camNode->setPosition({0, 12, -8});
    camNode->lookAt({0, 0, 0});
    camera = camNode->addComponent<Camera>();

    crystalNode = scene.createNode("Crystal");
    crystalNode->setPosition({-3, 0, 0});
    // The child keeps its default local position, so it sits where the crystal does, and a hit on
    // it has to be traced up to the parent's Selectable.
    colliders.push_back(crystalNode->createChild("Model"));
    crystal = watch(crystalNode);
    mirrorNode = scene.createNode("Mirror");
    mirrorNode->setPosition({3, 0, 0});
    colliders.push_back(mirrorNode);
    mirror = watch(mirrorNode);
    Node* floor = scene.createNode("Floor");
    floor->setPosition({0, 0, 3});
    colliders.push_back(floor);

    selection.setPicker([this](const Ray& ray) -> Node* {
      ++picks;
      Node* best = nullptr;
      float bestT = 1e9f;
      for (Node* n : colliders) {
        Vec3 to = n->position() - ray.origin;
        float t = Vec3::dot(to, ray.direction);
        // t is how far along the ray the point nearest the node lies, and what remains of to after
        // that stretch is the node's distance from the ray. Nodes behind the origin have a
        // negative t and are skipped, and the smallest t wins.
        if (t > 0 && t < bestT && (to - ray.direction * t).length() < 0.5f) {
          best = n;
          bestT = t;
        }
      }
      return best;
    });
    selection.listen(input, *camera);
  }

  Selectable* watch(Node* node) {
    auto* s = node->addComponent<Selectable>();
    // These handlers are added first, so they write their entry before a handler that a test adds
    // later to the same event.
    s->onSelect.add([this, node] { add("select " + node->name()); });
    s->onDeselect.add([this, node] { add("deselect " + node->name()); });
    return s;
  }
  void add(const std::string& s) { events += (events.empty() ? "" : ", ") + s; }
  // Empties the log as it reads it, so each check covers only what happened since the one before.
  std::string take() {
    std::string out = events;
    events.clear();
    return out;
  }
  // Down and up arrive in the same frame at the same pixel, so the finger has neither age nor
  // travel and counts as a tap.
  void tapAt(Vec3 world) {
    Vec3 px = camera->worldToScreenPoint(world);
    input.pointerDown(0, {px.x, px.y});
    input.pointerUp(0, {px.x, px.y});
    input.deliver(0.016f);
  }

  Scene scene;
  TouchInput input;
  // Declared after scene and input, so it is destroyed before both of them.
  SelectionSystem selection{scene};
  Camera* camera = nullptr;
  Node* crystalNode = nullptr;
  Node* mirrorNode = nullptr;
  Selectable* crystal = nullptr;
  Selectable* mirror = nullptr;
  std::vector<Node*> colliders;
  std::string events;
  int picks = 0;
  const Vec3 floorTile{0, 0, 3};
  const Vec3 nothing{0, 0, -3};
};

TEST_F(SelectionTest, TapsSelectSwitchAndClear) {
  EXPECT_EQ(scene.service<SelectionSystem>(), &selection);
  tapAt(crystalNode->position());
  EXPECT_EQ(take(), "select Crystal") << "the model's hit selects its parent";
  EXPECT_TRUE(crystal->isSelected());
  EXPECT_EQ(selection.selected(), std::vector<Selectable*>{crystal});

  tapAt(mirrorNode->position());
  EXPECT_EQ(take(), "deselect Crystal, select Mirror");
  EXPECT_FALSE(crystal->isSelected());

  tapAt(mirrorNode->position());
  EXPECT_EQ(take(), "select Mirror") << "a second tap selects again";
  EXPECT_EQ(selection.selected().size(), 1u);

  tapAt(floorTile);
  EXPECT_EQ(take(), "deselect Mirror");
  tapAt(nothing);
  EXPECT_EQ(take(), "");
  EXPECT_TRUE(selection.selected().empty());
  // Each of the five taps casts one ray, including those that hit the floor or nothing.
  EXPECT_EQ(picks, 5);
}

TEST_F(SelectionTest, SettingsChangeTheRules) {
  SelectionSettings several;
  several.allowMultiple = true;
  several.deselectOnEmptyTap = false;
  selection.setSettings(several);
  tapAt(crystalNode->position());
  tapAt(mirrorNode->position());
  // The floor tap still casts the third ray, but with deselectOnEmptyTap off it leaves both
  // objects selected.
  tapAt(floorTile);
  EXPECT_EQ(take(), "select Crystal, select Mirror");
  EXPECT_EQ(selection.selected(), (std::vector<Selectable*>{crystal, mirror}));
  selection.deselectAll();
  EXPECT_EQ(take(), "deselect Crystal, deselect Mirror");

  input.setGuiQuery([](Vec2) { return true; });
  tapAt(crystalNode->position());
  EXPECT_EQ(take(), "") << "a tap on the interface is not a pick";
  EXPECT_EQ(picks, 3);
}

TEST_F(SelectionTest, HandlersResetAndUnsubscribeInsideACallback) {
  int once = 0;
  ListenerHandle handle;
  handle = crystal->onSelect.add([&] {
    ++once;
    handle.remove();
  });
  // Deselecting comes before selecting, so the mirror has lost its handlers by the time it is
  // selected. It becomes selected without an entry in the log, which is why the third tap still
  // logs its deselect.
  crystal->onDeselect.add([&] { mirror->onSelect.removeAll(); });
  tapAt(crystalNode->position());
  tapAt(mirrorNode->position());  // crystal's deselect clears the mirror's handlers first
  tapAt(crystalNode->position());
  EXPECT_EQ(once, 1);
  EXPECT_EQ(take(), "select Crystal, deselect Crystal, deselect Mirror, select Crystal");
  EXPECT_TRUE(crystal->isSelected());

  crystal->onSelect.removeAll();
  crystal->onDeselect.removeAll();
  // The state changes even when nobody listens: no entry is logged, yet the crystal is no longer
  // selected.
  selection.deselectAll();
  EXPECT_EQ(take(), "");
  EXPECT_FALSE(crystal->isSelected());
}

TEST_F(SelectionTest, ObjectsThatGoAwayLeaveTheSelection) {
  crystal->select();
  // Hiding a selected object deselects it at once and fires its event. Destroying the mirror
  // further down does the same.
  crystalNode->setActive(false);
  EXPECT_EQ(take(), "select Crystal, deselect Crystal");
  EXPECT_TRUE(selection.selected().empty());
  crystal->select();
  EXPECT_EQ(take(), "") << "an inactive object cannot be selected";

  mirror->select();
  scene.destroyImmediate(mirrorNode);
  colliders.pop_back();
  EXPECT_EQ(take(), "select Mirror, deselect Mirror");
  EXPECT_TRUE(selection.selected().empty());

  crystalNode->setActive(true);
  Vec3 px = camera->worldToScreenPoint(crystalNode->position());
  // The system was given this camera in SetUp(), so it has to notice that the camera is gone. The
  // tap then ends before the picker is called.
  scene.destroyImmediate(camera->node());
  input.pointerDown(0, {px.x, px.y});
  input.pointerUp(0, {px.x, px.y});
  input.deliver(0.016f);
  EXPECT_EQ(take(), "") << "no camera left to pick through";
  EXPECT_EQ(picks, 0);
}

// An arrow belongs to the selected entity: selecting the arrow deselects the
// entity, whose handler hides the arrow. The tap still counts, the hidden
// arrow is not kept, and deleting it later leaves nothing dangling.
TEST_F(SelectionTest, ObjectHiddenWhileBeingSelectedIsNotKept) {
  crystal->select();
  crystal->onDeselect.add([&] { mirrorNode->setActive(false); });
  // Discards the entry from selecting the crystal, so the next check sees only the switch.
  take();
  mirror->select();
  EXPECT_EQ(take(), "deselect Crystal, select Mirror");
  EXPECT_TRUE(selection.selected().empty());
  EXPECT_FALSE(mirror->isSelected());
  scene.destroyImmediate(mirrorNode);
  colliders.pop_back();
  selection.deselectAll();
  EXPECT_EQ(take(), "");
}

TEST(SelectionStandaloneTest, WorksWithoutASystemAndForgetsOnTeardown) {
  Scene scene;
  Node* node = scene.createNode("Crystal");
  auto* s = node->addComponent<Selectable>();
  int selects = 0;
  s->onSelect.add([&] { ++selects; });
  // Without a system the Selectable keeps its own state, and selecting it again fires onSelect
  // again.
  s->select();
  s->select();
  EXPECT_EQ(selects, 2);
  EXPECT_TRUE(s->isSelected());
  s->deselect();
  EXPECT_FALSE(s->isSelected());

  LogCapture log;
  Scene other;
  {
    SelectionSystem system(scene);
    system.select(s);
    // A Selectable from another scene is refused with a log line, and the selection made just
    // before stays as it was.
    system.select(other.createNode("Elsewhere")->addComponent<Selectable>());
    EXPECT_TRUE(log.contains("another scene"));
    EXPECT_EQ(system.selected(), std::vector<Selectable*>{s});
    EXPECT_EQ(system.tap(*node->addComponent<Camera>(), {1, 1}), nullptr);
    EXPECT_TRUE(log.contains("no picker"));
    // Leaves s selected when the scope ends, so the checks below show that the system's destructor
    // deselects it and withdraws the service from the scene.
    system.select(s);
  }
  EXPECT_FALSE(s->isSelected());
  EXPECT_EQ(scene.service<SelectionSystem>(), nullptr);
}

}  // namespace
}  // namespace engine
