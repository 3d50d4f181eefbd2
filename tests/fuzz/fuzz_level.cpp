// Fuzzes the level reader with whole level files. A file it takes must write
// back to text that reads again to the same level, and the level tools must
// cope with it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "game/devtools/LevelGrid.h"
#include "game/level/GameLevelJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::setQuiet(true), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto level = tarsel::GameLevelJson::Parse(text, "fuzz", &error);
  if (!level) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const std::string written = tarsel::GameLevelJson::Write(*level);
  const auto again = tarsel::GameLevelJson::Parse(written, "written", &error);
  if (!again || tarsel::GameLevelJson::Write(*again) != written) std::abort();
  // The level tools read what the reader took: json2grid's grid of it.
  std::vector<std::string> losses;
  (void)tarsel::LevelGrid::ToGrid(*level, &losses);
  return 0;
}
