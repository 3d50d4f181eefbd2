#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "tests/engine/resources/TestComponents.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// One broken template and the start of its error. Paths in the messages count from zero, so
// children[1] is the second child. The first entry shows how a syntax error is placed: in {"name":
// "X",} the closing brace is character 14, where the parser wanted another member after the comma.
// For variants, base stays null unless the fault needs a file to extend, and the expected text
// names whichever of the two files is wrong.
struct Case {
  const char* bad;   // Bad.json
  const char* base;  // Base.json, when the case needs one
  const char* expected;
};

// Children nested far deeper than any template, which the node builder
// would walk by recursion.
std::string DeepChildren(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i)
    text += R"({"name": "N", "children": [)";
  text += R"({"name": "Leaf"})";
  for (int i = 0; i < depth; ++i)
    text += "]}";
  return text;
}
const std::string kDeepChildren = DeepChildren(100000);

// Each error names the file that must be fixed, where in it, the value and
// what was expected.
const Case kCases[] = {
    {R"({"name": "X", "scale": 1e400})", nullptr,
     "Bad.json: invalid JSON: number overflow parsing '1e400'"},
    {kDeepChildren.c_str(), nullptr, "Bad.json: invalid JSON: nested more than 128 levels deep"},
    {R"({"name": "X",})", nullptr, "Bad.json: invalid JSON: parse error at line 1, column 14"},
    {R"([1, 2])", nullptr, "Bad.json: expected an object, got [1,2]"},
    {R"({"position": [0, 0, 0]})", nullptr,
     "Bad.json: name: expected a non-empty string, got nothing"},
    {R"({"name": ""})", nullptr, R"(Bad.json: name: expected a non-empty string, got "")"},
    {R"({"name": "X", "position": [1, 2]})", nullptr,
     "Bad.json: position: expected an array of 3 numbers, got [1,2]"},
    {R"({"name": "X", "rotation": [0, "a", 0]})", nullptr,
     R"(Bad.json: rotation: expected an array of 3 numbers, got [0,"a",0])"},
    {R"({"name": "X", "scale": "big"})", nullptr,
     R"(Bad.json: scale: expected a number or an array of 3 numbers, got "big")"},
    {R"({"name": "X", "layer": 32})", nullptr,
     "Bad.json: layer: expected an integer in 0..31, got 32"},
    {R"({"name": "X", "layer": 2.5})", nullptr,
     "Bad.json: layer: expected an integer in 0..31, got 2.5"},
    {R"({"name": "X", "active": "yes"})", nullptr,
     R"(Bad.json: active: expected true or false, got "yes")"},
    {R"({"name": "X", "tag": 3})", nullptr, "Bad.json: tag: expected a string, got 3"},
    {R"({"name": "X", "children": {}})", nullptr,
     "Bad.json: children: expected an array of nodes, got {}"},
    {R"({"name": "X", "children": [{"name": "A"}, 7]})", nullptr,
     "Bad.json: children[1]: expected an object, got 7"},
    {R"({"name": "X", "postion": [0, 0, 0]})", nullptr,
     "Bad.json: postion: unknown member; expected one of name, extends, position"},
    {R"({"name": "X", "children": [{"name": "A"}, {"name": "B", "components": [{"size": 1}]}]})",
     nullptr, "Bad.json: children[1].components[0].type: expected a non-empty string, got nothing"},
    {R"({"name": "X", "children": [{"name": "Arm", "components": [{"type": "Laser"}]}]})", nullptr,
     R"(Bad.json: children[0].components[0].type: unknown component type "Laser" on node "X/Arm")"},
    // The reader fails on the third child, after the first two were built.
    {R"({"name": "X", "children": [
        {"name": "A", "components": [{"type": "Tint", "color": "#102030"}]},
        {"name": "B", "components": [{"type": "Probe"}]},
        {"name": "C", "components": [{"type": "Tint", "color": "big"}]}]})",
     nullptr, R"(Bad.json: children[2].components[0].color: expected a colour)"},
    {R"({"name": "X", "components": [{"type": "Tint"}]})", nullptr,
     "Bad.json: components[0].color: expected a colour"},
    {R"({"name": "X", "components": [{"type": "Tint", "color": [1, 0, 0], "colour": 1}]})", nullptr,
     "Bad.json: components[0].colour: unknown member"},
    {R"({"name": "X", "components": [{"type": "Tint", "color": [2, 0, 0]}]})", nullptr,
     R"(Bad.json: components[0].color: expected a colour ("#RRGGBB", "#RRGGBBAA" or an array of 3 or 4 numbers in 0..1), got [2,0,0])"},
    {R"({"name": "X", "children": [{"name": "Y", "components": [{"type": "Thrower"}]}]})", nullptr,
     R"(Bad.json: children[0].components[0]: the "Thrower" reader threw: boom)"},
    {R"({"extends": "Nope"})", nullptr, R"(Bad.json: extends: no template "Nope")"},
    {R"({"extends": "../Base"})", R"({"name": "Base"})",
     R"(Bad.json: extends: resource path "../Base" contains "..")"},
    {R"({"extends": 5})", nullptr, "Bad.json: extends: expected a string, got 5"},
    // Variants: the file at fault is named, base or variant.
    {R"({"extends": "Base", "children": [{"name": "K", "layer": -1}]})", R"({"name": "Base"})",
     "Bad.json: children[0].layer: expected an integer in 0..31, got -1"},
    {R"({"extends": "Base"})", R"({"name": "Base", "tag": 1})",
     "Base.json: tag: expected a string, got 1"},
    {R"({"extends": "Base", "children": [{"name": "Bulb", "components": [
        {"type": "Tint", "color": "red"}]}]})",
     R"({"name": "Base", "children": [{"name": "Bulb", "components": [
        {"type": "Tint", "color": "#ff0000"}]}]})",
     R"(Bad.json: children[0].components[0].color: expected a colour)"},
    {R"({"extends": "Base", "children": [{"name": "Ghost", "remove": true}]})",
     R"({"name": "Base"})", R"(Bad.json: children[0].remove: the base has no child named "Ghost")"},
    {R"({"extends": "Base", "components": [{"type": "Tint", "id": "x", "remove": true}]})",
     R"({"name": "Base", "components": [{"type": "Tint", "color": "#ff0000"}]})",
     R"(Bad.json: components[0].remove: the base has no component of type "Tint" with id "x")"},
    {R"({"extends": "Base", "children": [{"name": "K", "extends": "Base"}]})",
     R"({"name": "Base", "children": [{"name": "K"}]})",
     R"(Bad.json: children[0].extends: a child that overrides the base's "K")"},
    {R"({"name": "X", "children": [{"name": "K", "remove": true}]})", nullptr,
     R"(Bad.json: children[0].remove: the base has no child named "K")"},
};

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be read right away. Binary mode keeps the bytes as written, which matters for errors that give a
// column.
void write(const fs::path& file, const char* text) {
  std::ofstream(file, std::ios::binary) << text;
}

