#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Vec3.h"

namespace tarsel {

// The game's own named values: resource paths (no file extension), sound
// paths, scene names, dialog ids, tutorial levels, market items, limits,
// durations (seconds), storage keys and the names of scene objects.
//
// Form used by every constants holder: fixed values are `static constexpr`
// members (strings as std::string_view); start-up values are plain `static
// inline` variables set to their value when the program starts. Do not read
// the start-up strings from another static initialiser: their order across
// files is not fixed.
//
// Several spellings ("Obisidian", "Unkown", "RESOUORCE", "RORATE", "MILIS",
// "THICKNES") are the real names of content and keys; keep them.
struct XConst {
  // Resource roots and folders.
  static constexpr std::string_view PREFAB_ROOT_PATH = "_TarselContent/XPrefabs/InGame/";
  static constexpr std::string_view PREFAB_BIOME_PATH = "_TarselContent/XPrefabs/InGame/biomes/";
  static constexpr std::string_view PREFAB_MENU_ROOT = "_TarselContent/XPrefabs/Menu/";
  static constexpr std::string_view PREFAB_BIOME_DUMMY =
      "_TarselContent/XPrefabs/InGame/biomes/_dummy/";
  static constexpr std::string_view PREFAB_BIOME_FOREST =
      "_TarselContent/XPrefabs/InGame/biomes/forest/";
  static constexpr std::string_view PREFAB_BIOME_DESERT =
      "_TarselContent/XPrefabs/InGame/biomes/desert/";
  static constexpr std::string_view PREFAB_BIOME_WINTER =
      "_TarselContent/XPrefabs/InGame/biomes/winter/";
  static constexpr std::string_view PREFAB_BIOME_SUMMER =
      "_TarselContent/XPrefabs/InGame/biomes/summer/";
  static constexpr std::string_view PREFAB_BIOME_AUTUMN =
      "_TarselContent/XPrefabs/InGame/biomes/autumn/";
  static constexpr std::string_view PREFAB_BIOME_LAKE =
      "_TarselContent/XPrefabs/InGame/biomes/lake/";
  static constexpr std::string_view PREFAB_BIOME_OCEAN =
      "_TarselContent/XPrefabs/InGame/biomes/ocean/";
  static constexpr std::string_view PREFAB_BIOME_ISLAND =
      "_TarselContent/XPrefabs/InGame/biomes/island/";
  static constexpr std::string_view PREFAB_BIOME_LAVA =
      "_TarselContent/XPrefabs/InGame/biomes/lava/";
  static constexpr std::string_view PREFAB_BIOME_SKY = "_TarselContent/XPrefabs/InGame/biomes/sky/";
  static constexpr std::string_view PREFAB_BIOME_SPACE =
      "_TarselContent/XPrefabs/InGame/biomes/space/";
  static constexpr std::string_view PREFAB_BIOME_EMPTYNESS =
      "_TarselContent/XPrefabs/InGame/biomes/emptyness/";
  // Start-up value and switch: the developer panel cycles it through the
  // dummy, forest and desert folders while the game runs.
  static inline std::string PREFAB_BIOME_DEFAULT{PREFAB_BIOME_FOREST};

  // Templates inside a biome folder (appended to the folder path).
  static constexpr std::string_view PREFAB_ENTITY_LENS = "entityLens";
  static constexpr std::string_view PREFAB_ENTITY_MIRROR = "entityMirror";
  static constexpr std::string_view PREFAB_ENTITY_PLANT = "entityPlant";
  static constexpr std::string_view PREFAB_ENTITY_PRISM = "entityPrism";
  static constexpr std::string_view PREFAB_ENTITY_STONE = "entityStone";
  static constexpr std::string_view PREFAB_ENTITY_WOOD = "entityWood";
  static constexpr std::string_view PREFAB_ENTITY_OBSIDIAN_HALF = "entityHalfObisidian";
  static constexpr std::string_view PREFAB_ENTITY_OBSIDIAN = "entityObisidian";
  static constexpr std::string_view PREFAB_PLATFORM = "platform";
  static constexpr std::string_view PREFAB_ROTATION_PLATFORM = "RotationPlatform";
  static constexpr std::string_view PREFAB_DIRECTION_CONTROLLER = "direction";
  static constexpr std::string_view PREFAB_ROTATION_CONTROLLER = "rotation";
  static constexpr std::string_view PREFAB_GAME_ENVIRONMENT = "_GameEnvironment";

