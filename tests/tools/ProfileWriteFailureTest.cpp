#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/tools/ProgramRun.h"

namespace tarsel {
namespace {

using test_support::RunProgram;
using test_support::ScratchDir;

std::map<std::string, std::string> Files(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return files;
}

// In the child: every write to a file fails as on a full disk (EFBIG, the
// signal that would come with it ignored). Works for any user, root included.
void DiskFull() {
  signal(SIGXFSZ, SIG_IGN);
  const rlimit none{0, 0};
  setrlimit(RLIMIT_FSIZE, &none);
}

// A profile that cannot be written never changes what is played: the level
// asked for is the level played, the failure is said once, the headless
// player ends with its own status, and the stored files stay as they were.
TEST(ProfileWriteFailureTest, AFullDiskPlaysTheLevelAskedForAndSaysSoOnce) {
  ScratchDir profile;
  // The stored current level is level 2.
  ASSERT_EQ(
      RunProgram("tarsel-sim", {"--level", "2", "--seconds", "0", "--data-dir", profile.path()})
          .status,
      0);
  const auto before = Files(profile.path());
  ASSERT_TRUE(before.count("zxcvbne.nrvk"));

  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {"tarsel-sim",
       {"--level", "1", "--seconds", "1", "--data-dir", profile.path()},
       "\"levelName\": \"First Light\""},
      {"tarsel", {"--level", "1", "--data-dir", profile.path()}, "level 1 \"First Light\""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const auto run = RunProgram(c.program, c.args, DiskFull);
    EXPECT_EQ(run.status, 4) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    const std::string notice = "progress cannot be saved";
    const size_t first = run.output.find(notice);
    EXPECT_NE(first, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(notice, first + 1), std::string::npos) << "said once\n" << run.output;
    EXPECT_EQ(Files(profile.path()), before);
  }
}

}  // namespace
}  // namespace tarsel
