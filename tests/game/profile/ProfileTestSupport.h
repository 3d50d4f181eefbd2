/*
 * Gives profile tests a directory of their own and raw access to the files in it. The fixture
 * creates the directory, points the PlayerController singleton at it and removes it afterwards; a
 * derived fixture that overrides SetUp has to call this one first.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/profile/PlayerController.h"

namespace tarsel::testing {

// A file that can't be opened reads as an empty vector, the same as an empty file.
inline std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  // Truncating matters when a shorter content replaces a longer one, as no old tail may remain.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Each test gets an empty data directory of its own and a profile with empty
// caches pointing at it.
class ProfileDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarsel-profile-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    PlayerController::ResetForDataDirectory(dir_.string());
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::filesystem::path file(const std::string& name) const { return dir_ / name; }

  std::set<std::string> fileNames() const {
    // A set, because directory iteration comes in no particular order.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  std::filesystem::path dir_;
};

}  // namespace tarsel::testing
