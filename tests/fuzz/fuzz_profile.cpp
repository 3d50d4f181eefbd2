// Fuzzes the profile file reader: the bytes of one .nrvk file, read as every
// kind of stored value. Whatever it takes in must write back and read again
// to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "game/profile/LevelStats.h"
#include "game/profile/NrbfStringMessage.h"
#include "game/profile/PlayerInventory.h"
#include "game/profile/PlayerLife.h"
#include "game/profile/PlayerSettings.h"
#include "game/profile/ProfileJson.h"

namespace {

using tarsel::NrbfStringMessage;
using tarsel::ProfileJson;

template <class T>
void ReadsBackTheSame(const std::string& text) {
  const auto value = ProfileJson::fromText<T>(text);
  if (!value) return;
  const std::string written = ProfileJson::toText(*value);
  const auto again = ProfileJson::fromText<T>(written);
  // A value the reader took must survive its own writer unchanged.
  if (!again || ProfileJson::toText(*again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto text = NrbfStringMessage::decode(std::span(data, size));
  if (!text) return 0;
  const auto message = NrbfStringMessage::encode(*text);
  if (NrbfStringMessage::decode(message) != text) std::abort();
  ReadsBackTheSame<tarsel::PlayerLife>(*text);
  ReadsBackTheSame<tarsel::PlayerInventory>(*text);
  ReadsBackTheSame<tarsel::PlayerSettings>(*text);
  ReadsBackTheSame<tarsel::LevelStats>(*text);
  ReadsBackTheSame<int32_t>(*text);
  ReadsBackTheSame<bool>(*text);
  ReadsBackTheSame<std::string>(*text);
  return 0;
}
