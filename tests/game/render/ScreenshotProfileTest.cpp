// `tarsel --screenshot` is a scripted run: it plays on a profile of its own
// unless --data-dir names one, so the player's real profile keeps its lives
// and its level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

int RunTarsel(const fs::path& realProfile, const std::string& args) {
  const std::string command = "TARSEL_DATA_DIR='" + realProfile.string() + "' '" +
                              std::string(TARSEL_BIN_DIR) + "/tarsel' " + args + " >/dev/null";
  return std::system(command.c_str());
}

bool HasFiles(const fs::path& dir) {
  std::error_code ec;
  return fs::exists(dir, ec) && !fs::is_empty(dir, ec);
}

TEST(ScreenshotProfileTest, AScreenshotLeavesTheRealProfileAloneUnlessItsFolderIsNamed) {
  // Of this run alone: test runs of other trees share the machine's /tmp.
  const fs::path dir =
      fs::temp_directory_path() / ("tarsel-screenshot-profile-test-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path real = dir / "real", named = dir / "named", shot = dir / "shot.png";

  ASSERT_EQ(RunTarsel(real, "--level 2 --screenshot '" + shot.string() + "' --after 0.5"), 0);
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_FALSE(HasFiles(real)) << "the screenshot wrote into the player's profile";

  ASSERT_EQ(RunTarsel(real, "--level 2 --data-dir '" + named.string() + "' --screenshot '" +
                                shot.string() + "' --after 0.5"),
            0);
  EXPECT_TRUE(HasFiles(named)) << "a named profile folder is the one played on";
  EXPECT_FALSE(HasFiles(real));
  fs::remove_all(dir);
}

}  // namespace
