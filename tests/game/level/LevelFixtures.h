/*
 * Reads a level file from the fixture folder unchanged, byte for byte; a file that cannot be
 * opened fails the running test and yields an empty string.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace tarsel::testing_levels {

// Text of a file under tests/fixtures/levels/.
inline std::string ReadLevelFixture(const std::string& name) {
  const std::string path = std::string(TARSEL_FIXTURE_DIR) + "/levels/" + name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "missing fixture " << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tarsel::testing_levels
