/*
 * Checks the JSON text that profile records and single values are stored as, in both directions.
 * Writing is pinned to exact strings, because the text is what ends up in a player's files: floats
 * in their shortest form, records without spaces and with members in a fixed order. Reading is
 * lenient about which members are present and strict about their types, and a value that doesn't
 * fit yields nullopt instead of being rounded or wrapped.
 */
#include "game/profile/ProfileJson.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "game/profile/LevelStats.h"
#include "game/profile/PlayerLife.h"
#include "game/profile/PlayerSettings.h"

namespace tarsel {
namespace {

TEST(ProfileJsonTest, FloatsUseTheShortestTextThatReadsBack) {
  struct Case {
    float value;
    const char* text;
  };
  // Whole numbers keep a ".0" unless the exponent form is used. The smallest float is really about
  // 1.4e-45, but "1e-45" is enough, since it is the nearest float to that text.
  const Case cases[] = {
      {1.0f, "1.0"},
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {0.5f, "0.5"},
      {0.1f, "0.1"},  // as a double this float would print as 0.10000000149011612
      {-2.25f, "-2.25"},
      {1e-7f, "1e-07"},
      {16777216.0f, "16777216.0"},
      {1e10f, "1e+10"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProfileJson::formatFloat(c.value), c.text);
    const auto back = ProfileJson::fromText<float>(c.text);
    ASSERT_TRUE(back.has_value()) << c.text;
    // Compared bit by bit because == treats -0.0 and 0.0 as equal and would miss a lost sign.
    EXPECT_EQ(std::bit_cast<uint32_t>(*back), std::bit_cast<uint32_t>(c.value)) << c.text;
  }
}

TEST(ProfileJsonTest, NonFiniteFloatsStillRoundTrip) {
  for (const float value :
       {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
    EXPECT_EQ(ProfileJson::fromText<float>(ProfileJson::formatFloat(value)), value);
  }
  const auto nan = ProfileJson::fromText<float>(ProfileJson::formatFloat(std::nanf("")));
  ASSERT_TRUE(nan.has_value());
  // NaN is unequal even to itself, so it can't go through the equality check used for the
  // infinities.
  EXPECT_TRUE(std::isnan(*nan));
}

TEST(ProfileJsonTest, RecordsAreCompactAndInDeclarationOrder) {
  EXPECT_EQ(ProfileJson::toText(PlayerSettings{}),
            R"({"powerSaveMode":0,"masterVolume":1.0,"sfxVolume":1.0,"musicVolume":1.0})");
  EXPECT_EQ(ProfileJson::toText(PlayerLife{3, 1700000000123}),
            R"({"remainingLife":3,"lastLifeConsumptionDate":1700000000123})");
  EXPECT_EQ(ProfileJson::toText(LevelStats(4, 3, 3, 2)),
            R"({"totalFruits":4,"fruits":3,"totalStars":3,"star":2})");
  EXPECT_EQ(ProfileJson::toText(-12), "-12");
  EXPECT_EQ(ProfileJson::toText(true), "true");
  // The quote, the backslash and the newline are escaped, while the two UTF-8 bytes of the last
  // character pass through unchanged.
  EXPECT_EQ(ProfileJson::toText(std::string("a\"b\\c\n\xC3\xAB")), "\"a\\\"b\\\\c\\n\xC3\xAB\"");
}

TEST(ProfileJsonTest, ReadingMatchesByNameAndKeepsDefaults) {
  // Members in another order, an unknown member, an integer for a float, and
  // two members missing.
  const auto settings = ProfileJson::fromText<PlayerSettings>(
      R"({"sfxVolume":0,"unknown":{"deep":[1,2]},"powerSaveMode":1})");
  ASSERT_TRUE(settings.has_value());
  // masterVolume and musicVolume are missing from the text and keep their default of 1.0;
  // sfxVolume takes the integer 0 as 0.0.
  EXPECT_EQ(*settings, (PlayerSettings{1, 1.0f, 0.0f, 1.0f}));

  const auto stats = ProfileJson::fromText<LevelStats>(R"({"star":3})");
  ASSERT_TRUE(stats.has_value());
  EXPECT_EQ(*stats, LevelStats(0, 0, 0, 3));
}

TEST(ProfileJsonTest, WrongShapesReadAsAbsent) {
  // One bad member makes the whole record absent. An integer may stand for a float, but 1.0 is
  // refused for an integer member. 4294967296 is 2^32, which would turn into a believable 0 if cut
  // to 32 bits, and 1e39 is above the largest float, about 3.4e38.
  const char* settingsTexts[] = {
      "",
      "not json",
      "{\"powerSaveMode\":0",
      "[]",
      "5",
      R"({"powerSaveMode":"0"})",
      R"({"powerSaveMode":1.0})",
      R"({"powerSaveMode":4294967296})",
      R"({"masterVolume":true})",
      R"({"masterVolume":1e39})",
      R"({"masterVolume":null})",
  };
  for (const char* text : settingsTexts) {
    EXPECT_EQ(ProfileJson::fromText<PlayerSettings>(text), std::nullopt) << text;
  }
  EXPECT_EQ(ProfileJson::fromText<int>("1.5"), std::nullopt);
  EXPECT_EQ(ProfileJson::fromText<int>("\"5\""), std::nullopt);
  // One past the largest int is refused, while the smallest int, whose magnitude is that same
  // number, must still be read.
  EXPECT_EQ(ProfileJson::fromText<int>("2147483648"), std::nullopt);
  EXPECT_EQ(ProfileJson::fromText<int>("-2147483648"), std::numeric_limits<int>::min());
  EXPECT_EQ(ProfileJson::fromText<int64_t>("9223372036854775808"), std::nullopt);
  EXPECT_EQ(ProfileJson::fromText<bool>("1"), std::nullopt);
  EXPECT_EQ(ProfileJson::fromText<std::string>("{}"), std::nullopt);
}

}  // namespace
}  // namespace tarsel
