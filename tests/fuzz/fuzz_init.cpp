// Fuzzes the reader of the service's answer to the start-up request: the
// body as it arrives. An answer it takes must write back and read again to
// the same record, as it is stored under its profile key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/Scripts/Network/InitResponse.h"
#include "game/profile/ProfileJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using tarsel::ProfileJson;
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const auto response = ProfileJson::fromText<tarsel::InitResponse>(body);
  if (!response) return 0;
  const auto again = ProfileJson::fromText<tarsel::InitResponse>(ProfileJson::toText(*response));
  if (!again || !(*again == *response)) std::abort();
  return 0;
}
