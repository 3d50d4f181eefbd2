#pragma once

#include <string>
#include <vector>

namespace engine {
class HeadlessHost;
}

namespace tarsel {

// Start-up without a window: the splash against the init service, until it
// leaves for the next scene (which is then loaded) or `seconds` of game time
// pass. `presses` are buttons of the update dialog ("BtnClose",
// "BtnUpdate") tapped in order once it is on screen. Prints the JSON report
// and returns the exit status (3 when a button could not be pressed).
int RunSplash(engine::HeadlessHost& host, double seconds, const std::vector<std::string>& presses);

}  // namespace tarsel
