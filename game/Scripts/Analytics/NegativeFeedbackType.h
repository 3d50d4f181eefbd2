#pragma once

#include <string_view>

namespace tarsel {

// Why a verdict was negative: the success dialog's drop-down entries 0, 1, 2.
enum class NegativeFeedbackType { Easy = 0, Hard = 1, Unsolvable = 2 };

constexpr std::string_view NegativeFeedbackTypeName(NegativeFeedbackType type) {
  switch (type) {
    case NegativeFeedbackType::Hard:
      return "Hard";
    case NegativeFeedbackType::Unsolvable:
      return "Unsolvable";
    case NegativeFeedbackType::Easy:
      break;
  }
  return "Easy";
}

// A drop-down index outside 0-2 reads as the first entry.
constexpr NegativeFeedbackType NegativeFeedbackTypeFromIndex(int index) {
  return index == 1   ? NegativeFeedbackType::Hard
         : index == 2 ? NegativeFeedbackType::Unsolvable
                      : NegativeFeedbackType::Easy;
}

}  // namespace tarsel
