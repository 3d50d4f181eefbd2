#pragma once

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

namespace engine::test_support {

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// An executable `name` in `dir` that writes each argument it receives on a
// line of `dir/<name>.args`, standing in for a desktop helper program.
inline void putRecordingProgram(const TempDir& dir, const std::string& name) {
  const std::string file =
      dir.put(name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                        (dir / name) + ".args'\n");
  ::chmod(file.c_str(), 0755);
}

}  // namespace engine::test_support
