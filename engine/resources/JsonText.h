#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Reading JSON that comes from outside the program: content files, saved
// values, a server's answer. Never throws: text that is not JSON, a number
// too large for a double (1e400, a 5000-digit integer), broken UTF-8 or
// nesting deeper than MAX_DEPTH all come back as a reason, so every reader
// can turn them into its own "bad input" answer.
class JsonText {
 public:
  // Arrays and objects inside one another; the deepest shipped file has 16.
  static constexpr int MAX_DEPTH = 128;

  // Parses the whole of `text` into `out`. False with the reason in `error`
  // ("parse error at line 1, column 6: ...", without the library's tag).
  static bool parse(std::string_view text, nlohmann::json& out, std::string* error);

  // How deeply arrays and objects nest in `text`, strings skipped; stops
  // counting once past `limit`. Cheap enough to run before parsing.
  static int nestingDepth(std::string_view text, int limit = MAX_DEPTH);
};

}  // namespace engine
