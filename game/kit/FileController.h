#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/profile/ProfileJson.h"

namespace tarsel {

// The file store of persistent values: one file per key in the persistent
// data directory, each holding the value's JSON text wrapped in the profile's
// binary message (see NrbfStringMessage). Values are ints, bools, floats,
// strings and records that list their fields (see ProfileRecord).
class FileController {
 public:
  static constexpr std::string_view FILE_EXTENSION = ".nrvk";
  static constexpr std::string_view SLASH = "/";
  // Largest file read back, in bytes: a level text kept by the map editor
  // fits many times over; anything larger is not a profile file.
  static constexpr size_t MAX_FILE_BYTES = 1024 * 1024;

  // The persistent data directory (the engine's DataDirectory), looked up on
  // first use and then kept. Empty when the platform offers none; the store
  // then writes nothing and reads everything as absent.
  static const std::string& PERSISTENT_PATH();
  // Moves the store, and the engine's data directory with it, to another
  // folder, creating it (tests, tools). Later calls use it.
  static void SetPersistentPath(std::string directory);

  // Why the first write since the store took up its folder failed, or
  // nothing. Only that first failure is logged; the game shows it to the
  // player once. What is in memory stays as it was set either way.
  static const std::optional<std::string>& WriteFailure();

  // PERSISTENT_PATH + "/" + key + ".nrvk".
  static std::string GetPath(std::string_view key);

  // Replaces the key's file. The new bytes go to a temporary file that is then
  // renamed over the old one, so a crash mid-write leaves either the old value
  // or the new one, never a cut-off file; the temporary files of such a crash
  // are removed when the store takes up its folder. False when the file
  // cannot be written (see WriteFailure).
  template <class T>
  static bool Write(std::string_view key, const T& value) {
    return WriteText(key, ProfileJson::toText(value));
  }

  // Numbers and booleans read as 0 / false when the key is absent; strings and
  // records read as no value.
  template <class T>
  using ReadResult = std::conditional_t<std::is_arithmetic_v<T>, T, std::optional<T>>;

  // The stored value; a missing file, or one that is not a well-formed
  // message holding JSON of T's shape, reads as absent. Never changes the file.
  template <class T>
  static ReadResult<T> Read(std::string_view key) {
    std::optional<T> value;
    if (const auto text = ReadText(key)) {
      value = ProfileJson::fromText<T>(*text);
      if (!value) ReportDamaged(key, "holds JSON of another shape");
    }
    if constexpr (std::is_arithmetic_v<T>) {
      return value.value_or(T{});
    } else {
      return value;
    }
  }

  // Deletes the key's file; nothing when there is none.
  static void Clear(std::string_view key);

  // The message layer under Write and Read: the raw JSON text of a key.
  static bool WriteText(std::string_view key, std::string_view text);
  static std::optional<std::string> ReadText(std::string_view key);

 private:
  static bool HasDirectory();
  static void ReportDamaged(std::string_view key, std::string_view why);
};

}  // namespace tarsel
