#pragma once

// Running the game headless for the solver's tests: levels from the content
// folder and the fixtures, the headless player as a program, and work done
// in a child process so that the profile it resets is not the test's.

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/kit/XConst.h"
#include "game/solver/HeadlessLevel.h"

namespace tarsel::solvertest {

inline std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline LevelSource fixture(const std::string& name) {
  const std::string path = std::string(TARSEL_FIXTURE_DIR) + "/levels/solver/" + name;
  return LevelSource{0, readFile(path), path};
}

inline std::string fixturePath(const std::string& name) {
  return std::string(TARSEL_FIXTURE_DIR) + "/levels/solver/" + name;
}

// Shipped level numbers, every file up to the last level there can be:
// chapters are written apart, so a chapter may be missing for a while.
inline std::vector<int> shippedLevels() {
  std::vector<int> out;
  const std::filesystem::path dir =
      std::filesystem::path(TARSEL_RESOURCE_DIR) / "_TarselContent" / "XLevels";
  for (int n = 1; n <= XConst::MAX_LEVEL_COUNT; ++n)
    if (std::filesystem::exists(dir / std::to_string(n))) out.push_back(n);
  return out;
}

inline nlohmann::json writtenSolutions() {
  return nlohmann::json::parse(readFile(TARSEL_SOURCE_DIR "/tests/game/content/solutions.json"),
                               nullptr, false);
}

inline std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;)
    out.push_back(w);
  return out;
}

inline std::string joined(const std::vector<std::string>& moves, size_t from = 0,
                          size_t to = std::string::npos) {
  std::string out;
  for (size_t i = from; i < moves.size() && i < to; ++i)
    out += (out.empty() ? "" : " ") + moves[i];
  return out;
}

// The headless player's report (parsed) and exit status; `args` name the
// level and the moves.
struct SimRun {
  int status = -1;
  nlohmann::json report;
};
inline SimRun sim(const std::string& args) {
  const std::string cmd = std::string(TARSEL_BIN_DIR) + "/tarsel-sim " + args + " 2>/dev/null";
  SimRun run;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return run;
  std::string out;
  std::array<char, 4096> buf{};
  for (size_t n; (n = fread(buf.data(), 1, buf.size(), pipe)) > 0;)
    out.append(buf.data(), n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.report = nlohmann::json::parse(out, nullptr, false);
  return run;
}

// Runs `work` in a child process and gives back what it wrote to `out`
// (empty if the child died).
inline std::string inChild(const std::function<void(FILE* out)>& work) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    FILE* out = fdopen(fds[1], "w");
    work(out);
    std::fclose(out);
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  std::array<char, 4096> buf{};
  for (ssize_t n; (n = read(fds[0], buf.data(), buf.size())) > 0;)
    text.append(buf.data(), static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return text;
}

}  // namespace tarsel::solvertest
