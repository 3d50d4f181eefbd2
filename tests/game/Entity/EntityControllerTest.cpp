/*
 * Checks how an EntityController behaves once it is set up on a scene node with a map record. Make
 * runs the set-up calls in their needed order on a running game, and the record it creates stays
 * with the fixture, because the controller writes flags and cell positions back into it. The tests
 * then step frames, hand in contacts, select, move or delete entities, and read the result from
 * the controller, the record or the shared play state. The final test needs no scene: it compares
 * the answers given for tag strings with those given by records of the matching type.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Selectable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/Entity/RotationReceiver.h"
#include "game/Scripts/Entity/XTags.h"
#include "game/level/MapEntity.h"
#include "tests/game/GameController/GameSceneFixture.h"

namespace tarsel {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing_game::GameSceneFixture;
using testing_game::LevelText;
using Type = EntityTypeEnum;

// A behaviour that writes down every call it gets.
struct RecordingBehaviour : FrameListener, RotationReceiver {
  // The order vector is held by reference and shared by several behaviours, so it has to be
  // declared before them and outlive them.
  RecordingBehaviour(std::string name, std::vector<std::string>& order)
      : name(std::move(name)), order(order) {}
  std::string name;
  std::vector<std::string>& order;  // names, one per update, across behaviours
  std::vector<std::string> calls;

  // A contact can end after the other object was deleted, and the node is then null. The
  // placeholder text keeps such a call visible in the record instead of crashing the test.
  static std::string nameOf(engine::Node* n) { return n ? n->name() : "(gone)"; }
  void onStart() override { calls.push_back("start"); }
  // Of all the callbacks this one alone writes to the shared order, so after one frame the vector
  // holds one name per behaviour, in calling order.
  void onUpdate() override {
    calls.push_back("update");
    order.push_back(name);
  }
  void onLateUpdate() override { calls.push_back("late"); }
  void onFixedUpdate() override { calls.push_back("fixed"); }
  void onCollisionEnter(engine::Node* other) override { calls.push_back("enter " + nameOf(other)); }
  void onCollisionStay(engine::Node* other) override { calls.push_back("stay " + nameOf(other)); }
  void onCollisionExit(engine::Node* other) override { calls.push_back("exit " + nameOf(other)); }
  // The mirror slot is given this object a second time as a RotationReceiver. The test checks just
  // which object was stored there, so the bodies can stay empty.
  void StartRotation() override {}
  void FinishRotation() override {}
};

// Counts restarts of the refusal marker and where they happened.
struct EnableProbe : engine::Component {
  int enables = 0;
  // Position of the node at the latest enable, which shows whether the marker was moved before it
  // was switched on again.
  engine::Vec3 at;
  void onEnable() override {
    ++enables;
    at = node()->position();
  }
};

class EntityControllerTest : public GameSceneFixture {
 protected:
  // The level has five moves and no items, so the board holds no entities beyond those a test
  // makes. Start has to come before Make, because shared() reads through the controller.
  void SetUp() override {
    SetLevel(0, LevelText(5));
    Start();
  }
  // Members of this class are destroyed before the base destructor runs, so the records would be
  // gone by the time the base clears the scene. Clearing it here lets the controllers go while the
  // records they point to still exist.
  void TearDown() override { scene.clear(); }

  // An entity set up the way the board builder does it: `fill` plays the
  // builder's part between the two set-up calls.
  EntityController& Make(Type type, int x, int z,
                         const std::function<void(EntityController&)>& fill = {},
                         engine::Node* node = nullptr) {
    auto record = MapEntity::CreateInstance(type);
    record->x = x;
    record->z = z;
    // The default name counts the records made so far, so the first entity is "entity0". A test
    // passes its own node when it needs components in place before the controller arrives.
    if (!node) node = entities->createChild("entity" + std::to_string(records.size()));
    node->setLocalPosition({float(x), 0, float(z)});
    auto* controller = node->addComponent<EntityController>();
    controller->SetInitialParameters(&shared(), record.get());
    if (fill) fill(*controller);
    // Has to follow fill: the behaviours bound there must be known when initialisation finishes.
    controller->OnEntityInitialized();
    // Moving the unique_ptr does not move the record itself, so the pointer already given to the
    // controller stays valid.
    records.push_back(std::move(record));
    return *controller;
  }

  // Owns the records of entities from Make; records.back() belongs to the latest one.
  std::vector<std::unique_ptr<MapEntity>> records;
};

TEST_F(EntityControllerTest, BehavioursGetEveryCallInTheFixedOrderIceFirst) {
  std::vector<std::string> order;
  // Both the expected calling order and the index of each behaviour in b: ice is b[0], mirror b[7]
  // and stone b[8].
  const char* names[] = {"ice",  "liquid", "plant",  "star", "prism",
                         "wood", "lens",   "mirror", "stone"};
  std::vector<std::unique_ptr<RecordingBehaviour>> b;
  for (const char* n : names)
    b.push_back(std::make_unique<RecordingBehaviour>(n, order));
  // Filled in another order than the calling order on purpose.
  EntityController& e = Make(Type::MIRROR, 1, 1, [&](EntityController& c) {
    c.stoneController.bind(nullptr, b[8].get());
    // The same object goes in twice, as the mirror's behaviour and as its rotation receiver, which
    // is what the check on rotationReceiver after set-up looks for.
    c.mirrorController.bind(nullptr, b[7].get(), b[7].get());
    c.woodController.bind(nullptr, b[5].get());
    c.plantController.bind(nullptr, b[2].get());
    c.iceController.bind(nullptr, b[0].get());
    c.prismController.bind(nullptr, b[4].get());
    c.starController.bind(nullptr, b[3].get());
    c.liquidController.bind(nullptr, b[1].get());
    c.lensController.bind(nullptr, b[6].get());
  });
  EXPECT_EQ(e.rotationReceiver, b[7].get());

  Frame(0.02f);  // one physics step
  EXPECT_THAT(order, ElementsAreArray(names));

  // The contact calls are made by hand, so the beam needs no collider. It is created after the
  // frame, which keeps physics out of the recorded calls.
  engine::Node* beam = scene.createNode("beam");
  e.onContactBegin({e.node(), beam, beam->instanceId()});
  e.onContactStay({e.node(), beam, beam->instanceId()});
  // The end of a contact arrives with an id but no node, as for an object that is already deleted.
  // The behaviours must still be told, with null.
  e.onContactEnd({e.node(), nullptr, 12345});
  for (const auto& behaviour : b) {
    EXPECT_THAT(behaviour->calls, ElementsAre("start", "fixed", "update", "late", "enter beam",
                                              "stay beam", "exit (gone)"))
        << behaviour->name;
  }
}

TEST_F(EntityControllerTest, MeltedIceLayerLeavesTheListAndTheRecord) {
  std::vector<std::string> order;
  RecordingBehaviour ice("ice", order);
  RecordingBehaviour plant("plant", order);
  EntityController& e = Make(Type::PLANT, 2, 2, [&](EntityController& c) {
    c.SetHasIceLayer(true);
    c.iceController.bind(nullptr, &ice);
    c.plantController.bind(nullptr, &plant);
  });
  EXPECT_TRUE(records.back()->hasIceLayer);
  EXPECT_TRUE(e.HasIceLayer());

  // Clearing the flag after set-up but before the first frame means the ice behaviour must not
  // receive even one update, so the order holds just the plant.
  e.SetHasIceLayer(false);
  EXPECT_FALSE(records.back()->hasIceLayer);
  EXPECT_FALSE(e.HasIceLayer());
  Frame(0.02f);
  EXPECT_THAT(order, ElementsAre("plant"));
}

TEST_F(EntityControllerTest, SelectionIsHookedUpWithFreshHandlers) {
  // An object that brings its own selectable (with a stale handler) and collider.
  engine::Node* own = entities->createChild("own");
  // The sphere counts as a collider, so a total of one afterwards proves that no box was added
  // beside it.
  own->addComponent<engine::SphereCollider>();
  auto* existing = own->addComponent<engine::Selectable>();
  int stale = 0;
  existing->onSelect.add([&] { ++stale; });
  EntityController& withOwn = Make(Type::PRISM, 0, 0, {}, own);
  EXPECT_EQ(withOwn.selectable, existing);
  EXPECT_EQ(own->getComponents<engine::Collider>().size(), 1u) << "no second collider";
  // One handler left means the set-up removed the old one before adding its own. Had it merely
  // added, the size would be 2 and the selection below would raise stale to 1.
  EXPECT_EQ(existing->onSelect.size(), 1u);
  EXPECT_EQ(existing->onDeselect.size(), 1u);
  selection->select(existing);
  EXPECT_EQ(stale, 0);

  // A bare object gets a box collider, then a selectable.
  EntityController& bare = Make(Type::STONE, 1, 0);
  ASSERT_NE(bare.selectable, nullptr);
  EXPECT_EQ(bare.node()->getComponent<engine::Selectable>(), bare.selectable);
  EXPECT_NE(bare.node()->getComponent<engine::BoxCollider>(), nullptr);
}

TEST_F(EntityControllerTest, RefusedTapReplaysTheMarkerAtTheEntityAndKeepsNothingSelected) {
  auto* marker = nonSelectableVfx->addComponent<EnableProbe>();

  struct Case {
    Type type;
    bool refused;
  };
  // The two water types are deselected as well, but without the marker; the other four expect
  // exactly one replay.
  const Case cases[] = {{Type::PRISM, true},         {Type::PLANT, true},
                        {Type::OBSIDIAN, true},      {Type::WATER_PUDDLE, false},
                        {Type::WATER_SOURCE, false}, {Type::STAR, true}};
  int cell = 0;
  for (const Case& c : cases) {
    // Raised before each entity is made, so every case has its own x. The third case expects the
    // marker at (3, 0, 3), and a position left from the second would fail.
    ++cell;
    SCOPED_TRACE(static_cast<int>(c.type));
    EntityController& e = Make(c.type, cell, 3);
    // Reset per case, so the count covers this one selection. The marker is still active from an
    // earlier refusal, so a count of 1 requires it to be switched off and on again.
    marker->enables = 0;
    selection->select(e.selectable);
    EXPECT_FALSE(e.selectable->isSelected()) << "nothing stays selected";
    EXPECT_EQ(marker->enables, c.refused ? 1 : 0);
    if (c.refused) {
      EXPECT_EQ(marker->at, engine::Vec3(float(cell), 0, 3));
    }
    EXPECT_TRUE(nonSelectableVfx->activeSelf());
  }
}

TEST_F(EntityControllerTest, RecordDecidesWhatThePlayerMayDoAndWhichSoundsPlay) {
  struct Case {
    Type type;
    bool moved, rotated;
    // Expected move sound. Wood has its own key; the other types here report the stone key, even
    // those the player cannot move.
    int32_t sfxMove;
  };
  const Case cases[] = {
      {Type::STONE, true, false, EntityController::SFX_KEY_STONE_MOVE},
      {Type::WOOD, true, false, EntityController::SFX_KEY_WOOD_MOVE},
      {Type::MIRROR, false, true, EntityController::SFX_KEY_STONE_MOVE},
      {Type::ICE, false, false, EntityController::SFX_KEY_STONE_MOVE},
      {Type::PRISM, false, false, EntityController::SFX_KEY_STONE_MOVE},
  };
  int cell = 0;
  for (const Case& c : cases) {
    EntityController& e = Make(c.type, cell++, 0);
    EXPECT_EQ(e.CanBeMovedByPlayer(), c.moved) << static_cast<int>(c.type);
    EXPECT_EQ(e.CanBeRotated(), c.rotated) << static_cast<int>(c.type);
    EXPECT_EQ(e.sfxKeyMove, c.sfxMove) << static_cast<int>(c.type);
    EXPECT_EQ(e.sfxKeyRotate, EntityController::SFX_KEY_OBJECT_ROTATE);
  }
}

TEST_F(EntityControllerTest, SourceShowsTheIndicatorOfItsResource) {
  auto lens = MapEntity::CreateInstance(Type::LENS);
  lens->resource = MapEntityResource::CreateInstance(2);
  engine::Node* node = entities->createChild("lens");
  // Just the first set-up call is made for the lens, so the indicator has to be shown by
  // SetInitialParameters and not by the later initialisation.
  node->addComponent<EntityController>()->SetInitialParameters(&shared(), lens.get());
  for (int id : {0, 1, 2, 3, 4, 10})
    EXPECT_EQ(shared().GetResourceIndicatorNode(id)->activeSelf(), id == 2) << id;

  // An id without an indicator is reported and the entity still builds.
  auto broken = MapEntity::CreateInstance(Type::WATER_SOURCE);
  broken->resource = MapEntityResource::CreateInstance(42);
  engine::LogCapture log;
  auto* controller = entities->createChild("broken")->addComponent<EntityController>();
  controller->SetInitialParameters(&shared(), broken.get());
  controller->OnEntityInitialized();
  EXPECT_TRUE(log.contains("no resource indicator for resource id 42"));
}

TEST_F(EntityControllerTest, SelectionNeedsTheEntityNotBurningAndMovesLeft) {
  EntityController& e = Make(Type::STONE, 0, 0);
  struct Case {
    bool selectable;
    int moves, bonus;
    bool expected;
  };
  // Either counter is enough: one bonus move with no level moves still allows a selection. The
  // last row has five moves in total and is refused because the entity itself is not selectable.
  const Case cases[] = {
      {true, 1, 0, true}, {true, 0, 1, true}, {true, 0, 0, false}, {false, 3, 2, false}};
  for (const Case& c : cases) {
    e.SetSelectable(c.selectable);
    shared().movesLeft = c.moves;
    shared().bonusMovesLeft = c.bonus;
    EXPECT_EQ(e.IsSelectionAvailable(), c.expected)
        << c.selectable << " " << c.moves << "+" << c.bonus;
  }
}

TEST_F(EntityControllerTest, DeletedEntityLeavesThePlayState) {
  EntityController& e = Make(Type::WOOD, 0, 0);
  EntityController& kept = Make(Type::STONE, 1, 0);
  // Filled by hand, because Make does not enter its entities in the play state's list.
  shared().entityList = {&e, &kept};
  shared().previousSelection = e.selectable;
  scene.destroyImmediate(e.node());
  EXPECT_THAT(shared().entityList, ElementsAre(&kept));
  EXPECT_EQ(shared().previousSelection, nullptr);

  // The play state may go first when the scene is torn down.
  scene.destroyImmediate(controllerNode);
  // The play state is gone with its node, so the answer must be no, without reading the deleted
  // object.
  EXPECT_FALSE(kept.IsSelectionAvailable());
  scene.destroyImmediate(kept.node());
}

TEST_F(EntityControllerTest, UpdatePositionTruncatesTowardZero) {
  EntityController& e = Make(Type::STONE, 4, 4);
  // Truncation turns 2.9 into 2 and -1.7 into -1, where rounding down would give -2.
  e.UpdatePosition(2.9f, -1.7f);
  EXPECT_EQ(records.back()->x, 2);
  EXPECT_EQ(records.back()->z, -1);
  // Neither value fits an int, and converting such a float is undefined in C++. Each coordinate
  // therefore has to be checked before the cast, and the old cell stays.
  e.UpdatePosition(std::numeric_limits<float>::quiet_NaN(), 1e20f);
  EXPECT_EQ(records.back()->x, 2) << "not a number keeps the cell";
  EXPECT_EQ(records.back()->z, -1) << "out of range keeps the cell";
}

TEST(XTagsTest, TagsAgreeWithTheRecordQueries) {
  struct Case {
    std::string_view tag;
    Type type;
  };
  const Case cases[] = {
      {XTags::LENS, Type::LENS}, {XTags::MIRROR, Type::MIRROR},     {XTags::STONE, Type::STONE},
      {XTags::WOOD, Type::WOOD}, {XTags::PRISM, Type::PRISM},       {XTags::PLANT, Type::PLANT},
      {XTags::ICE, Type::ICE},   {XTags::OBSIDIAN, Type::OBSIDIAN}, {XTags::FIRE, Type::FIRE},
      {XTags::STAR, Type::STAR}, {XTags::WATER, Type::WATER_PUDDLE}};
  for (const Case& c : cases) {
    const auto record = MapEntity::CreateInstance(c.type);
    EXPECT_EQ(XTags::CanRotate(c.tag), record->CanBeRotated()) << c.tag;
    EXPECT_EQ(XTags::CanMove(c.tag), record->CanBeMovedByPlayer()) << c.tag;
    // A tag counts as selectable when the record of its type can be rotated or moved, so a new
    // type has to be added consistently on both sides.
    EXPECT_EQ(XTags::IsSelectable(c.tag), record->CanBeRotated() || record->CanBeMovedByPlayer())
        << c.tag;
  }
  EXPECT_FALSE(XTags::IsSelectable("Lens")) << "tags are case-sensitive";
}

}  // namespace
}  // namespace tarsel
