/*
 * Checks the WAV encoder and decoder against each other, then the decoder's refusals. The second
 * test encodes a small valid clip and damages copies of it, so each case differs from a good file
 * in one respect and must yield its own reason.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(WavFileTest, EncodeThenDecodeGivesTheSameClip) {
  AudioClip clip;
  clip.sampleRate = 22050;
  clip.channels = 2;
  clip.samples = {0, -1, 32767, -32768, 1234, -4321};
  const std::string bytes = encodeWav(clip);
  // A 44-byte header, then six samples of two bytes each.
  ASSERT_EQ(bytes.size(), 44u + 12u);
  std::string error;
  auto back = decodeWav(bytes, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->sampleRate, 22050);
  EXPECT_EQ(back->channels, 2);
  EXPECT_EQ(back->samples, clip.samples);
  // A frame holds one sample per channel: 6 / 2 = 3.
  EXPECT_EQ(back->frames(), 3u);
}

TEST(WavFileTest, RefusesWhatIsNotSixteenBitPcmWithAReason) {
  AudioClip clip;
  clip.samples = {1, 2, 3, 4};
  const std::string good = encodeWav(clip);
  // Overwrites bytes in a copy without changing its length, so the chunk sizes stay true.
  auto patched = [&](size_t at, std::string bytes) {
    std::string s = good;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // Header fields are little-endian, and the explicit length 2 keeps the zero byte in the string.
  // Cutting at 46 leaves 2 of the 8 data bytes; cutting at 36 ends just before the data chunk.
  const Case cases[] = {
      {"empty", "", "not a RIFF/WAVE"},
      {"eight bits", patched(34, std::string("\x08\x00", 2)), "16-bit PCM"},
      {"float format", patched(20, std::string("\x03\x00", 2)), "16-bit PCM"},
      {"three channels", patched(22, std::string("\x03\x00", 2)), "3 channels"},
      {"truncated data", good.substr(0, 46), "runs past the end"},
      {"no data chunk", good.substr(0, 36), "no data chunk"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(decodeWav(c.bytes, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace engine