  // Other templates.
  static constexpr std::string_view PREFAB_TRANSITION_LAYER =
      "_TarselContent/XPrefabs/TransitionLayer";
  static constexpr std::string_view PREFAB_MESSAGE_DIALOG =
      "_TarselContent/XPrefabs/Ui/MessageDialog";
  static constexpr std::string_view PREFAB_MENU_ENVIRONMENT =
      "_TarselContent/XPrefabs/Menu/Environment/MenuEnvironment";
  static constexpr std::string_view PREFAB_CURRENT_LEVEL_ITEM =
      "_TarselContent/XPrefabs/Menu/Levels/CurrentLevelItem";
  static constexpr std::string_view PREFAB_LEVEL_ITEM_STARS =
      "_TarselContent/XPrefabs/Menu/Levels/LevelStars";
  static constexpr std::string_view PREFAB_LEVEL_ITEM =
      "_TarselContent/XPrefabs/Menu/Levels/LevelItem";
  static constexpr std::string_view PREFAB_LEVEL_GROUND =
      "_TarselContent/XPrefabs/Menu/Levels/Ground";
  static constexpr std::string_view PREFAB_ROADMAP_PLANE =
      "_TarselContent/XPrefabs/RoadMapBackground";
  static constexpr std::string_view PREFAB_OBJECT_VIEWER =
      "_TarselContent/XPrefabs/InGame/ui/ObjInfo";
  static constexpr std::string_view PREFAB_ENTITY_WATER =
      "_TarselContent/XPrefabs/InGame/biomes/water";
  static constexpr std::string_view PREFAB_ENTITY_WATERFALL =
      "_TarselContent/XPrefabs/InGame/biomes/waterFall";
  static constexpr std::string_view PREFAB_ENTITY_PLANT_FRUIT =
      "_TarselContent/XPrefabs/InGame/biomes/entityPlantFruit";
  static constexpr std::string_view PREFAB_LAYER_ICE =
      "_TarselContent/XPrefabs/InGame/biomes/layerIce";
  static constexpr std::string_view PREFAB_LAYER_FIRE =
      "_TarselContent/XPrefabs/InGame/biomes/layerFire";
  static constexpr std::string_view PREFAB_WALLS = "_TarselContent/XPrefabs/InGame/biomes/mapWall";
  static constexpr std::string_view PREFAB_ENTITY_NONE =
      "_TarselContent/XPrefabs/InGame/biomes/entityNone";
  static constexpr std::string_view PREFAB_ENTITY_UNKNOWN =
      "_TarselContent/XPrefabs/InGame/biomes/entityUnkown";
  static constexpr std::string_view PREFAB_ENTITY_STAR =
      "_TarselContent/XPrefabs/InGame/biomes/entityStar";
  static constexpr std::string_view PREFAB_ENTITY_LIGHT =
      "_TarselContent/XPrefabs/InGame/biomes/Light";
  static constexpr std::string_view PREFAB_EASTER_EGG_FLYING_SAUCER =
      "_TarselContent/XPrefabs/InGame/EasterEggs/FlyingSaucer";
  static constexpr std::string_view PREFAB_RESOURCE_INDICATOR_DUMMY =
      "_TarselContent/XPrefabs/InGame/ResourceIndicators/Dummy";
  static constexpr std::string_view PREFAB_RESOURCE_INDICATOR_LIGHT =
      "_TarselContent/XPrefabs/InGame/ResourceIndicators/Light/";
  static constexpr std::string_view PREFAB_RESOURCE_INDICATOR_WATER =
      "_TarselContent/XPrefabs/InGame/ResourceIndicators/Water/";
  static constexpr std::string_view PREFAB_RESOUORCE_BOARD = "_ResourceBoard/Prefabs/ResourceBoard";
  static constexpr std::string_view PREFAB_RESOURCE = "_ResourceBoard/Prefabs/ResourceItem";
  static constexpr std::string_view PREFAB_CHECKER_HORIZONTAL =
      "_SurroundingChecker/horizontalSurroundingChecker";
  static constexpr std::string_view PREFAB_CHECKER_VERTICAL =
      "_SurroundingChecker/verticalSurroundingChecker";

