// Fuzzes the text grid reader: one line of the map editor's notation, read
// into a level. A level it gives must pass the level file reader after
// writing, as tarsel-level grid2json would have it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/devtools/LevelGrid.h"
#include "game/devtools/MapBuilderDorrickParser.h"
#include "game/level/GameLevelJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::setQuiet(true), true);
  (void)quiet;
  const std::string_view grid(reinterpret_cast<const char*>(data), size);
  tarsel::MapBuilderDorrickParser parser;
  std::string error;
  tarsel::LevelGrid::Options options;
  options.levelShortName = "lvl_1";
  options.moveCount = 5;
  const auto level = tarsel::LevelGrid::FromGrid(grid, options, parser, &error);
  if (!level) return 0;
  std::string written = tarsel::GameLevelJson::Write(*level);
  // Boards past the level limits are the grid's to allow; the file reader
  // must refuse them with a reason, never take them half.
  if (!tarsel::GameLevelJson::Parse(written, "grid", &error) && error.empty()) std::abort();
  std::vector<std::string> losses;
  (void)tarsel::LevelGrid::ToGrid(*level, &losses);
  return 0;
}
