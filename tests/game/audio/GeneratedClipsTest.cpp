#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/ClipCache.h"
#include "engine/audio/WavFile.h"
#include "game/kit/VantorConst.h"
#include "game/kit/XConst.h"

namespace tarsel::test {
namespace {

struct Clip {
  std::string_view path;
  // Selects which length limits apply and whether the ends are compared with each other or with
  // silence.
  bool loops;
};

// Every sound the game names, checked against the files the build made.
const Clip kClips[] = {
    {XConst::PATH_AUDIO_FAIL, false},
    {XConst::PATH_AUDIO_FIREWORKS, false},
    {XConst::PATH_AUDIO_FIREWORKS_LAUNCH, false},
    {XConst::PATH_AUDIO_FRUIT_COLLECT, false},
    {XConst::PATH_AUDIO_FRUIT_SPAWN, false},
    {XConst::PATH_AUDIO_GAME_START, false},
    {XConst::PATH_AUDIO_GAME_SUCCESS, false},
    {XConst::PATH_AUDIO_OBJECT_SELECT, false},
    {XConst::PATH_AUDIO_OBJECT_ROTATE, false},
    {XConst::PATH_AUDIO_PLANT_COMPLETE, false},
    {XConst::PATH_AUDIO_PLANT_GROW, false},
    {XConst::PATH_AUDIO_STAR_COLLECT, false},
    {XConst::PATH_AUDIO_STAR_DIE_0, false},
    {XConst::PATH_AUDIO_STAR_PICK, false},
    {XConst::PATH_AUDIO_STONE_MOVE, false},
    {XConst::PATH_AUDIO_UI_CLICK, false},
    {XConst::PATH_AUDIO_WOOD_BURN_0, false},
    {XConst::PATH_AUDIO_WOOD_BURN_1, false},
    {XConst::PATH_AUDIO_WOOD_MOVE, false},
    {VantorConst::AUDIO_UI_BTN_DOWN, false},
    {VantorConst::AUDIO_UI_BTN_UP, false},
    {VantorConst::AUDIO_UI_DIALOG_SHOW, false},
    {VantorConst::AUDIO_UI_DIALOG_HIDE, false},
    {XConst::PATH_AUDIO_MUSIC_MENU, true},
    {XConst::PATH_AUDIO_MUSIC_GAME, true},
    {XConst::PATH_AUDIO_AMBIENCE_FOREST, true},
};

std::filesystem::path fileOf(std::string_view path) {
  return engine::ClipCache::defaultSoundRoot() / (std::string(path) + ".wav");
}

std::string bytesOf(const std::filesystem::path& file) {
  // Binary mode keeps the bytes unchanged. A missing file gives an empty string, which the callers
  // check for.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// -3 dBFS in 16-bit steps.
const int kPeakLimit = int(32767 * std::pow(10.0, -3.0 / 20));

TEST(GeneratedClipsTest, EveryClipIsQuietEnoughShortOrLongEnoughAndClickFree) {
  for (const Clip& c : kClips) {
    SCOPED_TRACE(std::string(c.path));
    const auto file = fileOf(c.path);
    const std::string bytes = bytesOf(file);
    // 44 bytes is the size of the header alone. Stopping here keeps the reads below inside the
    // string.
    ASSERT_GE(bytes.size(), 44u) << file << " is missing: build the tarsel_sounds target";
    // The canonical header: PCM, 16 bits, 44.1 kHz, data right after.
    EXPECT_EQ(bytes.substr(12, 4), "fmt ");
    EXPECT_EQ(bytes.substr(36, 4), "data");
    std::string error;
    auto clip = engine::decodeWav(bytes, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate, 44100);
    // Two bytes per sample after the header account for the whole file, so nothing may follow the
    // sound data.
    EXPECT_EQ(bytes.size(), 44 + clip->samples.size() * 2);

    int peak = 0;
    double steps = 0;
    const size_t ch = size_t(clip->channels), frames = clip->frames();
    for (size_t i = 0; i < clip->samples.size(); ++i) {
      peak = std::max(peak, std::abs(int(clip->samples[i])));
      // Channels are interleaved, so the previous sample of the same channel lies ch places back:
      // in stereo, sample 5 is compared with sample 3. The first frame has no predecessor.
      if (i >= ch) steps += std::abs(clip->samples[i] - clip->samples[i - ch]);
    }
    EXPECT_LE(peak, kPeakLimit);
    // The limit works out to 23197, so the loudest sample must lie above 11598 and at most at
    // 23197.
    EXPECT_GT(peak, kPeakLimit / 2) << "normalised to the peak";
    // The first frame added no step, so its ch samples are left out of the divisor.
    const double meanStep = steps / double(clip->samples.size() - ch);
    if (c.loops) {
      EXPECT_GE(clip->duration(), 20.0);
      EXPECT_LE(clip->duration(), 40.0);
      // Across the loop point the wave moves no more than it usually does
      // from one sample to the next: no click when it comes round.
      for (size_t k = 0; k < ch; ++k) {
        // Jump from the last frame back to the first within one channel, as heard when the loop
        // restarts.
        const int seam = std::abs(clip->samples[k] - clip->samples[(frames - 1) * ch + k]);
        EXPECT_LE(seam, 3 * meanStep) << "channel " << k;
      }
    } else {
      EXPECT_GE(clip->duration(), 0.05);
      EXPECT_LE(clip->duration(), 3.0);
      for (size_t k = 0; k < ch; ++k) {
        // A single sound must begin and end within 8 steps of zero, since a larger jump from or to
        // silence would be heard as a click.
        EXPECT_LE(std::abs(clip->samples[k]), 8);
        EXPECT_LE(std::abs(clip->samples[(frames - 1) * ch + k]), 8);
      }
    }
  }
}

TEST(GeneratedClipsTest, RegeneratingGivesTheSameBytes) {
  // A folder of this run's own: test runs of other trees share the machine.
  const auto out =
      std::filesystem::temp_directory_path() / ("tarsel-sfx-again-" + std::to_string(::getpid()));
  std::filesystem::remove_all(out);
  const std::string command = std::string(TARSEL_BIN_DIR) + "/tarsel-sfx " + out.string() + " " +
                              std::string(XConst::PATH_AUDIO_MUSIC_GAME) + " " +
                              std::string(XConst::PATH_AUDIO_FIREWORKS);
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (std::string_view path : {XConst::PATH_AUDIO_MUSIC_GAME, XConst::PATH_AUDIO_FIREWORKS}) {
    const std::string again = bytesOf(out / (std::string(path) + ".wav"));
    EXPECT_FALSE(again.empty()) << path;
    EXPECT_TRUE(again == bytesOf(fileOf(path))) << path << " differs from the build's copy";
  }
  std::filesystem::remove_all(out);
}

}  // namespace
}  // namespace tarsel::test