  // Sound paths.
  static constexpr std::string_view PATH_AUDIO = "_TarselContent/XAudio/";
  static constexpr std::string_view PATH_AUDIO_MUSIC_MENU = "_TarselContent/XAudio/MusicMenu0";
  static constexpr std::string_view PATH_AUDIO_MUSIC_GAME = "_TarselContent/XAudio/MusicGame0";
  static constexpr std::string_view PATH_AUDIO_SFX = "_TarselContent/XAudio/Sfx/";
  static constexpr std::string_view PATH_AUDIO_FAIL = "_TarselContent/XAudio/Sfx/Fail0";
  static constexpr std::string_view PATH_AUDIO_FIREWORKS = "_TarselContent/XAudio/Sfx/Fireworks0";
  static constexpr std::string_view PATH_AUDIO_FIREWORKS_LAUNCH =
      "_TarselContent/XAudio/Sfx/FireworksLaunch";
  static constexpr std::string_view PATH_AUDIO_FRUIT_COLLECT =
      "_TarselContent/XAudio/Sfx/FruitCollect0";
  static constexpr std::string_view PATH_AUDIO_FRUIT_SPAWN =
      "_TarselContent/XAudio/Sfx/FruitSpawn0";
  static constexpr std::string_view PATH_AUDIO_GAME_START = "_TarselContent/XAudio/Sfx/GameStart0";
  static constexpr std::string_view PATH_AUDIO_GAME_SUCCESS =
      "_TarselContent/XAudio/Sfx/LevelSuccess2";
  static constexpr std::string_view PATH_AUDIO_OBJECT_SELECT =
      "_TarselContent/XAudio/Sfx/ObjectSelect0";
  static constexpr std::string_view PATH_AUDIO_OBJECT_ROTATE =
      "_TarselContent/XAudio/Sfx/ObjectRotate0";
  static constexpr std::string_view PATH_AUDIO_PLANT_COMPLETE =
      "_TarselContent/XAudio/Sfx/PlantComplete0";
  static constexpr std::string_view PATH_AUDIO_PLANT_GROW = "_TarselContent/XAudio/Sfx/PlantGrow0";
  static constexpr std::string_view PATH_AUDIO_STAR_COLLECT =
      "_TarselContent/XAudio/Sfx/StarCollect0";
  static constexpr std::string_view PATH_AUDIO_STAR_DIE_0 = "_TarselContent/XAudio/Sfx/StarDie0";
  static constexpr std::string_view PATH_AUDIO_STAR_PICK = "_TarselContent/XAudio/Sfx/StarPick0";
  static constexpr std::string_view PATH_AUDIO_STONE_MOVE = "_TarselContent/XAudio/Sfx/StoneMove0";
  static constexpr std::string_view PATH_AUDIO_UI_CLICK = "_TarselContent/XAudio/Sfx/UiClick0";
  static constexpr std::string_view PATH_AUDIO_WOOD_BURN_0 = "_TarselContent/XAudio/Sfx/WoodBurn0";
  static constexpr std::string_view PATH_AUDIO_WOOD_BURN_1 = "_TarselContent/XAudio/Sfx/WoodBurn1";
  static constexpr std::string_view PATH_AUDIO_WOOD_MOVE = "_TarselContent/XAudio/Sfx/WoodMove0";
  static constexpr std::string_view PATH_AUDIO_AMBIENCE = "_TarselContent/XAudio/Ambience/";
  static constexpr std::string_view PATH_AUDIO_AMBIENCE_FOREST =
      "_TarselContent/XAudio/Ambience/forest";

