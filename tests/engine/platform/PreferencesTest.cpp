#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using test_support::TempDir;

TEST(PreferencesTest, ValuesSurviveIntoTheNextInstance) {
  TempDir dir;
  const std::string file = dir / Preferences::kFileName;
  {
    Preferences prefs(file);
    EXPECT_EQ(prefs.getInt("level", 7), 7);
    EXPECT_FALSE(prefs.hasKey("level"));
    // INT_MIN and INT_MAX are the ends of the value range, and the key with a dot, dash and inner
    // space shows what a key may contain. The first element spells out std::pair so the type of
    // the list can be deduced.
    for (const auto& [key, value] :
         {std::pair{"level", 12}, {"min", INT_MIN}, {"max", INT_MAX}, {"a.b-c d", 0}, {"gone", 1}})
      EXPECT_TRUE(prefs.setInt(key, value).ok()) << key;
    EXPECT_TRUE(prefs.setInt("level", 13).ok());
    EXPECT_TRUE(prefs.deleteKey("gone").ok());
    EXPECT_TRUE(prefs.deleteKey("never there").ok());
  }
  Preferences again(file);
  EXPECT_EQ(again.getInt("level", 0), 13);
  EXPECT_EQ(again.getInt("min", 0), INT_MIN);
  EXPECT_EQ(again.getInt("max", 0), INT_MAX);
  EXPECT_TRUE(again.hasKey("a.b-c d"));
  EXPECT_FALSE(again.hasKey("gone"));
  // The newline in front ties the match to the start of a line, so a longer key that ends in level
  // would not pass.
  EXPECT_NE(FileOps::readFile(file).bytes.find("\nlevel=13\n"), std::string::npos);
  EXPECT_EQ(FileOps::listDirectory(dir.path()).names,
            std::vector<std::string>{Preferences::kFileName});
}

TEST(PreferencesTest, HandEditedFileWithCommentsSpacesAndCrLfIsRead) {
  TempDir dir;
  const std::string file = dir.put("p.ini", "# mine\r\n\r\n  level = 5 \r\n\tsound=-1");
  Preferences prefs(file);
  EXPECT_EQ(prefs.getInt("level", 0), 5);
  EXPECT_EQ(prefs.getInt("sound", 0), -1);
}

TEST(PreferencesTest, CorruptFileGivesDefaultsAWarningAndIsRewrittenCleanly) {
  // The rows include trailing text after a number, a number too large for int and a good line
  // followed by a bad one. The explicit length of 10 keeps the bytes after the NUL, three escapes
  // plus seven letters.
  const std::string cases[] = {
      "level",
      "level=abc",
      "level=5x",
      "level=99999999999",
      "=5",
      "ok=1\nlevel 2",
      std::string("\xff\x00\x01garbage", 10),
      std::string(70000, '#'),
  };
  for (const std::string& contents : cases) {
    // Twenty characters are enough to identify a row and keep the 70000-character one out of the
    // failure output.
    SCOPED_TRACE(contents.substr(0, 20));
    TempDir dir;
    const std::string file = dir.put("p.ini", contents);
    LogCapture log;
    Preferences prefs(file);
    EXPECT_EQ(prefs.getInt("level", 3), 3);
    EXPECT_FALSE(prefs.hasKey("ok")) << "a corrupt file is dropped as a whole";
    EXPECT_TRUE(log.contains(file));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);

    EXPECT_TRUE(prefs.setInt("level", 4).ok());
    EXPECT_EQ(Preferences(file).getInt("level", 0), 4);
  }
}

TEST(PreferencesTest, UnreadableOrUnwritableFileKeepsValuesForThisRun) {
  TempDir dir;
  std::filesystem::create_directory(dir / "p.ini");
  LogCapture log;
  Preferences folder(dir / "p.ini");
  EXPECT_TRUE(log.contains(dir / "p.ini"));
  EXPECT_EQ(folder.getInt("level", 2), 2);

  dir.put("blocker", "a file where a folder should be");
  const std::string file = dir / "blocker/p.ini";
  Preferences prefs(file);
  // Drops messages from the constructor, so the check below sees the warning of the failed write.
  log.clear();
  const FileStatus failed = prefs.setInt("level", 9);
  EXPECT_FALSE(failed.ok());
  EXPECT_NE(failed.error.find(file), std::string::npos) << failed.error;
  EXPECT_TRUE(log.contains(file));
  // The value stays readable in memory even though it could not be saved.
  EXPECT_EQ(prefs.getInt("level", 0), 9);

  // Once the folder is there, setting the same value again must still write it.
  ASSERT_TRUE(FileOps::removeFile(dir / "blocker").ok());
  ASSERT_TRUE(FileOps::makeDirectories(dir / "blocker").ok());
  EXPECT_TRUE(prefs.setInt("level", 9).ok());
  EXPECT_EQ(Preferences(file).getInt("level", 0), 9);
}

TEST(PreferencesTest, KeysThatWouldBreakTheFileAreRefused) {
  TempDir dir;
  const std::string file = dir / "p.ini";
  Preferences prefs(file);
  LogCapture log;  // each refusal is also logged; keep the test output clean
  // An equals sign or line break would split the entry wrongly, a leading # would turn it into a
  // comment, and outer blanks are trimmed on reading, so the key would come back changed.
  for (const char* key : {"", "a=b", "a\nb", "a\rb", "#a", " a", "a\t"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(prefs.setInt(key, 1).ok());
    EXPECT_FALSE(prefs.hasKey(key));
  }
  EXPECT_FALSE(FileOps::exists(file)) << "nothing was stored, so nothing was written";
}

}  // namespace
}  // namespace engine
