#pragma once

#include <string_view>

namespace tarsel {

// The player's verdict on a won level, sent by name.
enum class FeedbackType { Undefined = 0, Positive = 1, Neutral = 2, Negative = 3 };

constexpr std::string_view FeedbackTypeName(FeedbackType type) {
  switch (type) {
    case FeedbackType::Positive:
      return "Positive";
    case FeedbackType::Neutral:
      return "Neutral";
    case FeedbackType::Negative:
      return "Negative";
    case FeedbackType::Undefined:
      break;
  }
  return "Undefined";
}

}  // namespace tarsel