  // Scenes, dialogs, tutorial and market.
  static constexpr std::string_view SCENE_GAMEPLAY = "ScGame";
  static constexpr std::string_view SCENE_MAIN_MENU = "ScMain";
  // The start-up scene, shown first.
  static constexpr std::string_view SCENE_SPLASH = "ScSplash";
  // Ids of the message dialog, so its listener knows which message closed.
  static constexpr int DIALOG_ID_PURCHASE_SUCCESS = 100;
  static constexpr int DIALOG_ID_REWARDED_AD_SUCCESS = 200;
  static constexpr int DIALOG_ID_NO_MORE_LEVEL = 300;
  static constexpr int DIALOG_ID_MESSAGE = 400;
  // Prefix of level names in analytics and road map items.
  static constexpr std::string_view LEVEL_PREFIX = "Level";
  static constexpr int INDEX_SOURCE = 1;
  // Tutorial levels, as the level number shown to the player.
  static constexpr int TUTORIAL_LEVEL_ROTATING = 1;
  static constexpr int TUTORIAL_LEVEL_MOVING = 3;
  static constexpr int TUTORIAL_LEVEL_WATER = 16;
  static constexpr int TUTORIAL_LEVEL_DIFFERENT_LIGHTS = 19;
  static constexpr int TUTORIAL_LEVEL_DIFFERENT_LIQUIDS = 21;
  static constexpr int TUTORIAL_LEVEL_ICE_MELTING = 36;
  // Store product ids of the six coin packs, and the coins each grants.
  static constexpr std::string_view MARKET_ITEM_ID_0 = "consumable01";
  static constexpr std::string_view MARKET_ITEM_ID_1 = "consumable02";
  static constexpr std::string_view MARKET_ITEM_ID_2 = "consumable03";
  static constexpr std::string_view MARKET_ITEM_ID_3 = "consumable04";
  static constexpr std::string_view MARKET_ITEM_ID_4 = "consumable05";
  static constexpr std::string_view MARKET_ITEM_ID_5 = "consumable06";
  static constexpr int MARKET_ITEM_REWARD_0 = 10;
  static constexpr int MARKET_ITEM_REWARD_1 = 50;
  static constexpr int MARKET_ITEM_REWARD_2 = 100;
  static constexpr int MARKET_ITEM_REWARD_3 = 250;
  static constexpr int MARKET_ITEM_REWARD_4 = 500;
  static constexpr int MARKET_ITEM_REWARD_5 = 1000;
  // The same packs by index, for the market's list.
  static constexpr std::array<std::string_view, 6> MARKET_ITEM_IDS = {
      MARKET_ITEM_ID_0, MARKET_ITEM_ID_1, MARKET_ITEM_ID_2,
      MARKET_ITEM_ID_3, MARKET_ITEM_ID_4, MARKET_ITEM_ID_5};
  static constexpr std::array<int, 6> MARKET_ITEM_REWARDS = {
      MARKET_ITEM_REWARD_0, MARKET_ITEM_REWARD_1, MARKET_ITEM_REWARD_2,
      MARKET_ITEM_REWARD_3, MARKET_ITEM_REWARD_4, MARKET_ITEM_REWARD_5};

  // Game identity and links. Deployment settings: change them here for
  // another store listing. The addresses are placeholders of our own domain;
  // the Android store link must carry the package id as its `id` query.
  static constexpr std::string_view PACKAGE_NAME = "com.norvik.puzzletarsel";
  static constexpr int VERSION_CODE = 5;
  static constexpr std::string_view ANDROID_STORE_URL =
      "https://tarsel.example/store/android?id=com.norvik.puzzletarsel";
  static constexpr std::string_view IOS_STORE_URL = "https://tarsel.example/store/ios";
  static constexpr std::string_view POLICY_URL = "https://tarsel.example/privacy";
  static constexpr std::string_view TERMS_URL = "https://tarsel.example/terms";
  static constexpr std::string_view URL_ANDROID_DEVELOPER_PAGE =
      "https://tarsel.example/developer/android";
  static constexpr std::string_view URL_IOS_DEVELOPER_PAGE = "https://tarsel.example/developer/ios";
  static constexpr std::string_view URL_WEB_DEVELOPER_PAGE = "https://tarsel.example/developer";

