#pragma once

#include <cmath>

namespace tarsel {

// Comparisons of plain numbers.
class ExtensionMethods {
 public:
  // Closer than 0.01. Computed in double: in float, 1.01f - 1.0f falls just
  // below 0.01f, so two floats 0.01 apart compare equal; pass doubles when
  // that edge matters.
  static bool isEqual(double a, double b) { return std::abs(a - b) < 0.01; }
};

}  // namespace tarsel
