#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarsel {

// The command line of the game's programs, read strictly: every option is
// declared once with where its value goes, a value must be whole (no "12abc",
// no "0x10", no "-1" for a count), and anything unknown, repeated or missing
// stops the program with the reason instead of running on with a guess.
//
//   CommandLine cli("tarsel-sim", "usage: ...");
//   cli.integer("--level", o.level, 1, 100000, "a level number");
//   cli.text("--level-file", o.levelFile, "PATH");
//   if (auto exit = cli.parseOrExit(argc, argv)) return *exit;
//
// Values come as "--name VALUE" or "--name=VALUE". A text value may not start
// with '-': that is an option standing where the value was forgotten.
class CommandLine {
 public:
  CommandLine(std::string program, std::string usage);

  // --name with no value; sets `target` to true.
  void flag(std::string name, bool& target);
  // Any text that is not empty.
  void text(std::string name, std::string& target, std::string valueName);
  // Repeatable; each value is appended in order.
  void texts(std::string name, std::vector<std::string>& target, std::string valueName);
  // A decimal whole number within [min, max].
  void integer(std::string name, int& target, int min, int max, std::string valueName);
  void unsignedInteger(std::string name, uint64_t& target, std::string valueName);
  // A finite decimal number within [min, max] ("2", "0.5", "1e2"; no hex, inf or nan).
  void number(std::string name, double& target, double min, double max, std::string valueName);
  // The value goes to `read`, which returns why it is refused, or nothing.
  using Reader = std::function<std::optional<std::string>(const std::string& value)>;
  void custom(std::string name, std::string valueName, Reader read);

  // Nothing on success, else the message (starting with "bad value for",
  // "unknown argument", ...). "--help" or "-h" give back the usage with
  // helpRequested() set.
  std::optional<std::string> parse(int argc, const char* const* argv);
  bool helpRequested() const { return help_; }
  // True when the option was on the command line.
  bool given(std::string_view name) const;

  // parse() for main(): on a problem prints "program: message" and the usage
  // to standard error and returns exit status 2; on --help prints the usage
  // to standard output and returns 0; otherwise returns nothing.
  std::optional<int> parseOrExit(int argc, const char* const* argv);
  // "program: message" on standard error; returns 2, the status of a run
  // that could not start.
  int fail(const std::string& message) const;

  static constexpr int EXIT_USAGE = 2;

  // Whole-value readers, also for values that arrive in other ways.
  static std::optional<int64_t> wholeNumber(std::string_view text);
  static std::optional<uint64_t> wholeUnsigned(std::string_view text);
  static std::optional<double> decimalNumber(std::string_view text);

 private:
  struct Option {
    std::string name;
    std::string valueName;  // empty for a flag
    bool repeatable = false;
    Reader read;
    bool seen = false;
  };
  void add(Option option);
  Option* find(std::string_view name);

  std::string program_;
  std::string usage_;
  std::vector<Option> options_;
  bool help_ = false;
};

}  // namespace tarsel
