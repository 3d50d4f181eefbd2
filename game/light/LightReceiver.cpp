#include "game/light/LightReceiver.h"

namespace tarsel {

void LightReceiver::ReceiveLight(int) {
  OnLightReceived.invoke(*this);
}

}  // namespace tarsel