TEST(MalformedTemplateTest, EachGivesAnErrorNamingTheMemberAndBuildsNothing) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("tarsel-resources-" + std::to_string(getpid()));
  // A reader checks members on each copy, a factory once per template: both
  // must refuse the same way.
  for (bool factory : {false, true})
    for (const Case& c : kCases) {
      // Names the pass and the JSON in any failure, since the same checks run for every table
      // entry in both passes.
      SCOPED_TRACE(std::string(factory ? "factory: " : "reader: ") + c.bad);
      // Starts from an empty folder, so that a Base.json from an earlier case cannot be found by
      // one that has none.
      fs::remove_all(dir);
      fs::create_directories(dir);
      write(dir / "Bad.json", c.bad);
      if (c.base) write(dir / "Base.json", c.base);
      // The file names repeat from case to case while their contents change. A new Resources makes
      // sure that nothing kept from an earlier Bad.json is used again.
      Resources res{ResourceRoot(dir)};
      testing::registerTestComponents(res.components(), factory);
      Scene scene;
      // The only node before the call, which gives the count of 1 at the end its meaning.
      Node* holder = scene.createNode("Holder");

      LogCapture log;
      std::string error;
      EXPECT_EQ(res.instantiate("Bad", *holder, &error), nullptr);
      // The expected text begins with a file name, so joining it to the folder gives the full path
      // followed by the rest of the message. A substring match lets an entry stop early, as the
      // one for "postion" does after the first few allowed members.
      EXPECT_THAT(error, HasSubstr((dir / c.expected).string()));
      // Exactly one line: an error deep in the children must not be logged again at each level on
      // the way out. ASSERT also guards the access to lines()[0] below.
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.lines()[0].text, error);
      EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
      // Matters most where a late child fails: in the entry with children A, B and C, the first
      // two are sound and must not remain under the holder. The node count then shows that they
      // are not left elsewhere in the scene either.
      EXPECT_EQ(holder->childCount(), 0u);
      EXPECT_EQ(scene.nodeCount(), 1u);
    }
  // Removes the files of the last case; the earlier ones were cleared at the start of each round.
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
