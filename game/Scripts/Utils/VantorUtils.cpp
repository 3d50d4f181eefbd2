#include "game/Scripts/Utils/VantorUtils.h"

#include <cstdint>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tarsel {
namespace {

void writeMarked(engine::LogLevel level, std::string_view marker, std::string_view message) {
  if (!VantorUtils::isLogEnabled()) return;
  std::string text;
  text.reserve(marker.size() + 19 + message.size());
  text.append(marker).append("\n================= ").append(message);
  engine::Log::write(level, text);
}

constexpr std::string_view kWarning = "=> WARNING <=";
constexpr std::string_view kError = "=> ERROR   <=";
constexpr std::string_view kAssert = "=> ASSERT  <=";

}  // namespace

void VantorUtils::Log(std::string_view message) {
  if (isLogEnabled()) engine::Log::info(message);
}

void VantorUtils::Log(const char* message) {
  if (message) Log(std::string_view(message));
}

void VantorUtils::LogWarning(std::string_view message) {
  writeMarked(engine::LogLevel::Warning, kWarning, message);
}

void VantorUtils::LogWarning(const char* message) {
  if (message) LogWarning(std::string_view(message));
}

void VantorUtils::LogError(std::string_view message) {
  writeMarked(engine::LogLevel::Error, kError, message);
}

void VantorUtils::LogError(const char* message) {
  if (message) LogError(std::string_view(message));
}

void VantorUtils::LogAssert(std::string_view message) {
  writeMarked(engine::LogLevel::Error, kAssert, message);
}

void VantorUtils::LogAssert(const char* message) {
  if (message) LogAssert(std::string_view(message));
}

int VantorUtils::getRandomInt(int exclusiveMaxLimit) {
  return engine::Random::range(0, exclusiveMaxLimit);
}

float VantorUtils::getRandomFloat(float inclusiveMaxLimit) {
  return engine::Random::range(0.0f, inclusiveMaxLimit);
}

float VantorUtils::getRandomFloatBetween(float minVal, float maxVal) {
  return engine::Random::range(minVal, maxVal);
}

std::vector<int> VantorUtils::GetUniqueRandomArray(int min, int max, int count) {
  // 64-bit: max - min can exceed the int range.
  const int64_t span = max > min ? static_cast<int64_t>(max) - min : 0;
  if (count < 0 || count > span) {
    LogError("GetUniqueRandomArray: cannot draw " + std::to_string(count) +
             " distinct values from [" + std::to_string(min) + ", " + std::to_string(max) + ")");
    return {};
  }
  // Fisher-Yates over the offsets 0..span-1, stopped after `count` steps.
  // Only swapped slots are stored, so a wide range costs nothing extra.
  std::unordered_map<int64_t, int64_t> swapped;
  auto at = [&](int64_t i) {
    auto it = swapped.find(i);
    return it == swapped.end() ? i : it->second;
  };
  std::vector<int> out;
  out.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    // Drawn as a value of [min + i, max), which always fits in an int.
    int64_t j = static_cast<int64_t>(engine::Random::range(static_cast<int>(min + i), max)) - min;
    int64_t picked = at(j);
    swapped[j] = at(i);
    out.push_back(static_cast<int>(min + picked));
  }
  return out;
}

std::vector<int> VantorUtils::GetRandomArray(int min, int max, int count) {
  std::vector<int> out;
  if (count <= 0) return out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    out.push_back(engine::Random::range(min, max));
  return out;
}

engine::Node* VantorUtils::findChildByName(engine::Node* parent, std::string_view childName) {
  if (!parent || childName.empty()) return nullptr;
  if (parent->name() == childName) return parent;
  return parent->findDescendant(childName);
}

void VantorUtils::removeAllChildren(engine::Node* container) {
  if (!container) return;
  // Deferred destroy, then detach: the container is empty at once (a rebuild
  // can fill it in the same frame), yet nothing is deleted while the frame
  // may still be running code of those children (a button inside the board
  // can ask for the rebuild). Marking before detaching keeps a child of a
  // hidden container from being switched on as it becomes a root.
  engine::Scene& scene = container->scene();
  for (engine::Node* child : container->children()) {
    scene.destroy(child);
    child->setParent(nullptr);
  }
}

int VantorUtils::getFieldValueByName(std::string_view typeName, const FieldTable& fields,
                                     std::string_view fieldName) {
  auto it = fields.find(fieldName);
  if (it != fields.end()) return it->second;
  std::string text = "FieldNotFoundException - TypeName <";
  text.append(typeName).append("> - FieldName <").append(fieldName).append(">");
  LogAssert(text);
  return -1;
}

}  // namespace tarsel
