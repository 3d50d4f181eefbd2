#include "engine/resources/JsonText.h"

namespace engine {

int JsonText::nestingDepth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest && (deepest = depth) > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

bool JsonText::parse(std::string_view text, nlohmann::json& out, std::string* error) {
  // The parser itself copes with any depth, but the code that walks a tree
  // (templates building nodes, dumping a value) recurses.
  if (nestingDepth(text) > MAX_DEPTH) {
    if (error) *error = "nested more than " + std::to_string(MAX_DEPTH) + " levels deep";
    return false;
  }
  try {
    out = nlohmann::json::parse(text.begin(), text.end());
    return true;
  } catch (const nlohmann::json::exception& e) {
    std::string what = e.what();
    // "[json.exception.out_of_range.406] number overflow ..." reads better
    // without the tag.
    if (const size_t close = what.find("] ");
        what.starts_with("[json.exception") && close != std::string::npos) {
      what.erase(0, close + 2);
    }
    if (error) *error = std::move(what);
    return false;
  }
}

}  // namespace engine