  // Limits, economy and rules.
  static constexpr int MAX_STAR_COUNT = 3;
  static constexpr int MAX_LEVEL_COUNT = 100;
  static constexpr int MAX_LIFE_COUNT = 5;
  static constexpr int LVL_FAIL_EXTRA_MOVES = 2;
  // Start-up value: coins per extra move (the failure offer costs 2 x 2).
  static inline int EXTRA_MOVE_MULTIPLIER = 2;
  static constexpr int BUY_MAX_LIFE_COIN_PRICE = 12;
  // Milliseconds until one life comes back; 64-bit because it is added to
  // epoch milliseconds.
  static constexpr int64_t LIFE_REWARD_DURATION = 1800000;
  // The same 30 minutes as a 32-bit value.
  static constexpr int THIRTY_MINS_IN_MILIS = 1800000;
  static constexpr int VAL_INVENTORY_INITIAL_COINS = 50;
  static constexpr int VAL_INVENTORY_INITIAL_HINTS = 3;
  // No placement grants it: the rewarded video brings the next life closer.
  static constexpr int VAL_INVENTORY_AD_REWARD = 10;
  static constexpr int VAL_SETTING_POWER_SAVE = 0;
  static constexpr int WATER_FLOW_POWER_MAX = 7;
  // No liquid uses it.
  static constexpr int LAVA_FLOW_POWER_MAX = 3;
  static constexpr int LIQUID_FLOW_POWER_MIN = 1;
  // Light kinds are ids 0-4, water kinds ids 10-19.
  static constexpr int LIGHT_INDICATOR_COUNT = 5;
  static constexpr int WATER_INDICATOR_COUNT = 10;
  static constexpr int VFX_STAR_COUNT = 4;
  static constexpr int VFX_LEVEL_SUCCESS_COUNT = 2;
  // Seconds the move and turn controls stay visible.
  static constexpr int DIRECTION_ROTATION_VISIBILITY_TIME = 3;
  // Switches of the solver; all off in the game.
  static constexpr bool ML_AGENTS_ENABLED = false;
  static constexpr bool ML_AGENTS_TRAINING_ENABLED = false;
  static constexpr bool ML_AGENTS_TEST_ENABLED = false;
  // Start-up value: marks a position that was never set.
  static inline engine::Vec3 EMPTY_VECTOR{-99999.0f, -99999.0f, -99999.0f};

  // Durations (seconds) and physical values.
  static constexpr float ANIM_MULTIPLIER = 1.0f;
  static constexpr float DURATION_CHECK_LEVEL_FINISHED = 0.5f;
  static constexpr float DURATION_ANIM_MOVE_DIRECTION = 0.5f;
  static constexpr float DURATION_ANIM_LIQUID_EXPAND = 1.0f;
  static constexpr float DURATION_ANIM_WATER_SHRINK = 1.0f;
  static constexpr float DURATION_ANIM_LIGHT_SHRINK = 0.12f;
  static constexpr float DURATION_ANIM_OBJECT_MOVEMENT = 0.5f;
  static constexpr float DURATION_ANIM_OBJECT_ROTATION = 0.5f;
  static constexpr float DURATION_ANIM_PLANT_GROW = 1.5f;
  static constexpr float DURATION_ANIM_STAR_DISAPPEAR = 1.0f;
  static constexpr float DURATION_ANIM_STAR_TRAIL = 3.0f;
  static constexpr float DURATION_ANIM_FRUIT_SPAWN_SCALE_UP = 0.5f;
  static constexpr float DURATION_ANIM_FRUIT_MOVE_VERTICAL = 0.5f;
  static constexpr float DURATION_ANIM_WATER_COLOR_CHANGE = 1.0f;
  static constexpr float DURATION_ANIM_FRUIT_RORATE = 5.0f;
  static constexpr float DURATION_ANIM_CAMERA_INTRO = 3.0f;
  static constexpr float DURATION_ANIM_CAMERA_OUTRO = 3.0f;
  static constexpr float DURATION_ANIM_SCENE_ENTER_EXIT_ALPHA = 1.0f;
  static constexpr float DURATION_ANIM_WOOD_FIRE = 4.5f;
  static constexpr float DURATION_ANIM_MENU_SWITCH = 1.0f;
  static constexpr float DURATION_ANIM_LIFE_GAIN = 2.0f;
  static constexpr float DURATION_ANIM_LIFE_GAIN_INTERVAL = 1.0f;
  static constexpr float DURATION_ANIM_LEVEL_SUCCESS_STAR_SPAWN = 0.5f;
  static constexpr float INTERVAL_FRUIT_SPAWN = 0.1f;
  static constexpr float VAL_FRUIT_SPAWN_MAX_SIDE_FORCE = 0.75f;
  static constexpr float VAL_FRUIT_SPAWN_MAX_UP_FORCE = 10.0f;
  static constexpr float VAL_DIALOG_DIM_AMOUNT = 0.9f;
  static constexpr float VAL_WATER_FALL_HEIGHT_MAX = 15.0f;
  static constexpr float VAL_LIQUID_FALL_THICKNES = 0.05f;

