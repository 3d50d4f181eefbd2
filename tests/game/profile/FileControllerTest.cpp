/*
 * Checks that values written under a key come back unchanged, and what a read returns when the
 * file is absent, damaged or holds more than one message. The fixture supplies a data directory;
 * most tests go through FileController::Write and Read, while some place raw bytes in the file
 * first. Comparing whole files and directory listings shows what was left on disk as well as what
 * was returned.
 */
#include "game/kit/FileController.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tarsel
