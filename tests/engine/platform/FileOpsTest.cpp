#include "engine/platform/FileOps.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "tests/support/TempDir.h"

namespace engine {
namespace {

using test_support::TempDir;
namespace fs = std::filesystem;

// Every entry under `root` with the bytes of its files, to prove a failed
// write touched nothing and left no temporary file.
std::map<std::string, std::string> snapshot(const std::string& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    // A folder has no bytes to read, so a marker takes their place and a new empty folder still
    // shows up as a difference.
    entries[name] = entry.is_directory() ? "<dir>" : FileOps::readFile(entry.path()).bytes;
  }
  return entries;
}

TEST(FileOpsTest, AtomicWriteReplacesTheContentKeepsPermissionsAndLeavesNoTemporaryFile) {
  TempDir dir;
  const std::string target = dir / "save.bin";
  ASSERT_TRUE(FileOps::writeFileAtomic(target, "old contents").ok());
  // 0600 is narrower than the 0644 a plain create gives under the common umask 022, so a
  // replacement made with that default mode would fail the last check.
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);

  std::string bytes(100000, 'x');
  // The NUL and the 0xff byte catch code that stops at a terminator or handles the content as
  // text.
  bytes[10] = '\0';
  bytes[20] = '\xff';
  const FileStatus status = FileOps::writeFileAtomic(target, bytes);
  ASSERT_TRUE(status.ok()) << status.error;

  const FileRead read = FileOps::readFile(target);
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.bytes, bytes);
  EXPECT_EQ(FileOps::listDirectory(dir.path()).names, std::vector<std::string>{"save.bin"});
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // st_mode also holds the file type, so the mask keeps just the nine permission bits.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(FileOpsTest, FailedWriteReportsThePathAndReasonAndChangesNothing) {
  // Permission bits do not stop root, so every failure here comes from the
  // shape of the tree or from a file size limit.
  struct Case {
    const char* name;
    const char* target;
    int err;
    bool limitFileSize;
  };
  const Case cases[] = {
      {"parent is a regular file", "blocker/save.bin", ENOTDIR, false},
      {"parent is missing", "missing/save.bin", ENOENT, false},
      {"target is a directory", "taken", EISDIR, false},
      {"write fails part-way", "save.bin", EFBIG, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.put("blocker", "not a folder");
    dir.put("save.bin", "old contents");
    fs::create_directory(dir / "taken");
    dir.put("taken/inside", "kept");
    const auto before = snapshot(dir.path());

    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Going over RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored, the write call returns EFBIG and the test can go on.
    auto* previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    if (c.limitFileSize) {
      rlimit small = saved;
      // Lowering the soft limit alone leaves the hard limit as it was, so the saved value can be
      // restored without privileges. Of the 4096 bytes at most 64 fit before the write fails.
      small.rlim_cur = 64;
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    const std::string target = dir / c.target;
    const FileStatus status = FileOps::writeFileAtomic(target, std::string(4096, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error.find(target), std::string::npos) << status.error;
    EXPECT_NE(status.error.find(std::strerror(c.err)), std::string::npos) << status.error;
    EXPECT_EQ(snapshot(dir.path()), before);
  }
}

TEST(FileOpsTest, ReadingTellsAMissingFileFromAnUnreadableOne) {
  TempDir dir;
  const FileRead missing = FileOps::readFile(dir / "absent");
  EXPECT_TRUE(missing.missing);
  EXPECT_NE(missing.error.find(dir / "absent"), std::string::npos);

  // A folder exists but cannot be read as a file, so the read fails without the missing flag.
  const FileRead folder = FileOps::readFile(dir.path());
  EXPECT_FALSE(folder.ok());
  EXPECT_FALSE(folder.missing);
  EXPECT_FALSE(FileOps::readFile(dir / "absent/deeper").ok());
}

// Only regular files are read, and only up to the limit: a named pipe with no
// writer, a device that never ends or an oversized file is an error at once.
TEST(FileOpsTest, ReadingRefusesWhatIsNotARegularFileOrTooLarge) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0) << std::strerror(errno);
  dir.put("big", std::string(1001, 'x'));
  dir.put("fits", std::string(1000, 'x'));
  struct Case {
    std::string path;
    std::string says;
  };
  const Case cases[] = {
      {dir / "pipe", "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {dir.path(), "it is a folder"},
      {dir / "big", "larger than 1000 bytes"},
  };
  // Before, the pipe waited for a writer for ever; the alarm ends the test.
  ::alarm(20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const FileRead read = FileOps::readFile(c.path, 1000);
    EXPECT_FALSE(read.ok());
    EXPECT_FALSE(read.missing);
    EXPECT_TRUE(read.bytes.empty());
    EXPECT_EQ(read.error, "cannot read " + c.path + ": " + c.says);
  }
  ::alarm(0);
  EXPECT_EQ(FileOps::readFile(dir / "fits", 1000).bytes.size(), 1000u);
}

TEST(FileOpsTest, DirectoriesListSortedAndRemovalToleratesMissingFiles) {
  TempDir dir;
  const std::string nested = dir / "b/deep/er";
  ASSERT_TRUE(FileOps::makeDirectories(nested).ok());
  EXPECT_TRUE(FileOps::makeDirectories(nested).ok()) << "an existing folder is fine";
  EXPECT_TRUE(FileOps::isDirectory(nested));
  // Creation order is b, c, a, which differs from the sorted order expected below.
  dir.put("c", "");
  dir.put("a", "");

  EXPECT_EQ(FileOps::listDirectory(dir.path()).names, (std::vector<std::string>{"a", "b", "c"}));
  const DirectoryListing absent = FileOps::listDirectory(dir / "nope");
  EXPECT_FALSE(absent.ok());
  EXPECT_NE(absent.error.find(dir / "nope"), std::string::npos);

  const FileStatus underFile = FileOps::makeDirectories(dir / "a/sub");
  EXPECT_FALSE(underFile.ok());
  EXPECT_NE(underFile.error.find(dir / "a/sub"), std::string::npos);
  EXPECT_FALSE(FileOps::makeDirectories(dir / "c").ok()) << "a file is not a folder";

  EXPECT_TRUE(FileOps::removeFile(dir / "a").ok());
  EXPECT_FALSE(FileOps::exists(dir / "a"));
  EXPECT_TRUE(FileOps::removeFile(dir / "a").ok()) << "already gone";
  EXPECT_FALSE(FileOps::removeFile(dir / "b").ok()) << "a folder is not removed as a file";
  EXPECT_TRUE(FileOps::exists(dir / "b"));
}

}  // namespace
}  // namespace engine
