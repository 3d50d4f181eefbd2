#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarsel {

// The byte shape of every profile file: one binary-serialization message whose
// only object is a string (the value's JSON text).
//
//   0x00  root id 1, header id -1, major 1, minor 0   (four int32, little-endian)
//   0x06  object id 1, UTF-8 byte length (7-bit groups, low first), the text
//   0x0B  message end
//
// The reader is strict on purpose: a file of any other shape is treated as
// missing rather than guessed at, so a damaged save never feeds the game a
// half-read value.
class NrbfStringMessage {
 public:
  static constexpr uint8_t RECORD_HEADER = 0x00;
  static constexpr uint8_t RECORD_STRING = 0x06;
  static constexpr uint8_t RECORD_END = 0x0B;
  static constexpr int32_t ROOT_ID = 1;
  static constexpr int32_t HEADER_ID = -1;
  static constexpr int32_t MAJOR_VERSION = 1;
  static constexpr int32_t MINOR_VERSION = 0;
  static constexpr int32_t STRING_OBJECT_ID = 1;
  // An int32 length never needs more than five 7-bit groups.
  static constexpr int MAX_LENGTH_BYTES = 5;

  // The whole message for `text`. The text is written as given; callers pass
  // UTF-8. Throws std::length_error past 2 GiB, which the format cannot hold.
  static std::vector<uint8_t> encode(std::string_view text);

  // The string of the first message in `bytes`; anything after its end record
  // is ignored. No value for any other shape or for text that is not UTF-8.
  static std::optional<std::string> decode(std::span<const uint8_t> bytes);

  static bool isValidUtf8(std::string_view text);
};

}  // namespace tarsel
