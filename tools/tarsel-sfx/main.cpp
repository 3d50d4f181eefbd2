// tarsel-sfx: synthesises every sound the game names into 16-bit WAV files.
//   tarsel-sfx <out-dir>            writes <out-dir>/<resource path>.wav for all
//   tarsel-sfx <out-dir> <path>...  only those
//   tarsel-sfx --list               prints the resource paths
// The output depends on nothing but this program, so builds are repeatable.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/WavFile.h"
#include "tools/tarsel-sfx/ClipRecipes.h"

namespace {

// Peak level of every clip, a little under -3 dBFS so rounding to 16 bits
// cannot push a sample over it.
constexpr double kPeakDbfs = -3.05;

}  // namespace

int main(int argc, char** argv) {
  using namespace tarsel::sfx;
  if (argc < 2) {
    std::fprintf(stderr, "usage: tarsel-sfx <out-dir> [resource path...] | --list\n");
    return 2;
  }
  if (std::string_view(argv[1]) == "--list") {
    for (const ClipRecipe& r : allClips())
      std::printf("%.*s\n", int(r.path.size()), r.path.data());
    return 0;
  }
  const std::filesystem::path out = argv[1];
  std::vector<std::string_view> only(argv + 2, argv + argc);
  for (std::string_view want : only) {
    bool known = false;
    for (const ClipRecipe& r : allClips())
      known = known || r.path == want;
    if (!known) {
      std::fprintf(stderr, "tarsel-sfx: no clip named \"%.*s\" (see --list)\n", int(want.size()),
                   want.data());
      return 2;
    }
  }
  for (const ClipRecipe& r : allClips()) {
    if (!only.empty() && std::find(only.begin(), only.end(), r.path) == only.end()) continue;
    Signal s = r.make();
    if (!r.loops) s.fadeEdges(0.002, 0.02);
    s.normalizePeak(kPeakDbfs);
    std::string error;
    const auto file = out / (std::string(r.path) + ".wav");
    if (!engine::writeWavFile(file, s.toClip(std::string(r.path)), error)) {
      std::fprintf(stderr, "tarsel-sfx: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
