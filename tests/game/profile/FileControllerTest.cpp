#include "game/kit/FileController.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/profile/LevelStats.h"
#include "game/profile/NrbfStringMessage.h"
#include "game/profile/PlayerSettings.h"
#include "tests/game/profile/ProfileTestSupport.h"

namespace tarsel {
namespace {

using FileControllerTest = testing::ProfileDirectoryTest;
using testing::readBytes;
using testing::writeBytes;

TEST_F(FileControllerTest, SettingsFileHasTheExactBytes) {
  ASSERT_TRUE(FileController::Write("ZXCF", PlayerSettings{}));

  const std::string json =
      R"({"powerSaveMode":0,"masterVolume":1.0,"sfxVolume":1.0,"musicVolume":1.0})";
  std::vector<uint8_t> expected = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
                                   0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                   0x00, 0x06, 0x01, 0x00, 0x00, 0x00, 0x48};
  // The JSON text stands unchanged between the fixed leading bytes and a single closing byte, so a
  // change in field order or number format also fails the comparison.
  expected.insert(expected.end(), json.begin(), json.end());
  expected.push_back(0x0B);

  EXPECT_EQ(FileController::GetPath("ZXCF"), (dir_ / "ZXCF.nrvk").string());
  EXPECT_EQ(readBytes(file("ZXCF.nrvk")), expected);
  // Replacing leaves no temporary file behind.
  EXPECT_EQ(fileNames(), std::set<std::string>{"ZXCF.nrvk"});
}

TEST_F(FileControllerTest, ValuesRoundTripAndReadingLeavesTheFileAlone) {
  ASSERT_TRUE(FileController::Write("n", 42));
  ASSERT_TRUE(FileController::Write("n", -7));  // replaces, does not append
  ASSERT_TRUE(FileController::Write("b", true));
  // The string happens to be JSON itself. It must come back as the same text and not as a parsed
  // value.
  ASSERT_TRUE(FileController::Write("s", std::string("{\"level\":[1,2]}")));
  ASSERT_TRUE(FileController::Write("r", LevelStats(5, 4, 3, 1)));

  const auto before = readBytes(file("n.nrvk"));
  EXPECT_EQ(FileController::Read<int>("n"), -7);
  // The second read must give the same value, and the byte comparison after it shows that reading
  // did not rewrite the file.
  EXPECT_EQ(FileController::Read<int>("n"), -7);
  EXPECT_EQ(readBytes(file("n.nrvk")), before);
  EXPECT_TRUE(FileController::Read<bool>("b"));
  EXPECT_EQ(FileController::Read<std::string>("s"), "{\"level\":[1,2]}");
  EXPECT_EQ(FileController::Read<LevelStats>("r"), LevelStats(5, 4, 3, 1));
}

TEST_F(FileControllerTest, MissingKeysReadAsEmptyValuesAndClearIsQuiet) {
  // Numbers and booleans fall back to 0 and false, so a caller cannot tell a missing key from a
  // stored zero. Strings and records come back as nullopt, which does show the difference.
  EXPECT_EQ(FileController::Read<int>("missing"), 0);
  EXPECT_FALSE(FileController::Read<bool>("missing"));
  EXPECT_EQ(FileController::Read<std::string>("missing"), std::nullopt);
  EXPECT_EQ(FileController::Read<LevelStats>("missing"), std::nullopt);

  FileController::Clear("missing");
  ASSERT_TRUE(FileController::Write("gone", 1));
  FileController::Clear("gone");
  EXPECT_TRUE(fileNames().empty());
}

TEST_F(FileControllerTest, ReadsTheFirstOfTwoMessages) {
  // The messages differ in fruits and star, 2 and 3 against 1 and 1, so the result shows which one
  // was read.
  auto bytes = NrbfStringMessage::encode(R"({"totalFruits":2,"fruits":2,"totalStars":3,"star":3})");
  const auto second =
      NrbfStringMessage::encode(R"({"totalFruits":2,"fruits":1,"totalStars":3,"star":1})");
  bytes.insert(bytes.end(), second.begin(), second.end());
  writeBytes(file("zxcvbnmmhh412.nrvk"), bytes);

  EXPECT_EQ(FileController::Read<LevelStats>("zxcvbnmmhh412"), LevelStats(2, 2, 3, 3));
}

TEST_F(FileControllerTest, DamagedFilesReadAsAbsent) {
  // The damage moves inward: no bytes, a cut-off header, then whole messages whose JSON is cut
  // off, is an array instead of an object, or has text where a number belongs.
  const std::vector<std::vector<uint8_t>> files = {
      {},
      {0x00, 0x01},
      NrbfStringMessage::encode("{\"coins\":"),
      NrbfStringMessage::encode("[1,2]"),
      NrbfStringMessage::encode(R"({"sfxVolume":"loud"})"),
  };
  // Each content is read both as a record and as an int, because the two report absence
  // differently: nullopt for the record, 0 for the number.
  for (const auto& bytes : files) {
    writeBytes(file("ZXCF.nrvk"), bytes);
    EXPECT_EQ(FileController::Read<PlayerSettings>("ZXCF"), std::nullopt);
    writeBytes(file("n.nrvk"), bytes);
    EXPECT_EQ(FileController::Read<int>("n"), 0);
  }
}

TEST_F(FileControllerTest, WriteReportsADirectoryThatCannotHoldTheFile) {
  // A plain file where the data directory should be.
  writeBytes(file("blocker"), {0x01});
  const engine::LogCapture quiet;  // the engine reports the unusable folder
  // The path now names an existing plain file, so no file can be created beneath it. Write must
  // answer with false and not with an exception.
  FileController::SetPersistentPath(file("blocker").string());
  EXPECT_FALSE(FileController::Write("n", 1));
}

// A profile file that is a pipe, a folder, too large or nested without end
// reads as absent at once, as a damaged file does.
TEST_F(FileControllerTest, HostileFilesReadAsAbsentAtOnce) {
  ASSERT_EQ(::mkfifo(file("pipe.nrvk").c_str(), 0644), 0);
  std::filesystem::create_directory(file("folder.nrvk"));
  writeBytes(file("huge.nrvk"),
             NrbfStringMessage::encode(std::string(FileController::MAX_FILE_BYTES, '[')));
  const std::string deep = std::string(100000, '[') + "1" + std::string(100000, ']');
  writeBytes(file("deep.nrvk"), NrbfStringMessage::encode(deep));
  const engine::LogCapture quiet;
  ::alarm(20);  // before, the pipe blocked the reader for ever
  for (const char* key : {"pipe", "folder", "huge"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(FileController::ReadText(key), std::nullopt);
    EXPECT_EQ(FileController::Read<int>(key), 0);
  }
  ::alarm(0);
  // The message itself is sound; its JSON is what is refused.
  EXPECT_EQ(FileController::ReadText("deep"), deep);
  EXPECT_EQ(FileController::Read<int>("deep"), 0);
}

// What a save cut off before its rename left behind goes when the store takes
// up the folder; temporary files of a save still running elsewhere, and other
// files, stay.
TEST_F(FileControllerTest, AbandonedTemporaryFilesGoWhenTheStoreTakesUpItsFolder) {
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone);
  const std::string self = std::to_string(getpid());
  const std::string running = std::to_string(getppid());
  const std::set<std::string> stale = {"zxcvbne.nrvk.tmp-" + dead + "-3",
                                       "ZXCS.nrvk.tmp-" + self + "-0"};
  const std::set<std::string> kept = {"zxcca.nrvk.tmp-" + running + "-1",
                                      "notes.txt.tmp-" + dead + "-1", "x.nrvk.tmp-abc",
                                      "zxcvbne.nrvk"};
  for (const auto& names : {stale, kept}) {
    for (const std::string& name : names)
      writeBytes(file(name), {0x00});
  }
  const engine::LogCapture log;
  FileController::SetPersistentPath(dir_.string());
  EXPECT_EQ(fileNames(), kept);
}

}  // namespace
}  // namespace tarsel
