#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::lanes {

// Four floats or four 32-bit masks handled as one value; the compiler turns
// these into vector instructions where the target has them. For the few hot
// loops of the physics queries that test many values against one.
using F4 = float __attribute__((vector_size(16)));
using U4 = uint32_t __attribute__((vector_size(16)));

inline F4 load(const float* p) {
  F4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline U4 load(const uint32_t* p) {
  U4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline F4 splat(float f) {
  return F4{f, f, f, f};
}
inline U4 splat(uint32_t u) {
  return U4{u, u, u, u};
}
// Comparisons give lanes of all ones or all zeros.
inline U4 mask(decltype(F4{} < F4{}) m) {
  return std::bit_cast<U4>(m);
}
inline F4 select(U4 m, F4 a, F4 b) {
  return std::bit_cast<F4>((m & std::bit_cast<U4>(a)) | (~m & std::bit_cast<U4>(b)));
}
inline F4 min(F4 a, F4 b) {
  return a < b ? a : b;
}
inline F4 max(F4 a, F4 b) {
  return a > b ? a : b;
}
// Bit k set when lane k of a comparison mask is set.
inline int bits(U4 m) {
#if defined(__SSE2__)
  return _mm_movemask_ps(std::bit_cast<__m128>(m));
#else
  return static_cast<int>((m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8));
#endif
}

}  // namespace engine::lanes
