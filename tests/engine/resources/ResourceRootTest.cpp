/*
 * Checks how resource paths are turned into files: loading text, refusing unsuitable paths,
 * choosing the root folder and listing templates. The tests use a fixture folder and capture the
 * log, because the log tells two kinds of failure apart. A file that does not exist is reported
 * only to the caller, while a malformed path is also logged.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

Resources fixtures() {
  // Adjacent string literals are joined at compile time, so TARSEL_FIXTURE_DIR has to expand to a
  // quoted string.
  return Resources(ResourceRoot(TARSEL_FIXTURE_DIR "/templates"));
}

TEST(ResourceRootTest, LoadsTextByPathWithoutAddingAnExtension) {
  Resources res = fixtures();
  LogCapture log;
  EXPECT_EQ(res.loadText("text/Level1"), "3 3\n#.#\n...\n");
  // Probing for a file that is not there is normal and stays quiet.
  std::string error;
  EXPECT_EQ(res.loadText("text/Level2", &error), std::nullopt);
  EXPECT_THAT(error, HasSubstr("text/Level2"));
  EXPECT_EQ(res.loadText("text"), std::nullopt) << "a folder is not a text";
  // Covers all three calls above, including the two that failed.
  EXPECT_TRUE(log.lines().empty());
}

TEST(ResourceRootTest, RefusesPathsThatCouldLeaveTheRoot) {
  // Most of these name a real file when taken literally.
  struct Case {
    const char* path;
    const char* why;
  };
  const Case cases[] = {
      {"../templates/text/Level1", "\"..\""},
      {"text/../../templates/text/Level1", "\"..\""},
      {"..", "\"..\""},
      {"/etc/passwd", "absolute"},
      {"text\\Level1", "'\\'"},
      {"", "empty"},
      {"text//Level1", "empty segment"},
      {"./text/Level1", "\".\""},
  };
  Resources res = fixtures();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Several cases share the reason "..", so each needs its own capture; with a shared one an
    // earlier line could satisfy the check.
    LogCapture log;
    std::string error;
    EXPECT_EQ(res.loadText(c.path, &error), std::nullopt);
    EXPECT_THAT(error, HasSubstr(c.why));
    EXPECT_TRUE(log.contains(c.why));
  }
  LogCapture log;
  Scene scene;
  std::string error;
  EXPECT_EQ(res.instantiate(scene, "../templates/Lamp", nullptr, &error), nullptr);
  EXPECT_THAT(error, HasSubstr("Invalid Prefab Path <../templates/Lamp>: resource path"));
  EXPECT_EQ(scene.nodeCount(), 0u);
  // The list has no error output, so an empty result looks like an empty folder and only the log
  // gives the reason.
  EXPECT_TRUE(res.listTemplates("../templates").empty());
  EXPECT_TRUE(log.contains("listTemplates: resource path \"../templates\""));
}

TEST(ResourceRootTest, EnvironmentOverridesTheAppsRoot) {
  const char* saved = std::getenv("TARSEL_RESOURCE_DIR");
  // Copied because setenv may invalidate the pointer from getenv. Afterwards saved is only
  // compared with null.
  std::string keep = saved ? saved : "";
  setenv("TARSEL_RESOURCE_DIR", "/tmp/elsewhere", 1);
  EXPECT_EQ(ResourceRoot::fromEnvironment("/app/resources").folder(), "/tmp/elsewhere");
  // Set but empty must count as not set, or the root would become an empty path.
  setenv("TARSEL_RESOURCE_DIR", "", 1);
  EXPECT_EQ(ResourceRoot::fromEnvironment("/app/resources").folder(), "/app/resources");
  unsetenv("TARSEL_RESOURCE_DIR");
  EXPECT_EQ(ResourceRoot::fromEnvironment("/app/resources").folder(), "/app/resources");
  // If the variable was not set at the start, the unsetenv above has already restored that state.
  if (saved) setenv("TARSEL_RESOURCE_DIR", keep.c_str(), 1);
}

TEST(ResourceRootTest, ListsTheTemplatesOfOneFolderSortedByteWise) {
  Resources res = fixtures();
  // Upper case sorts before lower case, "a10" before "a2"; the .txt file, the
  // subfolder's template and a folder named like a template are not listed.
  EXPECT_THAT(res.listTemplates("indicators"),
              ElementsAre("indicators/B", "indicators/a", "indicators/a10", "indicators/a2",
                          "indicators/b"));
  // A trailing slash must not end up doubled in the listed names.
  EXPECT_EQ(res.listTemplates("indicators/"), res.listTemplates("indicators"));
  EXPECT_THAT(res.listTemplates("indicators/sub"), ElementsAre("indicators/sub/c"));
  // Here the empty path means the root itself, although loadText refuses it.
  EXPECT_THAT(res.listTemplates(""), ElementsAre("Lamp"));
  EXPECT_TRUE(res.listTemplates("no/such/folder").empty());
}

}  // namespace
}  // namespace engine
