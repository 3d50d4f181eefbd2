/*
 * Checks the encoder and decoder for a single string wrapped in a binary message: a fixed prefix,
 * a variable-length byte count, the text and an end byte. The message helper builds the expected
 * bytes without the encoder, and its length bytes are passed in by hand so that they can also be
 * made to disagree with the text. Valid messages must match byte for byte and decode back; a
 * message that departs from the shape must decode to nullopt rather than to a partial string.
 */
#include "game/profile/NrbfStringMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarsel {
namespace {

// Header record, root id 1, header id -1, version 1.0, then the string record
// with object id 1; written out by hand so the encoder is checked against the
// format rather than against itself.
const std::vector<uint8_t> kPrefix = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
                                      0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                      0x00, 0x06, 0x01, 0x00, 0x00, 0x00};

std::vector<uint8_t> message(const std::vector<uint8_t>& lengthBytes, const std::string& text,
                             bool withEnd = true) {
  std::vector<uint8_t> bytes = kPrefix;
  bytes.insert(bytes.end(), lengthBytes.begin(), lengthBytes.end());
  bytes.insert(bytes.end(), text.begin(), text.end());
  if (withEnd) bytes.push_back(0x0B);
  return bytes;
}

TEST(NrbfStringMessageTest, EncodesTheExactShapeWithByteLengths) {
  struct Case {
    std::string text;
    std::vector<uint8_t> lengthBytes;
  };
  // The length is stored seven bits at a time, lowest first, with the top bit set while more bytes
  // follow. One byte therefore reaches 127. For 20000 the bytes give 0x20 + 0x1C * 128 + 1 * 16384
  // = 32 + 3584 + 16384.
  const Case cases[] = {
      {"", {0x00}},
      {"{}", {0x02}},
      // Length counts UTF-8 bytes, not characters: 2 + 3 + 4 bytes.
      {"\xC3\xAB\xE2\x9C\x93\xF0\x9D\x84\x9E", {0x09}},
      {std::string(127, 'a'), {0x7F}},
      {std::string(128, 'a'), {0x80, 0x01}},
      {std::string(200, 'a'), {0xC8, 0x01}},
      {std::string(20000, 'a'), {0xA0, 0x9C, 0x01}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text length " + std::to_string(c.text.size()));
    const auto bytes = NrbfStringMessage::encode(c.text);
    EXPECT_EQ(bytes, message(c.lengthBytes, c.text));
    EXPECT_EQ(NrbfStringMessage::decode(bytes), c.text);
  }
}

TEST(NrbfStringMessageTest, ReadsTheFirstOfSeveralMessagesAndIgnoresTrailingBytes) {
  auto bytes = NrbfStringMessage::encode("first");
  const auto second = NrbfStringMessage::encode("second");
  bytes.insert(bytes.end(), second.begin(), second.end());
  bytes.push_back(0x42);
  EXPECT_EQ(NrbfStringMessage::decode(bytes), "first");
}

TEST(NrbfStringMessageTest, AnyOtherShapeReadsAsAbsent) {
  // The first test shows that this message decodes, so a case derived from it is rejected for its
  // one change alone.
  const auto good = message({0x02}, "{}");
  // Overwrites bytes in place and keeps the size, so `at` plus the number of values must stay
  // within the 26 bytes of `good`. The offsets used below are the starts of the prefix's fields.
  auto patched = [&](size_t at, std::vector<uint8_t> values) {
    auto bytes = good;
    std::copy(values.begin(), values.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // The six-byte length would still add up to 2, so it is its size that rules it out. In the UTF-8
  // cases the length matches the bytes given, which leaves the text's encoding as the only reason
  // to refuse.
  const Case cases[] = {
      {"empty", {}},
      {"header only", kPrefix},
      {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 9)},
      {"cut inside the text", std::vector<uint8_t>(good.begin(), good.end() - 2)},
      {"no end record", message({0x02}, "{}", false)},
      {"wrong end record", patched(good.size() - 1, {0x0C})},
      {"first record not a header", patched(0, {0x01})},
      {"root id 2", patched(1, {0x02})},
      {"header id 0", patched(5, {0x00, 0x00, 0x00, 0x00})},
      {"major version 2", patched(9, {0x02})},
      {"minor version 1", patched(13, {0x01})},
      {"second record not a string", patched(17, {0x07})},
      {"string object id 2", patched(18, {0x02})},
      {"length past the end", message({0x40}, "{}")},
      {"length prefix of six bytes", message({0x82, 0x80, 0x80, 0x80, 0x80, 0x00}, "{}")},
      {"length prefix never ends", message({0x80, 0x80, 0x80}, "")},
      // Both would come out as 2 if the top bits were dropped.
      {"length beyond 32 bits", message({0x82, 0x80, 0x80, 0x80, 0x10}, "{}")},
      {"length beyond int32", message({0x82, 0x80, 0x80, 0x80, 0x08}, "{}")},
      {"broken UTF-8 sequence", message({0x02}, "\xC3\x28")},
      {"overlong UTF-8", message({0x02}, "\xC0\xAF")},
      {"UTF-16 surrogate", message({0x03}, "\xED\xA0\x80")},
      {"beyond U+10FFFF", message({0x04}, "\xF4\x90\x80\x80")},
      {"UTF-8 cut at the end", message({0x02}, "a\xE2")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NrbfStringMessage::decode(c.bytes), std::nullopt) << c.name;
  }
}

}  // namespace
}  // namespace tarsel
