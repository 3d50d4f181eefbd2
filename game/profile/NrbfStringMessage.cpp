/*
 * Converts between a text and the fixed byte message stored in profile files. encode appends the
 * records in order; decode walks the same order with a Cursor, which carries the read position and
 * yields no value when the input runs out. The first mismatch ends decoding without a result, so
 * the two sequences have to be changed together. An empty text is still a value, distinct from a
 * failed decode.
 */
#include "game/profile/NrbfStringMessage.h"

#include <limits>
#include <stdexcept>

namespace tarsel {

namespace {

void putInt32(std::vector<uint8_t>& out, int32_t value) {
  // Shifting an unsigned copy gives little-endian output on any host: 1 becomes 01 00 00 00 and -1
  // becomes FF FF FF FF.
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<uint8_t>(bits >> shift));
  }
}

// Walks the input without ever reading past its end.
class Cursor {
 public:
  explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  std::optional<uint8_t> byte() {
    if (pos_ >= bytes_.size()) return std::nullopt;
    return bytes_[pos_++];
  }

  std::optional<int32_t> int32() {
    // pos_ never exceeds the size, so this subtraction cannot wrap, whereas adding to pos_ could.
    if (bytes_.size() - pos_ < 4) return std::nullopt;
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
      bits |= static_cast<uint32_t>(bytes_[pos_++]) << (8 * i);
    }
    return static_cast<int32_t>(bits);
  }

  // The 7-bit length: at most five groups, and the value must fit a
  // non-negative int32 (the format stores lengths as int32).
  std::optional<uint32_t> length() {
    // Five groups carry up to 35 bits, more than 32, so the sum is held in 64 bits until the range
    // check.
    uint64_t value = 0;
    for (int i = 0; i < NrbfStringMessage::MAX_LENGTH_BYTES; ++i) {
      const auto b = byte();
      if (!b) return std::nullopt;
      // The low seven bits are data and the top bit means more follow: AC 02 gives 44 + (2 << 7) =
      // 300.
      value |= static_cast<uint64_t>(*b & 0x7F) << (7 * i);
      if ((*b & 0x80) == 0) {
        if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
          return std::nullopt;
        }
        return static_cast<uint32_t>(value);
      }
    }
    // The fifth byte still announced another one, so the length is malformed.
    return std::nullopt;
  }

  std::optional<std::string> text(uint32_t size) {
    if (bytes_.size() - pos_ < size) return std::nullopt;
    std::string out(reinterpret_cast<const char*>(bytes_.data() + pos_), size);
    pos_ += size;
    return out;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

bool expectInt32(Cursor& in, int32_t expected) {
  const auto value = in.int32();
  return value && *value == expected;
}

bool expectByte(Cursor& in, uint8_t expected) {
  const auto value = in.byte();
  return value && *value == expected;
}

}  // namespace

std::vector<uint8_t> NrbfStringMessage::encode(std::string_view text) {
  if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    throw std::length_error("profile text longer than 2 GiB cannot be stored");
  }
  std::vector<uint8_t> out;
  // The framing takes at most 28 bytes (17 header, 5 string record, 5 length, 1 end), so 32 spare
  // bytes avoid a reallocation.
  out.reserve(text.size() + 32);
  out.push_back(RECORD_HEADER);
  putInt32(out, ROOT_ID);
  putInt32(out, HEADER_ID);
  putInt32(out, MAJOR_VERSION);
  putInt32(out, MINOR_VERSION);
  out.push_back(RECORD_STRING);
  putInt32(out, STRING_OBJECT_ID);
  auto length = static_cast<uint32_t>(text.size());
  while (length >= 0x80) {
    // The cast keeps the low byte, with its top bit set to announce more: 300 writes AC, and the
    // remaining 2 is written after the loop.
    out.push_back(static_cast<uint8_t>(length | 0x80));
    length >>= 7;
  }
  out.push_back(static_cast<uint8_t>(length));
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(RECORD_END);
  return out;
}

std::optional<std::string> NrbfStringMessage::decode(std::span<const uint8_t> bytes) {
  Cursor in(bytes);
  if (!expectByte(in, RECORD_HEADER) || !expectInt32(in, ROOT_ID) || !expectInt32(in, HEADER_ID) ||
      !expectInt32(in, MAJOR_VERSION) || !expectInt32(in, MINOR_VERSION) ||
      !expectByte(in, RECORD_STRING) || !expectInt32(in, STRING_OBJECT_ID)) {
    return std::nullopt;
  }
  const auto length = in.length();
  if (!length) return std::nullopt;
  auto text = in.text(*length);
  if (!text || !expectByte(in, RECORD_END) || !isValidUtf8(*text)) return std::nullopt;
  return text;
}

bool NrbfStringMessage::isValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    int extra = 0;
    uint32_t code = 0;
    // Smallest code point that needs this many bytes. C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      code = lead & 0x1F;
      minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      code = lead & 0x0F;
      minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      code = lead & 0x07;
      minimum = 0x10000;
    } else {
      return false;
    }
    // The bytes left include the lead byte, so there must be more than extra of them before the
    // loop may index ahead.
    if (text.size() - i <= static_cast<size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and values past Unicode are not UTF-8.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

}  // namespace tarsel
