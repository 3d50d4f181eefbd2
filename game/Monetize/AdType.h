#pragma once

namespace tarsel {

// The kinds of ad placement; NATIVE has no wrapper.
enum class AdType { REWARDED = 0, NATIVE = 1, INTERSTITIAL = 2, BANNER = 3 };

}  // namespace tarsel
