#pragma once

#include "engine/platform/PlatformEnvironment.h"

namespace engine {

// Whether the device has a network, as the game asks it before opening the
// market or sending the init request. The stand-in does not probe anything:
// it reports what it was told. Setting: TARSEL_OFFLINE=1 starts it offline.
class Reachability {
 public:
  enum class Status { NotReachable, ViaCarrierData, ViaLocalArea };

  explicit Reachability(Status status = Status::ViaLocalArea) : status_(status) {}
  static Reachability fromEnvironment(const PlatformEnvironment& env = systemEnvironment());

  Status status() const { return status_; }
  bool reachable() const { return status_ != Status::NotReachable; }
  void setStatus(Status status) { status_ = status; }

 private:
  Status status_;
};

}  // namespace engine
