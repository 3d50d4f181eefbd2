#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/kit/VantorConst.h"

namespace engine {
class Node;
}

namespace tarsel {

// Stateless helpers of the kit: the switchable log, random numbers from the
// engine's shared generator, and searches of the scene graph by name.
class VantorUtils {
 public:
  // Start-up value: on in a developer session (see VantorConst).
  static inline bool shouldLog = VantorConst::isRunningInEditor();

  static constexpr std::string_view FORMAT_NUMBER = "N0";
  static constexpr std::string_view FORMAT_CURRENCY = "C2";
  static constexpr std::string_view FORMAT_PERCENTAGE = "P0";

  // The kit log speaks only when both switches are on, so a player's build
  // stays silent.
  static bool isLogEnabled() { return VantorConst::IsDevelopmentEnabled && shouldLog; }
  // Each writes one engine log line at the matching level; the warning, error
  // and assertion texts get a marker line first. A null C string is ignored.
  static void Log(std::string_view message);
  static void Log(const char* message);
  static void LogWarning(std::string_view message);
  static void LogWarning(const char* message);
  static void LogError(std::string_view message);
  static void LogError(const char* message);
  static void LogAssert(std::string_view message);
  static void LogAssert(const char* message);

  // Uniform in [0, exclusiveMaxLimit); 0 when the limit is not positive.
  static int getRandomInt(int exclusiveMaxLimit);
  // Uniform in [0, inclusiveMaxLimit], both ends reachable.
  static float getRandomFloat(float inclusiveMaxLimit);
  // Uniform in [minVal, maxVal], both ends reachable.
  static float getRandomFloatBetween(float minVal, float maxVal);
  // `count` distinct integers of [min, max) in the order they were drawn.
  // Asking for more than max - min (or a negative count) logs an error and
  // gives an empty list.
  static std::vector<int> GetUniqueRandomArray(int min, int max, int count);
  // `count` integers, each uniform in [min, max), repeats allowed (min when
  // the range is empty); empty for a count below one.
  static std::vector<int> GetRandomArray(int min, int max, int count);

  // The parent itself or its first descendant (depth first, child order,
  // inactive included) named exactly `childName`; nullptr, silently, when
  // there is none or the parent is missing.
  static engine::Node* findChildByName(engine::Node* parent, std::string_view childName);
  // Detaches and destroys every child; nothing when the container is missing.
  static void removeAllChildren(engine::Node* container);

  // Name-to-constant table standing in for reading a class's named integer
  // constants (for instance widget names to touch ids).
  using FieldTable = std::map<std::string, int, std::less<>>;
  // The value named `fieldName` in `fields`, or -1 with an assertion line
  // naming `typeName` and the field.
  static int getFieldValueByName(std::string_view typeName, const FieldTable& fields,
                                 std::string_view fieldName);
};

}  // namespace tarsel
