/*
 * Exercises the shared helpers: logging behind two switches, lookup of a number by name, random
 * draws, and removal of child nodes. Tests that expect log lines use a fixture that turns both
 * switches on and captures the output. The random tests seed the shared generator first, so a run
 * repeats exactly. The scene test counts lifecycle calls through a small component.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/scene/Scene.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/VantorConst.h"

namespace tarsel {
namespace {

using engine::LogLevel;

// Puts both log switches where a test wants them and back afterwards.
class KitLogTest : public testing::Test {
 protected:
  void SetUp() override {
    // Both old values must be read before setLog overwrites them, or TearDown would restore the
    // test's own settings.
    savedDev_ = VantorConst::IsDevelopmentEnabled;
    savedShould_ = VantorUtils::shouldLog;
    setLog(true, true);
  }
  void TearDown() override { setLog(savedDev_, savedShould_); }
  static void setLog(bool dev, bool should) {
    VantorConst::IsDevelopmentEnabled = dev;
    VantorUtils::shouldLog = should;
  }
  engine::LogCapture capture;

 private:
  bool savedDev_ = false;
  bool savedShould_ = false;
};

// One log function with the level and marker it should produce. The same table serves the test
// that expects output and the one that expects silence, so a new log function needs one entry here
// to get both.
struct LogCase {
  const char* what;
  std::function<void(std::string_view)> call;
  LogLevel level;
  std::string prefix;
};

const std::vector<LogCase>& logCases() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. An assertion shares the Error level with LogError; its marker is what tells them apart.
  static const std::vector<LogCase> cases = {
      {"Log", [](std::string_view m) { VantorUtils::Log(m); }, LogLevel::Info, ""},
      {"LogWarning", [](std::string_view m) { VantorUtils::LogWarning(m); }, LogLevel::Warning,
       "=> WARNING <=\n================= "},
      {"LogError", [](std::string_view m) { VantorUtils::LogError(m); }, LogLevel::Error,
       "=> ERROR   <=\n================= "},
      {"LogAssert", [](std::string_view m) { VantorUtils::LogAssert(m); }, LogLevel::Error,
       "=> ASSERT  <=\n================= "},
  };
  return cases;
}

TEST_F(KitLogTest, EachLevelWritesItsMarkerAndTheMessage) {
  for (const LogCase& c : logCases()) {
    // Without this, the second pass would find two lines and fail the count.
    capture.clear();
    c.call("board missing");
    ASSERT_EQ(capture.lines().size(), 1u) << c.what;
    EXPECT_EQ(capture.lines()[0].level, c.level) << c.what;
    EXPECT_EQ(capture.lines()[0].text, c.prefix + "board missing") << c.what;
  }
}

TEST_F(KitLogTest, SaysNothingUnlessBothSwitchesAreOn) {
  for (auto [dev, should] : {std::pair{false, true}, std::pair{true, false}}) {
    setLog(dev, should);
    EXPECT_FALSE(VantorUtils::isLogEnabled());
    for (const LogCase& c : logCases())
      c.call("hidden");
  }
  setLog(true, true);
  // The switches are on again, so a null message is the one reason left for silence. The cast
  // gives the null its pointer type for the call.
  VantorUtils::Log(static_cast<const char*>(nullptr));
  VantorUtils::LogError(static_cast<const char*>(nullptr));
  // Nothing was cleared on the way, so this one check covers the eight muted calls and the two
  // null messages.
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(KitLogTest, FieldLookupGivesTheValueOrMinusOneWithAnAssertion) {
  const VantorUtils::FieldTable touchIds{{"BtnPlay", 3}, {"BtnClose", 7}};
  EXPECT_EQ(VantorUtils::getFieldValueByName("TouchIds", touchIds, "BtnClose"), 7);
  EXPECT_TRUE(capture.lines().empty());
  // A missing name gives -1 and also one error line, while the successful lookup above had to stay
  // silent.
  EXPECT_EQ(VantorUtils::getFieldValueByName("TouchIds", touchIds, "BtnNope"), -1);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].text,
            "=> ASSERT  <=\n================= FieldNotFoundException - TypeName <TouchIds> - "
            "FieldName <BtnNope>");
}

// Seeds found by search: within these many draws the generator lands on
// each end of the range, so a [0, limit) mapping would fail here.
TEST(VantorRandomTest, FloatsReachBothEndsAndStayInside) {
  struct Case {
    uint64_t seed;
    float wanted;
  };
  for (Case c : {Case{1031, 1.5f}, Case{1380, 0.0f}}) {
    // Each case starts from its own seed, which fixes the sequence of draws that has to contain
    // the wanted end.
    engine::Random::seed(c.seed);
    bool hit = false;
    for (int i = 0; i < 10000 && !hit; ++i) {
      float v = VantorUtils::getRandomFloat(1.5f);
      ASSERT_GE(v, 0.0f);
      ASSERT_LE(v, 1.5f);
      // Exact equality is meant here: a value merely close to the end would not show that the end
      // can be drawn.
      hit = v == c.wanted;
    }
    EXPECT_TRUE(hit) << "never drew " << c.wanted;
  }
  for (int i = 0; i < 200; ++i) {
    float v = VantorUtils::getRandomFloatBetween(2.0f, 3.0f);
    ASSERT_GE(v, 2.0f);
    ASSERT_LE(v, 3.0f);
  }
}

TEST(VantorRandomTest, IntegersCoverTheRangeWithoutTheLimit) {
  engine::Random::seed(7);
  // The second set takes one-element unique draws. It shows that the first pick can be any value
  // of the range and does not always begin at the lower end.
  std::set<int> ints, uniqueFirsts;
  for (int i = 0; i < 300; ++i) {
    ints.insert(VantorUtils::getRandomInt(3));
    uniqueFirsts.insert(VantorUtils::GetUniqueRandomArray(0, 3, 1).at(0));
  }
  EXPECT_EQ(ints, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(uniqueFirsts, (std::set<int>{0, 1, 2}));

  // More draws than values: repeats are allowed and every value is in range.
  std::vector<int> many = VantorUtils::GetRandomArray(2, 4, 50);
  ASSERT_EQ(many.size(), 50u);
  EXPECT_TRUE(std::all_of(many.begin(), many.end(), [](int v) { return v == 2 || v == 3; }));
  // The line above allows just 2 and 3, so a set of size 2 means that both turned up.
  EXPECT_EQ(std::set<int>(many.begin(), many.end()).size(), 2u);
  EXPECT_TRUE(VantorUtils::GetRandomArray(2, 4, 0).empty());
}

TEST(VantorRandomTest, UniqueArrayIsDistinctAndShuffled) {
  engine::Random::seed(11);
  // Ten draws from [-5, 5) use up the whole range, so after sorting they must be exactly -5 to 4.
  std::vector<int> all = VantorUtils::GetUniqueRandomArray(-5, 5, 10);
  std::vector<int> sorted = all;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> expected(10);
  std::iota(expected.begin(), expected.end(), -5);
  EXPECT_EQ(sorted, expected);
  // The sorted comparison cannot see the order. The fixed seed keeps this check from failing by
  // chance.
  EXPECT_NE(all, expected) << "drawn in order: not shuffled";

  // A range wider than memory allows for a full table still works.
  std::vector<int> wide = VantorUtils::GetUniqueRandomArray(INT_MIN, INT_MAX, 5);
  // The range spans 4294967295 values, more than an int can hold, so its width needs a wider type.
  ASSERT_EQ(wide.size(), 5u);
  EXPECT_EQ(std::set<int>(wide.begin(), wide.end()).size(), 5u);
  EXPECT_EQ(std::count(wide.begin(), wide.end(), INT_MAX), 0);
}

TEST_F(KitLogTest, UniqueArrayRefusesMoreValuesThanTheRangeHolds) {
  // Four values from three, a reversed range and a negative count are each refused with an empty
  // result and one log line.
  EXPECT_TRUE(VantorUtils::GetUniqueRandomArray(0, 3, 4).empty());
  EXPECT_TRUE(VantorUtils::GetUniqueRandomArray(3, 0, 1).empty());
  EXPECT_TRUE(VantorUtils::GetUniqueRandomArray(0, 3, -1).empty());
  EXPECT_EQ(capture.lines().size(), 3u);
  EXPECT_TRUE(capture.contains("cannot draw 4 distinct values from [0, 3)"));
}

// Counts the lifecycle calls a child's component receives.
struct Probe : engine::Component {
  // The counters belong to the test, because they are read after the probes have been destroyed.
  int* enables;
  int* destroys;
  Probe(int* e, int* d) : enables(e), destroys(d) {}
  void onEnable() override { ++*enables; }
  void onDestroy() override { ++*destroys; }
};

TEST(VantorSceneTest, RemoveAllChildrenEmptiesTheContainerAtOnce) {
  engine::Scene scene;
  engine::Node* board = scene.createNode("Board");
  int enables = 0, destroys = 0;
  for (const char* name : {"a", "b", "c"})
    board->createChild(name)->addComponent<Probe>(&enables, &destroys);
  board->child(1)->createChild("grandchild");
  board->setActive(false);
  // Setting up the probes may already have raised the counter; from here on it shows just what
  // removal causes.
  enables = 0;

  VantorUtils::removeAllChildren(board);
  // The container has to be empty before the flush, while the destroy calls are counted after it.
  EXPECT_EQ(board->childCount(), 0u);
  EXPECT_EQ(enables, 0) << "a hidden child woke up while being removed";
  scene.flushDestroys();
  EXPECT_EQ(destroys, 3);
  // Board alone remains, so the grandchild went with its parent.
  EXPECT_EQ(scene.nodeCount(), 1u);
  EXPECT_EQ(scene.find("grandchild"), nullptr);

  // Removing from an empty container or from null changes nothing.
  VantorUtils::removeAllChildren(board);
  VantorUtils::removeAllChildren(nullptr);
  EXPECT_EQ(scene.nodeCount(), 1u);
}

}  // namespace
}  // namespace tarsel
