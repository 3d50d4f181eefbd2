#pragma once

namespace tarsel::sfx {

// Topology-preserving state-variable filter: stays stable when the cutoff
// moves every sample, which the sweeps need.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  Out process(float in, double cutoffHz, double q);

 private:
  float ic1_ = 0, ic2_ = 0;
};

}  // namespace tarsel::sfx
