#include "engine/platform/DataDirectory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileOps.h"
#include "engine/platform/Preferences.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using test_support::TempDir;

TEST(DataDirectoryTest, OptionBeatsEnvironmentBeatsXdgBeatsHome) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    const char* name;
    std::optional<std::string> option;
    Env env;
    std::string expected;
  };
  // All three variables are set at once, so the first two cases show which source wins and not
  // merely which one works.
  const Env all = {{"TARSEL_DATA_DIR", "/t"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}};
  const Case cases[] = {
      {"option", "/opt", all, "/opt"},
      {"variable", std::nullopt, all, "/t"},
      {"xdg", std::nullopt, {{"XDG_DATA_HOME", "/x/"}, {"HOME", "/h"}}, "/x/tarsel"},
      {"home", std::nullopt, {{"HOME", "/h"}}, "/h/.local/share/tarsel"},
      {"empty values count as unset",
       "",
       {{"TARSEL_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/h"}},
       "/h/.local/share/tarsel"},
      {"relative xdg is skipped",
       std::nullopt,
       {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}},
       "/h/.local/share/tarsel"},
      {"nothing", std::nullopt, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stands in for getenv: null means unset, while an empty string is a variable that is set but
    // blank. The pointer refers to text owned by the case.
    const auto env = [&](const char* name) -> const char* {
      const auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(DataDirectory::resolve(c.option, env), c.expected);
  }
}

TEST(DataDirectoryTest, CommandLineOptionInBothSpellings) {
  struct Case {
    std::vector<const char*> args;
    std::optional<std::string> dir;
    bool error;
  };
  // The last option wins when it is given twice, a longer option that merely starts the same does
  // not match, and "--" ends the options. A following word that begins with a dash is not taken as
  // the folder, so that case is an error.
  const Case cases[] = {
      {{"--data-dir", "/d"}, "/d", false},
      {{"-v", "--data-dir=/d", "level"}, "/d", false},
      {{"--data-dir=/a", "--data-dir", "/b"}, "/b", false},
      {{"--data-directory=/d", "-v"}, std::nullopt, false},
      {{"--", "--data-dir=/d"}, std::nullopt, false},
      {{"--data-dir"}, std::nullopt, true},
      {{"--data-dir", "--verbose"}, std::nullopt, true},
      {{"--data-dir="}, std::nullopt, true},
  };
  for (const Case& c : cases) {
    // The first argument is the program's name, as in main(), and the options come after it.
    std::vector<const char*> argv = {"tarsel"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(argv.size() > 1 ? argv[1] : "");
    const DataDirectory::Argument arg =
        DataDirectory::fromArguments(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(arg.dir, c.dir);
    EXPECT_EQ(!arg.error.empty(), c.error) << arg.error;
  }
}

// Sets a variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // Copies the old value, because the pointer from getenv may no longer be valid after setenv.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  // Also drops the remembered folder, so that later tests do not keep a path chosen from this
  // variable.
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
    DataDirectory::reset();
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDirectoryTest, FirstUseCreatesTheFolderAndKeepsTheChoiceUntilReset) {
  TempDir dir;
  // Two levels that do not exist yet, so creation has to make the parent as well.
  const std::string fromEnv = dir / "env/nested";
  ScopedEnv env("TARSEL_DATA_DIR", fromEnv);
  DataDirectory::reset();

  EXPECT_EQ(DataDirectory::path(), fromEnv);
  EXPECT_TRUE(DataDirectory::ready()) << DataDirectory::error();
  EXPECT_TRUE(FileOps::isDirectory(fromEnv));
  EXPECT_EQ(Preferences::defaultPath(), fromEnv + "/preferences.ini");

  ::setenv("TARSEL_DATA_DIR", (dir / "later").c_str(), 1);
  EXPECT_EQ(DataDirectory::path(), fromEnv) << "looked up once, then kept";

  // An explicit folder replaces the remembered one at once, without a reset.
  DataDirectory::setExplicit(dir / "explicit");
  EXPECT_EQ(DataDirectory::path(), dir / "explicit");
  EXPECT_TRUE(FileOps::isDirectory(dir / "explicit"));

  // Reset forgets the explicit folder too, so the lookup now finds the variable's newer value.
  DataDirectory::reset();
  EXPECT_EQ(DataDirectory::path(), dir / "later");
}

TEST(DataDirectoryTest, AFolderThatCannotBeCreatedIsReportedOnce) {
  TempDir dir;
  // A plain file takes the place of the parent folder, so creating anything beneath it must fail.
  dir.put("file", "in the way");
  const std::string wanted = dir / "file/data";
  ScopedEnv env("TARSEL_DATA_DIR", wanted);
  DataDirectory::reset();
  LogCapture log;

  EXPECT_FALSE(DataDirectory::ready());
  EXPECT_NE(DataDirectory::error().find(wanted), std::string::npos) << DataDirectory::error();
  EXPECT_EQ(DataDirectory::path(), wanted);
  // With no usable folder, preferences get an empty path, although path() still names the wanted
  // one.
  EXPECT_EQ(Preferences::defaultPath(), "");
  // Several calls above needed the folder, yet the failure is logged a single time.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_TRUE(log.contains(wanted));
}

}  // namespace
}  // namespace engine