  // Storage keys of the player profile. The letters are the stored file
  // names; KEY_PLAYER_PURCHASED really runs "zxcvbmnmhh7".
  static constexpr std::string_view KEY_IS_LANDING_PAGE_ACTIVE = "XXCS";
  static constexpr std::string_view KEY_PLAYER_LIFE = "zxcca";
  static constexpr std::string_view KEY_PLAYER_INVENTORY = "ZXCS";
  static constexpr std::string_view KEY_PLAYER_SETTINGS = "ZXCF";
  static constexpr std::string_view KEY_CUSTOM_MAP = "mmxasaaw";
  static constexpr std::string_view KEY_ROAD_MAP = "zxcvbnn";
  static constexpr std::string_view KEY_GAMEPLAY_LEVEL = "zxcvbne";
  static constexpr std::string_view KEY_PLAYER_MAX_LEVEL = "zxcvbneml";
  static constexpr std::string_view KEY_PLAYER_LEVEL_STATS = "zxcvbnmmhh4";
  static constexpr std::string_view KEY_INIT_RESPONSE = "zxcvbnmmhh5";
  static constexpr std::string_view KEY_POLICY_ACCEPTED = "zxcvbnmmhh6";
  static constexpr std::string_view KEY_PLAYER_PURCHASED = "zxcvbmnmhh7";

  // Names of scene objects.
  static constexpr std::string_view GO_CANVAS = "Canvas";
  static constexpr std::string_view GO_MENU_BTN_PLAY = "BtnPlay";
  static constexpr std::string_view GO_MENU_BTN_CLOSE = "BtnClose";
  static constexpr std::string_view TXT_TITLE = "TxtTitle";
  static constexpr std::string_view GO_NO_LIFE_DIALOG = "MenuNoLife";
  static constexpr std::string_view GO_MARKET_DIALOG = "MenuMarket";
  static constexpr std::string_view GO_MAP_CENTER = "MapCenter";
  static constexpr std::string_view GO_MAIN_CAMERA = "MainCamera";
  static constexpr std::string_view GO_BTN_DECREASE = "BtnDecrease";
  static constexpr std::string_view GO_TXT_LIFE_COUNT = "TxtLifeCount";
  static constexpr std::string_view GO_TXT_NEXT_LIFE = "TxtNextLife";
  static constexpr std::string_view GO_GUI_3D = "Gui3D";
  static constexpr std::string_view GO_TXT_FRUITS_LEFT = "TxtFruitsLeft";
  static constexpr std::string_view GO_STAR_PARENT = "StarHolder";
  static constexpr std::string_view GO_STAR_BASE_1 = "ImgStarBase1";
  static constexpr std::string_view GO_STAR_BASE_2 = "ImgStarBase2";
  static constexpr std::string_view GO_STAR_BASE_3 = "ImgStarBase3";
  static constexpr std::string_view GO_STAR = "ImgStar";
  static constexpr std::string_view GO_FRUITS_PARENT = "FruitsParent";
  static constexpr std::string_view GO_FRUITS_TXT = "TxtFruitCount";
  static constexpr std::string_view GO_FRUITS_MAX_TXT = "TxtFruitCountMax";
  static constexpr std::string_view GO_FRUITS_IMG = "ImgFruitCount";
  // Start-up names.
  static inline std::string GO_DIRECTION = "Direction";
  static inline std::string GO_ROTATION = "Rotation";
  static inline std::string GO_PREFAB_MAP_EDITOR = "MapEditor";
  static inline std::string GO_LEVEL_ITEM_LEVEL_NAME = "LevelName";
  static inline std::string GO_ENTITY_PLANT = "Plant";
  static inline std::string GO_ENTITY_STAR = "Star";
};

}  // namespace tarsel
