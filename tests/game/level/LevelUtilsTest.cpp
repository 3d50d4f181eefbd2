/*
 * Checks how LevelUtils turns a level number into a path, the path into text and the text into a
 * level, and how each loader reports failure. The text source is swapped through
 * LevelUtils::SetTextProvider, which hands back the one it replaces. One fixture answers from an
 * in-memory map, the other reads files from a temporary folder. The provider outlives a single
 * test, so both fixtures replace theirs in TearDown.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/level/LevelUtils.h"
#include "tests/game/level/LevelFixtures.h"

namespace tarsel {
namespace {

using testing_levels::ReadLevelFixture;

// Serves level text from a table and records every path asked for.
class LevelUtilsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The lambda captures this, so it must not stay installed once the fixture object is gone; the
    // previous provider is kept for TearDown to put back.
    previous_ = LevelUtils::SetTextProvider([this](const std::string& path) {
      requested.push_back(path);
      const auto it = files.find(path);
      // An empty optional is how a provider says that a path does not exist. The explicit optional
      // gives both branches of the conditional a common type.
      return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
  }
  void TearDown() override { LevelUtils::SetTextProvider(std::move(previous_)); }

  std::map<std::string, std::string> files;
  std::vector<std::string> requested;

 private:
  LevelUtils::TextProvider previous_;
};

TEST_F(LevelUtilsTest, LevelIndexCountsFromZeroButTheRawTextTakesTheFileNumber) {
  const std::string text = ReadLevelFixture("light_mirror_plant.json");
  files["_TarselContent/XLevels/1"] = text;

  // Starts with old text so that the check below proves a successful load clears the message.
  std::string error = "stale";
  const auto level = LevelUtils::GetLevel(0, &error);
  ASSERT_TRUE(level) << error;
  EXPECT_EQ(level->levelName, "First Light");
  EXPECT_EQ(error, "");
  EXPECT_EQ(LevelUtils::GetLevelAsStr(1), text);
  // Index 0 became file 1, while the raw call used 1 as given. Two entries mean one lookup per
  // call, so the second call did not reuse the first one's text.
  EXPECT_EQ(requested,
            (std::vector<std::string>{"_TarselContent/XLevels/1", "_TarselContent/XLevels/1"}));

  // Every call builds fresh records: a restart must not see the last play's changes.
  const auto again = LevelUtils::GetLevel(0);
  ASSERT_TRUE(again);
  EXPECT_NE(again->mapItemList[0].get(), level->mapItemList[0].get());
}

TEST_F(LevelUtilsTest, MissingLevelIsNullWithoutAnError) {
  engine::LogCapture log;
  std::string error = "stale";
  EXPECT_EQ(LevelUtils::GetLevel(4, &error), nullptr);
  EXPECT_EQ(error, "");
  EXPECT_EQ(LevelUtils::GetLevel(4), nullptr);
  // Nothing is logged even by the call without an error pointer: running past the last level is an
  // ordinary answer here, unlike a malformed file.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(requested.front(), "_TarselContent/XLevels/5");
}

TEST_F(LevelUtilsTest, MalformedLevelIsNullWithTheFileAndProblem) {
  files["_TarselContent/XLevels/7"] = ReadLevelFixture("malformed/map_size_text.json");
  std::string error;
  EXPECT_EQ(LevelUtils::GetLevel(6, &error), nullptr);
  // The message names the path, then the field, then the problem; index 6 shows up as file 7.
  EXPECT_EQ(error, "_TarselContent/XLevels/7: mapSize: expected an integer, found string \"big\"");

  // Without a place for the message it goes to the log.
  engine::LogCapture log;
  EXPECT_EQ(LevelUtils::GetLevel(6), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
  EXPECT_EQ(log.lines()[0].text, error);
}

TEST_F(LevelUtilsTest, RawTextAndSolverSetsTreatAMissingFileAsAnError) {
  // The number is appended to the prefix unchanged, so GetAiLevel(3) reads the entry ending in 3,
  // without the shift by one that GetLevel makes.
  files[std::string(LevelUtils::LEVEL_PREFIX_AI) + "3"] = ReadLevelFixture("gaps_and_stars.json");
  files[std::string(LevelUtils::LEVEL_PREFIX_AI_TEST) + "4"] =
      ReadLevelFixture("every_type_8x8.json");
  const auto training = LevelUtils::GetAiLevel(3);
  ASSERT_TRUE(training);
  EXPECT_EQ(training->levelShortName, "lvl_150");
  const auto test = LevelUtils::GetAiTestLevel(4);
  ASSERT_TRUE(test);
  EXPECT_EQ(test->levelShortName, "lvl_42");

  // Reduces loaders with different return types, an optional string and level pointers, to one yes
  // or no.
  struct Case {
    std::function<bool(std::string*)> load;
    std::string expected;
  };
  // Level 4 is stored only under the test prefix and 3 only under the training prefix, so a loader
  // that used the other's prefix would succeed here and fail the check.
  const Case cases[] = {
      {[](std::string* e) { return LevelUtils::GetLevelAsStr(9, e).has_value(); },
       "_TarselContent/XLevels/9: no such level resource"},
      {[](std::string* e) { return LevelUtils::GetAiLevel(4, e) != nullptr; },
       "_TarselContent/machine-learning/ml-levels/ml-4: no such level resource"},
      {[](std::string* e) { return LevelUtils::GetAiTestLevel(3, e) != nullptr; },
       "_TarselContent/machine-learning/ml-levels-test/ml-test-3: no such level resource"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(c.load(&error));
    EXPECT_EQ(error, c.expected);
  }
}

// Level files on disk: a temporary content folder holding level 3 and a
// folder where level 4 would be.
class LevelUtilsContentTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side out of each other's folder.
    root = std::filesystem::temp_directory_path() /
           ("tarsel-level-root-" + std::to_string(::getpid()));
    // Also creates the XLevels folder that the file written next needs. A directory at a level's
    // path has to count as a missing level.
    std::filesystem::create_directories(root / "_TarselContent/XLevels/4");
    std::ofstream(root / "_TarselContent/XLevels/3", std::ios::binary)
        << ReadLevelFixture("gaps_and_stars.json");
  }
  void TearDown() override {
    // An empty provider brings back the default one. The resources test built its provider from a
    // local object that no longer exists at this point.
    LevelUtils::SetTextProvider({});
    std::filesystem::remove_all(root);
  }
  // Index 2 reads file 3, and index 3 meets the directory named 4.
  void ExpectLevelThreeOnly() {
    const auto level = LevelUtils::GetLevel(2);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->levelName, "Stepping Stones");
    std::string error;
    EXPECT_EQ(LevelUtils::GetLevel(3, &error), nullptr);
    EXPECT_EQ(error, "");
  }
  std::filesystem::path root;
};

TEST_F(LevelUtilsContentTest, DefaultReadsTheFolderNamedByTheEnvironment) {
  const char* saved = std::getenv("TARSEL_RESOURCE_DIR");
  // Copied because setenv may invalidate the text getenv points to; afterwards the pointer serves
  // only to tell an unset variable from a set one.
  const std::string savedRoot = saved ? saved : "";
  ::setenv("TARSEL_RESOURCE_DIR", root.c_str(), 1);
  LevelUtils::SetTextProvider({});
  ExpectLevelThreeOnly();
  if (saved) {
    ::setenv("TARSEL_RESOURCE_DIR", savedRoot.c_str(), 1);
  } else {
    ::unsetenv("TARSEL_RESOURCE_DIR");
  }
}

TEST_F(LevelUtilsContentTest, ReadsThroughTheEngineResources) {
  const engine::Resources resources{engine::ResourceRoot(root)};
  LevelUtils::SetTextProvider(LevelUtils::FromResources(resources));
  ExpectLevelThreeOnly();
}

}  // namespace
}  // namespace tarsel
