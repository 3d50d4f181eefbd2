// tarsel-roadmap: writes the menu's road map template from the builder.
//
//   tarsel-roadmap [--levels N] [--out PATH]
//
// Without --out it prints the template; the shipped one lives at
// resources/_TarselContent/XPrefabs/Menu/RoadMap.json.
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>

#include "game/Scripts/Menu/RoadMapBuilderScript.h"
#include "game/kit/XConst.h"
#include "tools/common/CommandLine.h"

namespace {

// Number lists (positions, colours) on one line each, so the file reads and
// diffs by node.
std::string inlineNumberLists(const std::string& text) {
  static const std::regex list(R"(\[\s*(-?[0-9.e+-]+(?:,\s*-?[0-9.e+-]+)*)\s*\])");
  std::string out;
  auto begin = std::sregex_iterator(text.begin(), text.end(), list);
  size_t last = 0;
  for (auto it = begin; it != std::sregex_iterator(); ++it) {
    out.append(text, last, static_cast<size_t>(it->position()) - last);
    std::string inner = (*it)[1].str();
    std::string compact;
    for (char c : inner)
      if (c != ' ' && c != '\n') compact += c == ',' ? std::string(", ") : std::string(1, c);
    out += "[" + compact + "]";
    last = static_cast<size_t>(it->position() + it->length());
  }
  out.append(text, last);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int levels = tarsel::XConst::MAX_LEVEL_COUNT;
  std::string out;
  tarsel::CommandLine cli("tarsel-roadmap", "usage: tarsel-roadmap [--levels N] [--out PATH]");
  cli.integer("--levels", levels, 1, 999, "N");
  cli.text("--out", out, "PATH");
  if (auto exit = cli.parseOrExit(argc, argv)) return *exit;
  const std::string text =
      inlineNumberLists(tarsel::RoadMapBuilderScript::Layout(levels).dump(1)) + "\n";
  if (out.empty()) {
    std::fputs(text.c_str(), stdout);
    return 0;
  }
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file << text;
  if (!file) {
    std::fprintf(stderr, "tarsel-roadmap: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
