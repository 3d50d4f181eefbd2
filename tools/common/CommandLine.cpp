#include "tools/common/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>
#include <utility>

namespace tarsel {
namespace {

std::string quoted(std::string_view value) {
  return "'" + std::string(value) + "'";
}

template <class T>
std::optional<T> wholeValue(std::string_view text) {
  // from_chars takes no sign '+', no spaces and no base prefix, which is
  // what a strict reader wants; it must also use up every character.
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::string formatNumber(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

CommandLine::CommandLine(std::string program, std::string usage)
    : program_(std::move(program)), usage_(std::move(usage)) {}

std::optional<int64_t> CommandLine::wholeNumber(std::string_view text) {
  return wholeValue<int64_t>(text);
}

std::optional<uint64_t> CommandLine::wholeUnsigned(std::string_view text) {
  return wholeValue<uint64_t>(text);
}

std::optional<double> CommandLine::decimalNumber(std::string_view text) {
  // "0x10" stops at the 'x'; "inf" and "nan" parse but are not finite.
  const auto value = wholeValue<double>(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

void CommandLine::add(Option option) {
  options_.push_back(std::move(option));
}

CommandLine::Option* CommandLine::find(std::string_view name) {
  for (Option& option : options_) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

bool CommandLine::given(std::string_view name) const {
  for (const Option& option : options_) {
    if (option.name == name) return option.seen;
  }
  return false;
}

void CommandLine::flag(std::string name, bool& target) {
  add({std::move(name), "", false, [&target](const std::string&) -> std::optional<std::string> {
         target = true;
         return std::nullopt;
       }});
}

void CommandLine::text(std::string name, std::string& target, std::string valueName) {
  custom(std::move(name), std::move(valueName),
         [&target](const std::string& value) -> std::optional<std::string> {
           target = value;
           return std::nullopt;
         });
}

void CommandLine::texts(std::string name, std::vector<std::string>& target, std::string valueName) {
  add({std::move(name), std::move(valueName), true,
       [&target](const std::string& value) -> std::optional<std::string> {
         target.push_back(value);
         return std::nullopt;
       }});
}

void CommandLine::integer(std::string name, int& target, int min, int max, std::string valueName) {
  std::string range = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  custom(std::move(name), std::move(valueName),
         [&target, min, max, range](const std::string& value) -> std::optional<std::string> {
           const auto parsed = wholeNumber(value);
           if (!parsed || *parsed < min || *parsed > max) return "expected " + range;
           target = static_cast<int>(*parsed);
           return std::nullopt;
         });
}

void CommandLine::unsignedInteger(std::string name, uint64_t& target, std::string valueName) {
  custom(std::move(name), std::move(valueName),
         [&target](const std::string& value) -> std::optional<std::string> {
           const auto parsed = wholeUnsigned(value);
           if (!parsed) {
             return "expected a whole number from 0 to " +
                    std::to_string(std::numeric_limits<uint64_t>::max());
           }
           target = *parsed;
           return std::nullopt;
         });
}

void CommandLine::number(std::string name, double& target, double min, double max,
                         std::string valueName) {
  std::string range = "a decimal number from " + formatNumber(min) + " to " + formatNumber(max);
  custom(std::move(name), std::move(valueName),
         [&target, min, max, range](const std::string& value) -> std::optional<std::string> {
           const auto parsed = decimalNumber(value);
           if (!parsed || *parsed < min || *parsed > max) return "expected " + range;
           target = *parsed;
           return std::nullopt;
         });
}

void CommandLine::custom(std::string name, std::string valueName, Reader read) {
  add({std::move(name), std::move(valueName), false, std::move(read)});
}

std::optional<std::string> CommandLine::parse(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      help_ = true;
      return usage_;
    }
    const size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
    const std::string_view name = arg.substr(0, equals);
    Option* option = find(name);
    if (!option) return "unknown argument " + quoted(arg);
    if (option->seen && !option->repeatable) return std::string(name) + " is given twice";
    option->seen = true;

    std::optional<std::string> value;
    if (equals != std::string_view::npos) {
      value = std::string(arg.substr(equals + 1));
    } else if (!option->valueName.empty() && i + 1 < argc) {
      value = std::string(argv[++i]);
    }
    if (option->valueName.empty()) {
      if (value) return std::string(name) + " takes no value";
      option->read({});
      continue;
    }
    const std::string form = std::string(name) + " " + option->valueName;
    if (!value || value->empty()) return std::string(name) + " needs a value: " + form;
    // A dash here is an option where the value was left out; numbers keep
    // theirs so "-1" is refused for its value, not its shape.
    const bool numeric = (*value)[0] == '-' && value->size() > 1 &&
                         (((*value)[1] >= '0' && (*value)[1] <= '9') || (*value)[1] == '.');
    if ((*value)[0] == '-' && !numeric) {
      return std::string(name) + " needs a value: " + form + " (found " + quoted(*value) + ")";
    }
    if (auto problem = option->read(*value)) {
      return "bad value for " + std::string(name) + ": " + quoted(*value) + "; " + *problem;
    }
  }
  return std::nullopt;
}

int CommandLine::fail(const std::string& message) const {
  std::fprintf(stderr, "%s: %s\n", program_.c_str(), message.c_str());
  return EXIT_USAGE;
}

std::optional<int> CommandLine::parseOrExit(int argc, const char* const* argv) {
  const auto problem = parse(argc, argv);
  if (!problem) return std::nullopt;
  if (help_) {
    std::printf("%s\n", usage_.c_str());
    return 0;
  }
  fail(*problem + "\n" + usage_);
  return EXIT_USAGE;
}

}  // namespace tarsel
