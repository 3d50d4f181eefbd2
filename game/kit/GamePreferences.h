#pragma once

namespace engine {
class Preferences;
}

namespace tarsel {

// The game's small integer preferences ("XXCS", the landing page switch),
// kept in the profile's data directory next to the profile files. The file
// is opened again when that directory changes (tests, tools).
struct GamePreferences {
  static engine::Preferences& Get();
};

}  // namespace tarsel
