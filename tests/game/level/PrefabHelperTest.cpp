/*
 * Checks how PrefabHelper copies templates into a scene: one at a time with or without a parent,
 * several at once, or picked from a folder in order or at random. The fixture registers an
 * engine::Resources on the scene, which is where the helper gets its templates, and captures the
 * log. Tests then compare node names, placement and the error lines. An empty optional or null
 * pointer means the request failed, while an empty list is a separate, valid answer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/VantorConst.h"
#include "game/level/PrefabHelper.h"

namespace tarsel {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A fixture folder with four templates, pick_a to pick_d: asking for six has to wrap round, and
// five distinct ones cannot be had.
constexpr const char* kPick = "pick";
constexpr const char* kStone = "_TarselContent/XPrefabs/InGame/biomes/forest/entityStone";

// Keeps the order of the nodes and any repeats, since the tests check both.
std::vector<std::string> namesOf(const std::vector<engine::Node*>& nodes) {
  std::vector<std::string> out;
  for (const engine::Node* n : nodes)
    out.push_back(n->name());
  return out;
}

class PrefabHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.setService(&res);
    // These two flags are shared by the whole program. They are saved here and restored in
    // TearDown so that tests run later do not inherit the forced values.
    savedDev_ = VantorConst::IsDevelopmentEnabled;
    savedLog_ = VantorUtils::shouldLog;
    VantorConst::IsDevelopmentEnabled = true;
    VantorUtils::shouldLog = true;
  }
  void TearDown() override {
    VantorConst::IsDevelopmentEnabled = savedDev_;
    VantorUtils::shouldLog = savedLog_;
  }
  // Drops lines of other levels, so a test can demand an exact number of errors whatever else was
  // logged.
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const auto& line : capture.lines()) {
      if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    }
    return out;
  }
  // Adds the lead-in that the kit puts before an error message, which lets tests compare the
  // complete logged text.
  static std::string kitError(const std::string& message) {
    return "=> ERROR   <=\n================= " + message;
  }

  // Declared before the scene that is given its address: members are destroyed in reverse order,
  // so the resources outlive the scene.
  engine::Resources res{engine::ResourceRoot(TARSEL_FIXTURE_DIR "/world")};
  engine::Scene scene;
  engine::LogCapture capture;

 private:
  bool savedDev_ = false;
  bool savedLog_ = false;
};

TEST_F(PrefabHelperTest, ParentedCopyKeepsTheTemplatesLocalPlacement) {
  engine::Node* parent = scene.createNode("entities");
  parent->setPosition({10, 0, 0});
  engine::Node* stone = PrefabHelper::generatePrefab(kStone, parent);
  ASSERT_NE(stone, nullptr);
  EXPECT_EQ(stone->parent(), parent);
  // The template itself stands at (7, 7, 7). Under a parent at x = 10 that stays the local
  // position, and the world x becomes 10 + 7 = 17.
  EXPECT_EQ(stone->localPosition(), engine::Vec3(7, 7, 7));
  EXPECT_EQ(stone->position(), engine::Vec3(17, 7, 7));
}

TEST_F(PrefabHelperTest, UnparentedCopyTakesTheGivenWorldPlacement) {
  const engine::Quat turn = engine::Quat::euler(0, 90, 0);
  engine::Node* stone = PrefabHelper::generatePrefab(scene, kStone, {1, 2, 3}, turn);
  ASSERT_NE(stone, nullptr);
  EXPECT_EQ(stone->parent(), nullptr);
  EXPECT_EQ(stone->position(), engine::Vec3(1, 2, 3));
  // Measured as an angle between the two rotations, which leaves room for rounding.
  EXPECT_LT(engine::Quat::angle(stone->rotation(), turn), 0.01f);
}

TEST_F(PrefabHelperTest, MissingTemplatesAreReportedOnceInTheKitsWords) {
  // The calls return pointers or optionals, so each case wraps its own in a function that says
  // whether nothing came back.
  struct Case {
    const char* what;
    std::function<bool()> yieldsNothing;
    std::string message;
  };
  engine::Node* parent = scene.createNode("entities");
  // The wording differs by call: single copies put the path in angle brackets, while the multiple
  // and folder calls put it after a colon.
  const std::vector<Case> cases = {
      {"parented", [&] { return PrefabHelper::generatePrefab("nope/x", parent) == nullptr; },
       "Invalid Prefab Path <nope/x>"},
      {"unparented",
       [&] { return PrefabHelper::generatePrefab(scene, "nope/x", {}, {}) == nullptr; },
       "Invalid Prefab Path <nope/x>"},
      {"multiple",
       [&] { return !PrefabHelper::generatePrefabMultipleTimes(scene, "nope/x", 3).has_value(); },
       "Invalid Prefab Path : nope/x"},
      {"folder",
       [&] { return !PrefabHelper::generatePrefabInPath(scene, "nope", -1, false, false); },
       "Invalid Prefab Path : nope"},
  };
  // Taken after the parent is created, so the comparison at the end shows that no failed call left
  // a node behind.
  const size_t nodesBefore = scene.nodeCount();
  for (const Case& c : cases) {
    // Clearing before each case makes the match below mean exactly one error from this call alone.
    capture.clear();
    EXPECT_TRUE(c.yieldsNothing()) << c.what;
    EXPECT_THAT(errors(), ElementsAre(kitError(c.message))) << c.what;
  }
  EXPECT_EQ(scene.nodeCount(), nodesBefore);
}

TEST_F(PrefabHelperTest, MultipleCopiesStandAtTheOriginUnrotated) {
  auto copies = PrefabHelper::generatePrefabMultipleTimes(scene, kStone, 3);
  ASSERT_TRUE(copies.has_value());
  ASSERT_EQ(copies->size(), 3u);
  // A set of pointers drops repeats, so a size of 3 proves three separate nodes.
  EXPECT_EQ(std::set<engine::Node*>(copies->begin(), copies->end()).size(), 3u);
  for (engine::Node* c : *copies) {
    EXPECT_EQ(c->parent(), nullptr);
    // The template's own (7, 7, 7) is not kept here, unlike in a parented copy.
    EXPECT_EQ(c->position(), engine::Vec3::zero());
    EXPECT_EQ(c->rotation(), engine::Quat::identity());
  }
  // Zero and negative counts give a list with nothing in it; the empty optional is kept for a bad
  // path.
  for (int count : {0, -4}) {
    auto none = PrefabHelper::generatePrefabMultipleTimes(scene, kStone, count);
    ASSERT_TRUE(none.has_value()) << count;
    EXPECT_TRUE(none->empty()) << count;
  }
}

TEST_F(PrefabHelperTest, InOrderCyclesThroughTheFolderInNameOrder) {
  // The last three arguments are the count, random picking and uniqueness. A count of -1 takes
  // each template of the folder once.
  auto all = PrefabHelper::generatePrefabInPath(scene, kPick, -1, false, false);
  ASSERT_TRUE(all.has_value());
  EXPECT_THAT(namesOf(*all), ElementsAre("pick_a", "pick_b", "pick_c", "pick_d"));
  for (engine::Node* c : *all) {
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_EQ(c->position(), engine::Vec3::zero());
  }
  // The fifth and sixth copies start over at the first name, since the folder has only four.
  auto six = PrefabHelper::generatePrefabInPath(scene, kPick, 6, false, false);
  ASSERT_TRUE(six.has_value());
  EXPECT_THAT(namesOf(*six),
              ElementsAre("pick_a", "pick_b", "pick_c", "pick_d", "pick_a", "pick_b"));
}

TEST_F(PrefabHelperTest, UniqueRandomPicksAreDistinctAndVaryWithTheSeed) {
  // Holds whole orderings rather than single names, so equal results from different seeds collapse
  // into one entry.
  std::set<std::vector<std::string>> orders;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    // A fixed seed for each round makes the picks the same on every run of the test.
    engine::Random::seed(seed);
    auto picks = PrefabHelper::generatePrefabInPath(scene, kPick, 3, true, true);
    ASSERT_TRUE(picks.has_value());
    std::vector<std::string> names = namesOf(*picks);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u) << seed;
    orders.insert(names);
  }
  // Twenty seeds landing on one ordering would mean the picks are not random.
  EXPECT_GT(orders.size(), 1u);

  // -1 with isUnique is a shuffle of the whole folder.
  auto shuffled = PrefabHelper::generatePrefabInPath(scene, kPick, -1, true, true);
  ASSERT_TRUE(shuffled.has_value());
  std::vector<std::string> names = namesOf(*shuffled);
  // The order is random, so only the contents are compared: each template exactly once.
  std::sort(names.begin(), names.end());
  EXPECT_THAT(names, ElementsAre("pick_a", "pick_b", "pick_c", "pick_d"));
}

TEST_F(PrefabHelperTest, RandomPicksWithRepetitionCanExceedTheFolder) {
  engine::Random::seed(7);
  auto picks = PrefabHelper::generatePrefabInPath(scene, kPick, 9, true, false);
  ASSERT_TRUE(picks.has_value());
  // Nine picks from four templates cannot be distinct, so reaching nine requires repeats.
  EXPECT_EQ(picks->size(), 9u);
  for (const std::string& name : namesOf(*picks))
    EXPECT_TRUE(name.starts_with("pick_")) << name;

  // Asking for more distinct templates than the folder holds copies nothing.
  capture.clear();
  // Five distinct picks from four templates are refused as a whole. The optional still holds a
  // value because the folder exists, and one error line tells the caller why the list is empty.
  auto tooMany = PrefabHelper::generatePrefabInPath(scene, kPick, 5, true, true);
  ASSERT_TRUE(tooMany.has_value());
  EXPECT_TRUE(tooMany->empty());
  EXPECT_EQ(errors().size(), 1u);
}

TEST_F(PrefabHelperTest, SceneWithoutResourcesGivesAnErrorNotACrash) {
  // No setService call is made on this scene, so the helper finds no templates through it.
  engine::Scene bare;
  capture.clear();
  EXPECT_EQ(PrefabHelper::generatePrefab(bare, kStone, {}, {}), nullptr);
  EXPECT_FALSE(PrefabHelper::generatePrefabMultipleTimes(bare, kStone, 2).has_value());
  // A null parent leads to no scene at all, and this counts as the third failure: three calls,
  // three error lines, no nodes.
  EXPECT_EQ(PrefabHelper::generatePrefab(kStone, nullptr), nullptr);
  EXPECT_EQ(errors().size(), 3u);
  EXPECT_EQ(bare.nodeCount(), 0u);
}

}  // namespace
}  // namespace tarsel
