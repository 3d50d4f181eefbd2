#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

// The folder where the application keeps what must survive a restart
// (preferences, the player's profile). First match wins:
//   1. the folder given with --data-dir (passed in through setExplicit)
//   2. $TARSEL_DATA_DIR
//   3. $XDG_DATA_HOME/tarsel (only an absolute XDG_DATA_HOME counts)
//   4. $HOME/.local/share/tarsel
// Empty variables count as unset. The choice is made on first use, the
// folder is created with its parents then, and both are kept until reset().
class DataDirectory {
 public:
  // Outcome of scanning the command line for the option.
  struct Argument {
    std::optional<std::string> dir;  // set when the option was given
    std::string error;               // e.g. the option without a value
  };
  // Accepts "--data-dir DIR" and "--data-dir=DIR"; the last one wins, and
  // nothing after a bare "--" is looked at.
  static Argument fromArguments(int argc, const char* const* argv);

  // Returns the variable's value, or null when unset.
  using Environment = std::function<const char*(const char* name)>;
  // The resolution rule alone (no caching, nothing created); an empty result
  // means no rule matched (no HOME either).
  static std::string resolve(const std::optional<std::string>& explicitDir, const Environment& env);

  // Chooses the folder from now on, replacing any earlier choice; the app
  // calls this before anything saves, tests whenever they need a fresh folder.
  static void setExplicit(std::string dir);
  // Forgets the explicit folder and the kept choice; the next use resolves again.
  static void reset();

  // The folder, resolved and created on first use. Empty when nothing could
  // be resolved. Check ready() before relying on it.
  static std::string path();
  // True when the folder existed or could be created when it was resolved.
  static bool ready();
  // Why the folder is unusable; empty when ready(). Also logged once as an error.
  static std::string error();
};

}  // namespace engine
