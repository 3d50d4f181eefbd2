/*
 * Builds small levels in memory, runs WorldGenerator::GenerateWorld on them and inspects the nodes
 * and shared data it leaves. The fixture supplies a map node with a container for each kind of
 * object, the shared data with its biome path, and resources that know the probe component. A test
 * makes a level, calls generate and reads names and positions from the containers. Entity
 * controllers point into the level's records, so the level has to live as long as they are read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/kit/XConst.h"
#include "game/level/GameLevel.h"
#include "game/level/WorldGenerator.h"

namespace tarsel {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Type = EntityTypeEnum;

// Records the star total at the moment its object is built; the unknown
// entity's fixture template carries it.
GameSharedData* probedShared = nullptr;
struct StarsSeenProbe : engine::Component {
  // Stays at -1 if the probe never attached or had no shared data, which keeps those cases apart
  // from a total of 0 read too early.
  int starsTotal = -1;
  void onAttach() override { starsTotal = probedShared ? probedShared->starsTotal : -1; }
};

struct Entry {
  Type type;
  int x;
  int z;
};

// Entries keep the order given, and their index ends up in the entity names. The level owns the
// records, and the tests later compare controllers against these same addresses.
std::unique_ptr<GameLevel> makeLevel(int mapSize, const std::vector<Entry>& entries) {
  auto level = std::make_unique<GameLevel>();
  level->biomeType = BiomeTypeEnum::FOREST;
  level->levelShortName = "lvl_1";
  level->mapSize = mapSize;
  for (const Entry& e : entries) {
    auto entity = MapEntity::CreateInstance(e.type);
    entity->x = e.x;
    entity->z = e.z;
    level->mapItemList.push_back(std::move(entity));
  }
  return level;
}

// Name -> local position of a container's children.
std::map<std::string, engine::Vec3> placed(const engine::Node* container) {
  // Keyed by name, so two children with one name would collapse into a single entry; comparing the
  // size with the child count reveals that.
  std::map<std::string, engine::Vec3> out;
  for (const engine::Node* c : container->children())
    out[c->name()] = c->localPosition();
  return out;
}

class WorldGeneratorTest : public ::testing::Test {
 protected:
  WorldGeneratorTest() {
    // Has to happen before a level is generated, because the factory is needed when a template
    // that carries this component is instantiated.
    res.components().add("StarsSeenProbe",
                         [](engine::Node& node, const nlohmann::json&, std::string&) {
                           node.addComponent<StarsSeenProbe>();
                           return true;
                         });
    scene.setService(&res);
    shared->currentBiomePath = std::string(XConst::PREFAB_BIOME_FOREST);
    probedShared = shared.get();
  }
  // Runs before the members are destroyed, so the global pointer is cleared while the shared data
  // still exists.
  ~WorldGeneratorTest() override { probedShared = nullptr; }

  void generate(GameLevel& level) {
    WorldGenerator::GenerateWorld(*shared, mapCenter, platforms, walls, entities, level, lights);
  }

  engine::Resources res{engine::ResourceRoot(TARSEL_FIXTURE_DIR "/world")};
  engine::Scene scene;
  std::unique_ptr<GameSharedData> shared = GameSharedData::GetMapBuilderSharedData();
  // Member initialisers run in declaration order: the scene has to come before the map node, and
  // the map node before its children. These pointers own nothing.
  engine::Node* map = scene.createNode("PrefabMap");
  engine::Node* mapCenter = map->createChild("MapCenter");
  engine::Node* platforms = map->createChild("platforms");
  engine::Node* walls = map->createChild("walls");
  engine::Node* entities = map->createChild("entities");
  engine::Node* lights = map->createChild("lights");
};

TEST_F(WorldGeneratorTest, FiveByFiveBoardHasItsCellsRingAndPivot) {
  auto level = makeLevel(5, {});
  generate(*level);

  // The pivot lies at the middle of the cells, (mapSize - 1) / 2 on x and z: for five cells (5 -
  // 1) / 2 = 2. The height is fixed at 3.
  EXPECT_EQ(mapCenter->localPosition(), engine::Vec3(2, 3, 2));
  ASSERT_EQ(platforms->childCount(), 25u);
  auto cells = placed(platforms);
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      // Cell names give x first and z second, so p12 is the cell at x = 1, z = 2.
      const std::string name = "p" + std::to_string(i) + std::to_string(j);
      ASSERT_TRUE(cells.count(name)) << name;
      EXPECT_EQ(cells[name], engine::Vec3(float(i), 0, float(j))) << name;
    }
  }
  for (const engine::Node* cell : platforms->children())
    EXPECT_EQ(cell->tag(), "platform");

  // The ring is the 7 x 7 square around the board without its 5 x 5 cells: 49 - 25 = 24 walls.
  ASSERT_EQ(walls->childCount(), 24u);
  // Two for each wall: 24 x 2 = 48.
  EXPECT_EQ(shared->maxPossibleLiquidFallCount, 48);
  auto ring = placed(walls);
  // Has to come before the lookups below, because operator[] would add a missing name and change
  // the size.
  EXPECT_EQ(ring.size(), 24u) << "wall names must be unique";
  // Names put the row (z) first.
  EXPECT_EQ(ring["w-1-1"], engine::Vec3(-1, -1, -1));
  // Reads as z = -1, x = 5, the opposite order to the cell names; the next line is its mirror
  // image.
  EXPECT_EQ(ring["w-15"], engine::Vec3(5, -1, -1));
  EXPECT_EQ(ring["w5-1"], engine::Vec3(-1, -1, 5));
  EXPECT_EQ(ring.count("w23"), 0u) << "no wall inside the board";
  for (const auto& [name, p] : ring) {
    EXPECT_EQ(p.y, -1) << name;
    EXPECT_TRUE(p.x == -1 || p.x == 5 || p.z == -1 || p.z == 5) << name << " at " << p;
  }
}

TEST_F(WorldGeneratorTest, EmptyBoardIsFourWallsAroundTheOrigin) {
  auto level = makeLevel(0, {});
  generate(*level);
  EXPECT_EQ(platforms->childCount(), 0u);
  // The ring covers coordinates from -1 to mapSize. With a size of 0 that leaves -1 and 0 on each
  // axis, which makes four corners and nothing between them.
  EXPECT_EQ(placed(walls), (std::map<std::string, engine::Vec3>{{"w-1-1", {-1, -1, -1}},
                                                                {"w-10", {0, -1, -1}},
                                                                {"w0-1", {-1, -1, 0}},
                                                                {"w00", {0, -1, 0}}}));
  EXPECT_EQ(shared->maxPossibleLiquidFallCount, 8);
  // The same formula as for other sizes: (0 - 1) / 2 = -0.5.
  EXPECT_EQ(mapCenter->localPosition(), engine::Vec3(-0.5f, 3, -0.5f));
}

TEST_F(WorldGeneratorTest, GapCellsGetAWallBlockAndOnlyAStarGapGetsAnEntity) {
  struct Case {
    Type type;
    std::vector<std::string> entityNames;
  };
  for (const Case& c : {Case{Type::GAP, {}}, Case{Type::GAP_STAR, {"entityStar0"}}}) {
    auto level = makeLevel(4, {{c.type, 1, 2}});
    generate(*level);
    SCOPED_TRACE(int(c.type));
    // Still 4 x 4, since the gap block takes the place of the platform instead of being added to
    // it. In the second round the count also shows that the first board no longer sits in the
    // container, although no flush has run.
    EXPECT_EQ(platforms->childCount(), 16u);
    engine::Node* gap = platforms->findChild("g12");
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->tag(), "wall");
    EXPECT_EQ(gap->localPosition(), engine::Vec3(1, 0, 2));
    EXPECT_EQ(platforms->findChild("p12"), nullptr);
    // This would be the block's name if x and z were swapped.
    EXPECT_EQ(platforms->findChild("g21"), nullptr);

    std::vector<std::string> names;
    for (const engine::Node* e : entities->children())
      names.push_back(e->name());
    EXPECT_EQ(names, c.entityNames);
    EXPECT_EQ(shared->entityList.size(), c.entityNames.size());
    if (!c.entityNames.empty()) {
      EXPECT_EQ(entities->child(0)->localPosition(), engine::Vec3(1, 0, 2));
    }
    // The list holds controllers of the board that the next round replaces.
    shared->entityList.clear();
  }
}

TEST_F(WorldGeneratorTest, StarsAreCountedBeforeAnyEntityIsBuilt) {
  // The unknown entry comes first in the file; its object sees the total.
  auto level = makeLevel(
      5, {{Type(77), 0, 0}, {Type::STAR, 1, 1}, {Type::GAP_STAR, 2, 2}, {Type::STAR, 3, 3}});
  // Two plain stars and one on a gap make 3. The entry of type 77 matches no known kind but still
  // gets an object.
  generate(*level);
  EXPECT_EQ(shared->starsTotal, 3);
  EXPECT_EQ(shared->starsLeft, 3);
  ASSERT_EQ(entities->childCount(), 4u);
  auto* probe = entities->child(0)->getComponent<StarsSeenProbe>();
  ASSERT_NE(probe, nullptr);
  // Counting while building would fail here, as the probe's object is made before any of the three
  // stars is reached.
  EXPECT_EQ(probe->starsTotal, 3);
}

TEST_F(WorldGeneratorTest, EntitiesFollowFileOrderWithTheirIndexAndCell) {
  auto level = makeLevel(
      5, {{Type::NONE, 0, 1}, {Type::STONE, 3, 4}, {Type::GAP, 2, 2}, {Type::MIRROR, 4, 0}});
  generate(*level);
  // The number in a name is the entry's index in the level, not a count of objects built: the gap
  // at index 2 makes no entity, yet the mirror keeps its 3.
  EXPECT_EQ(placed(entities), (std::map<std::string, engine::Vec3>{{"entityNone0", {0, 0, 1}},
                                                                   {"entityStone1", {3, 0, 4}},
                                                                   {"entityMirror3", {4, 0, 0}}}));
  ASSERT_EQ(shared->entityList.size(), 3u);
  // Maps the n-th controller to its entry, stepping over index 2, the gap.
  const std::vector<size_t> entryOf = {0, 1, 3};
  for (size_t n = 0; n < 3; ++n) {
    EntityController* controller = shared->entityList[n];
    EXPECT_EQ(controller->node(), entities->child(n));
    EXPECT_EQ(controller->entityInfo, level->mapItemList[entryOf[n]].get());
  }
}

TEST_F(WorldGeneratorTest, RebuildReplacesThePreviousBoard) {
  auto big = makeLevel(5, {{Type::STONE, 1, 1}, {Type::GAP, 0, 0}});
  generate(*big);
  // A copy, because the container's own list changes when the board is rebuilt.
  std::vector<engine::Node*> old = platforms->children();
  // Its controllers belong to the board about to be replaced.
  shared->entityList.clear();

  auto small = makeLevel(2, {{Type::NONE, 1, 0}});
  generate(*small);
  EXPECT_EQ(mapCenter->localPosition(), engine::Vec3(0.5f, 3, 0.5f));
  EXPECT_EQ(placed(platforms),
            (std::map<std::string, engine::Vec3>{
                {"p00", {0, 0, 0}}, {"p01", {0, 0, 1}}, {"p10", {1, 0, 0}}, {"p11", {1, 0, 1}}}));
  // Around a 2 x 2 board the ring has 4 x 4 - 2 x 2 = 12 walls, and twice that gives the 24 below.
  EXPECT_EQ(walls->childCount(), 12u);
  EXPECT_EQ(shared->maxPossibleLiquidFallCount, 24);
  ASSERT_EQ(entities->childCount(), 1u);
  EXPECT_EQ(entities->child(0)->name(), "entityNone0");
  // The old objects are gone at the end of the frame.
  for (engine::Node* n : old)
    EXPECT_TRUE(n->isPendingDestroy());
  // The old nodes are only marked until this call, so the loop above has to look at them first;
  // their pointers must not be used afterwards.
  scene.flushDestroys();
  EXPECT_EQ(platforms->childCount(), 4u);
}

TEST_F(WorldGeneratorTest, MissingContainersAreSkippedNotFatal) {
  auto level = makeLevel(3, {{Type::STONE, 1, 1}});
  // The platforms are the only container passed; the map centre, walls, entities and lights are
  // null.
  WorldGenerator::GenerateWorld(*shared, nullptr, platforms, nullptr, nullptr, *level, nullptr);
  EXPECT_EQ(platforms->childCount(), 9u);
  // Without a wall container no walls are made, and the liquid count that depends on them is 0.
  EXPECT_EQ(shared->maxPossibleLiquidFallCount, 0);
  EXPECT_TRUE(shared->entityList.empty());
}

// Needs no fixture, since the answer comes from the level's entries alone.
TEST(WorldGeneratorGapControl, AnswersOnlyForGapEntriesOnThatCell) {
  auto level = makeLevel(4, {{Type::STONE, 0, 0}, {Type::GAP, 1, 2}, {Type::GAP_STAR, 3, 0}});
  EXPECT_FALSE(WorldGenerator::gapControl(*level, 0, 0));
  EXPECT_TRUE(WorldGenerator::gapControl(*level, 1, 2));
  // The gap at (1, 2) with its coordinates swapped, which catches a mix-up of x and z.
  EXPECT_FALSE(WorldGenerator::gapControl(*level, 2, 1));
  EXPECT_TRUE(WorldGenerator::gapControl(*level, 3, 0));
}

}  // namespace
}  // namespace tarsel
