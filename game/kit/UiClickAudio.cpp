/*
 * Puts the press and release clips on the widget as two players, under the keys that PlayDown and
 * PlayUp ask for later.
 */
#include "game/kit/UiClickAudio.h"

#include <string_view>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "game/kit/VantorConst.h"

namespace tarsel {

UiClickAudio::UiClickAudio(engine::Node* widget) {
  const std::pair<int32_t, std::string_view> clips[] = {{KEY_DOWN, VantorConst::AUDIO_UI_BTN_DOWN},
                                                        {KEY_UP, VantorConst::AUDIO_UI_BTN_UP}};
  for (const auto& [key, clip] : clips) {
    // A clip that yields no player is skipped, and the other is still set up.
    if (engine::AudioSource* player = audioHelper.addAudio(widget, key, clip, 500, false, false)) {
      player->setSpatial(false);
    }
  }
}

}  // namespace tarsel
