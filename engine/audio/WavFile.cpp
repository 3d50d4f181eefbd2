/*
 * Converts between AudioClip and WAV bytes, in memory and on disk. decodeWav walks the chunks in
 * file order, takes the layout from the format chunk and returns as soon as it has read the first
 * data chunk; encodeWav writes one fixed layout that decodeWav accepts. The file functions wrap
 * these two and put the path into the error text. Failures come back as an empty result or false,
 * with the reason in the error string.
 */
#include "engine/audio/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {
namespace {

// Little-endian, whatever the host's byte order. The caller must make sure four bytes exist at the
// position. Each char goes through uint8_t first, since a signed char such as 0xff would otherwise
// spread ones into the higher bytes.
uint32_t u32(std::string_view b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
         uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t u16(std::string_view b, size_t at) {
  return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}
void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(char((v >> (8 * i)) & 0xff));
}
void put16(std::string& out, uint16_t v) {
  out.push_back(char(v & 0xff));
  out.push_back(char(v >> 8));
}

}  // namespace

std::optional<AudioClip> decodeWav(std::string_view b, std::string& error) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
    error = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  AudioClip clip;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    std::string_view id = b.substr(at, 4);
    size_t size = u32(b, at + 4);
    size_t body = at + 8;
    // Subtracting can't wrap, because the loop condition guarantees body <= b.size(), whereas body
    // + size could overflow where size_t has 32 bits.
    if (size > b.size() - body) {
      error = "chunk '" + std::string(id) + "' runs past the end of the file";
      return std::nullopt;
    }
    if (id == "fmt ") {
      // Longer format chunks are accepted and their extra bytes ignored.
      if (size < 16) {
        error = "format chunk is " + std::to_string(size) + " bytes, expected at least 16";
        return std::nullopt;
      }
      uint16_t format = u16(b, body), channels = u16(b, body + 2), bits = u16(b, body + 14);
      uint32_t rate = u32(b, body + 4);
      if (format != 1 || bits != 16) {
        error = "format " + std::to_string(format) + " with " + std::to_string(bits) +
                " bits per sample, expected 16-bit PCM (format 1)";
        return std::nullopt;
      }
      if (channels != 1 && channels != 2) {
        error = std::to_string(channels) + " channels, expected 1 or 2";
        return std::nullopt;
      }
      if (rate < 1000 || rate > 192000) {
        error = "sample rate " + std::to_string(rate) + ", expected 1000..192000";
        return std::nullopt;
      }
      clip.channels = channels;
      clip.sampleRate = int(rate);
      haveFormat = true;
    } else if (id == "data") {
      // The samples can't be split into frames until the channel count is known.
      if (!haveFormat) {
        error = "data chunk before the format chunk";
        return std::nullopt;
      }
      size_t frameBytes = size_t(2 * clip.channels);
      // Rounds down to whole frames, then converts bytes to samples: 7 bytes of stereo hold one
      // 4-byte frame, so count is 2 and the last 3 bytes are dropped.
      size_t count = (size / frameBytes) * frameBytes / 2;
      clip.samples.resize(count);
      for (size_t i = 0; i < count; ++i)
        clip.samples[i] = int16_t(u16(b, body + 2 * i));
      return clip;
    }
    // A 5-byte chunk whose body starts at 20 puts the next header at 26. If the final pad byte is
    // absent, the position lands past the end and the loop stops.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return std::nullopt;
}

std::string encodeWav(const AudioClip& clip) {
  const uint32_t dataBytes = uint32_t(clip.samples.size() * 2);
  const uint16_t channels = uint16_t(clip.channels);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own 8-byte prefix: 44 - 8 = 36 header bytes plus the data. The
  // data size is always even, so no pad byte is needed.
  put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);
  put16(out, channels);
  put32(out, uint32_t(clip.sampleRate));
  // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
  put32(out, uint32_t(clip.sampleRate) * channels * 2);
  put16(out, uint16_t(channels * 2));
  put16(out, 16);
  out += "data";
  put32(out, dataBytes);
  for (int16_t s : clip.samples)
    put16(out, uint16_t(s));
  return out;
}

std::optional<AudioClip> readWavFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.string();
    return std::nullopt;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto clip = decodeWav(bytes, error);
  if (!clip) error = file.string() + ": " + error;
  return clip;
}

bool writeWavFile(const std::filesystem::path& file, const AudioClip& clip, std::string& error) {
  std::error_code ec;
  // The error code only keeps this from throwing; if the folder can't be made, opening the file
  // fails and is reported below.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  const std::string bytes = encodeWav(clip);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace engine
