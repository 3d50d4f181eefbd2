/*
 * Pins constants and two small functions that the rest of the game relies on. Expected values are
 * written out as literals, so changing a constant fails here until the table is changed too.
 * Strings, numbers and the store link are compared directly, while the development switch and the
 * editor check run through tables of inputs. The editor test changes the environment of the whole
 * process and puts it back at the end.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/kit/VantorConst.h"
#include "game/kit/XConst.h"
#include "game/kit/XStrings.h"

namespace tarsel {
namespace {

// Spot checks of values that content, save files and texts depend on, chosen
// where a transcription slip is likeliest: odd spellings, keys off the
// pattern, texts with line breaks.
TEST(ConstantsTest, StringsMatchTheContentAndKeys) {
  // The name is there only to tell which constant failed.
  struct Case {
    const char* name;
    std::string_view actual;
    std::string_view expected;
  };
  // The comparison is letter by letter, so spellings such as "entityHalfObisidian" and "puchased"
  // belong to the values and must stay. MARKET_ITEM_ID_5 is "consumable06" because the constants
  // count from 0 and the ids from 01.
  const Case cases[] = {
      {"PREFAB_BIOME_FOREST", XConst::PREFAB_BIOME_FOREST,
       "_TarselContent/XPrefabs/InGame/biomes/forest/"},
      {"PREFAB_BIOME_EMPTYNESS", XConst::PREFAB_BIOME_EMPTYNESS,
       "_TarselContent/XPrefabs/InGame/biomes/emptyness/"},
      {"PREFAB_BIOME_DEFAULT", XConst::PREFAB_BIOME_DEFAULT,
       "_TarselContent/XPrefabs/InGame/biomes/forest/"},
      {"PREFAB_ENTITY_OBSIDIAN_HALF", XConst::PREFAB_ENTITY_OBSIDIAN_HALF, "entityHalfObisidian"},
      {"PREFAB_ENTITY_UNKNOWN", XConst::PREFAB_ENTITY_UNKNOWN,
       "_TarselContent/XPrefabs/InGame/biomes/entityUnkown"},
      {"PREFAB_RESOUORCE_BOARD", XConst::PREFAB_RESOUORCE_BOARD,
       "_ResourceBoard/Prefabs/ResourceBoard"},
      {"PREFAB_RESOURCE_INDICATOR_WATER", XConst::PREFAB_RESOURCE_INDICATOR_WATER,
       "_TarselContent/XPrefabs/InGame/ResourceIndicators/Water/"},
      {"PATH_AUDIO_GAME_SUCCESS", XConst::PATH_AUDIO_GAME_SUCCESS,
       "_TarselContent/XAudio/Sfx/LevelSuccess2"},
      {"KEY_PLAYER_PURCHASED", XConst::KEY_PLAYER_PURCHASED, "zxcvbmnmhh7"},
      {"KEY_PLAYER_LEVEL_STATS", XConst::KEY_PLAYER_LEVEL_STATS, "zxcvbnmmhh4"},
      {"KEY_PLAYER_INVENTORY", XConst::KEY_PLAYER_INVENTORY, "ZXCS"},
      {"MARKET_ITEM_ID_5", XConst::MARKET_ITEM_ID_5, "consumable06"},
      {"GO_STAR_BASE_3", XConst::GO_STAR_BASE_3, "ImgStarBase3"},
      {"GO_ENTITY_PLANT", XConst::GO_ENTITY_PLANT, "Plant"},
      {"MESSAGE_NO_MORE_LEVEL", XStrings::MESSAGE_NO_MORE_LEVEL,
       "Congratulations!\nYou've finished all available levels.\nWe'll notify you when there are "
       "new ones available!\nSit back & relax for a while!"},
      {"MESSAGE_UPDATE_FORCE", XStrings::MESSAGE_UPDATE_FORCE,
       "There is an important update.\nPlease take a brief time for update!"},
      {"MESSAGE_PURCHASE_CURRENCIES", XStrings::MESSAGE_PURCHASE_CURRENCIES,
       "You've puchased $s0 GOLDS"},
      {"LetsGo", XStrings::LetsGo, "Let's\nPlay!"},
      {"TITLE_NO_CONNECTION", XStrings::TITLE_NO_CONNECTION, "Opps!"},
      {"AUDIO_UI_DIALOG_SHOW", VantorConst::AUDIO_UI_DIALOG_SHOW, "_Vantor/Audio/dialog_open2"},
      {"ANIMATOR_CONTROLLER_BUTTON", VantorConst::ANIMATOR_CONTROLLER_BUTTON,
       "_Vantor/Animator/ButtonAnimator/ButtonAnimationsController"},
  };
  // EXPECT lets the loop go on, so one run lists each wrong constant.
  for (const Case& c : cases)
    EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(ConstantsTest, NumbersKeepTheirValuesAndTypes) {
  // Checked while compiling: a changed type stops the build instead of failing a test. The const
  // is part of the declared type of a constant.
  static_assert(std::is_same_v<decltype(XConst::LIFE_REWARD_DURATION), const int64_t>);
  static_assert(std::is_same_v<decltype(XConst::DURATION_ANIM_LIGHT_SHRINK), const float>);
  // In milliseconds: 30 * 60 * 1000 = 1,800,000, the same span as the next constant.
  EXPECT_EQ(XConst::LIFE_REWARD_DURATION, int64_t{1800000});
  EXPECT_EQ(XConst::THIRTY_MINS_IN_MILIS, 1800000);
  // An exact comparison works because both sides are the same float literal. Without the f suffix
  // 0.12 would be a double and differ.
  EXPECT_EQ(XConst::DURATION_ANIM_LIGHT_SHRINK, 0.12f);
  EXPECT_EQ(XConst::DURATION_ANIM_WOOD_FIRE, 4.5f);
  EXPECT_EQ(XConst::DURATION_ANIM_FRUIT_RORATE, 5.0f);
  EXPECT_EQ(XConst::VAL_LIQUID_FALL_THICKNES, 0.05f);
  EXPECT_EQ(XConst::INTERVAL_FRUIT_SPAWN, 0.1f);
  EXPECT_EQ(XConst::TUTORIAL_LEVEL_DIFFERENT_LIQUIDS, 21);
  EXPECT_EQ(XConst::TUTORIAL_LEVEL_ICE_MELTING, 36);
  EXPECT_EQ(XConst::DIALOG_ID_NO_MORE_LEVEL, 300);
  EXPECT_EQ(XConst::WATER_FLOW_POWER_MAX, 7);
  EXPECT_EQ(XConst::EXTRA_MOVE_MULTIPLIER, 2);
  EXPECT_EQ(XConst::VERSION_CODE, 5);
  EXPECT_EQ(XConst::EMPTY_VECTOR, engine::Vec3(-99999, -99999, -99999));
  const std::array<int, 6> rewards{10, 50, 100, 250, 500, 1000};
  // The order matters as well as the amounts, since a reward is found by its index: index 3 gives
  // the 250 of MARKET_ITEM_REWARD_3.
  EXPECT_EQ(XConst::MARKET_ITEM_REWARDS, rewards);
  EXPECT_EQ(XConst::MARKET_ITEM_REWARD_3, 250);
  EXPECT_EQ(XConst::MARKET_ITEM_IDS[0], "consumable01");
}

// The store reads the package id from the link's `id` query value.
TEST(ConstantsTest, AndroidStoreLinkCarriesThePackageId) {
  std::string_view url = XConst::ANDROID_STORE_URL;
  size_t query = url.find('?');
  // Must stop the test here: npos + 1 wraps to 0, and the scan below would start at the beginning
  // of the link.
  ASSERT_NE(query, std::string_view::npos);
  // Tells a link without an id from one whose id is empty.
  std::optional<std::string_view> id;
  std::string_view rest = url.substr(query + 1);
  // Takes one key=value pair per round and ends when nothing is left.
  while (!rest.empty()) {
    size_t amp = rest.find('&');
    // For the last pair amp is npos, and substr then takes all that remains.
    std::string_view pair = rest.substr(0, amp);
    // The key must stand at the start of the pair, so a longer key that merely ends in "id" does
    // not count. If the key came twice, the later value would win.
    if (pair.substr(0, 3) == "id=") id = pair.substr(3);
    // The npos case needs its own branch: amp + 1 would wrap to 0, hand back the same text and
    // loop for ever.
    rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
  }
  ASSERT_TRUE(id.has_value());
  EXPECT_EQ(*id, XConst::PACKAGE_NAME);
  EXPECT_EQ(XConst::PACKAGE_NAME, "com.norvik.puzzletarsel");
  EXPECT_EQ(url.substr(0, 8), "https://");
}

TEST(ConstantsTest, DevelopmentIsOnInTheEditorWhateverTheForceSwitch) {
  struct Case {
    bool inEditor, forced, expected;
  };
  // All four combinations: development is on if either switch is on, and off only when both are
  // off.
  for (Case c : {Case{true, false, true}, Case{true, true, true}, Case{false, false, false},
                 Case{false, true, true}}) {
    EXPECT_EQ(VantorConst::developmentEnabled(c.inEditor, c.forced), c.expected)
        << "editor " << c.inEditor << " forced " << c.forced;
  }
}

TEST(ConstantsTest, EditorMeansTarselDevIsExactlyOne) {
  const char* before = std::getenv("TARSEL_DEV");
  // Copied into a string because the pointer from getenv may become invalid once the loop calls
  // setenv.
  const std::optional<std::string> saved =
      before ? std::optional<std::string>(before) : std::nullopt;
  struct Case {
    const char* value;  // nullptr: unset
    bool expected;
  };
  // The value is compared as text, so "true" counts as off, just like an empty or unset variable.
  for (Case c : {Case{"1", true}, Case{"0", false}, Case{"true", false}, Case{"", false},
                 Case{nullptr, false}}) {
    if (c.value)
      setenv("TARSEL_DEV", c.value, 1);
    else
      unsetenv("TARSEL_DEV");
    // A null pointer must not be streamed as text, hence the replacement word.
    EXPECT_EQ(VantorConst::isRunningInEditor(), c.expected) << (c.value ? c.value : "(unset)");
  }
  // Later tests in the same process see the variable as it was. Nothing above returns early, so
  // this point is reached even after a failed check.
  if (saved)
    setenv("TARSEL_DEV", saved->c_str(), 1);
  else
    unsetenv("TARSEL_DEV");
}

}  // namespace
}  // namespace tarsel
