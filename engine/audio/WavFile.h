#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

// RIFF/WAVE with 16-bit PCM, mono or stereo: the only kind the game ships.
// Unknown chunks are skipped; anything else is refused with a reason.
std::optional<AudioClip> decodeWav(std::string_view bytes, std::string& error);
// The canonical 44-byte header followed by the samples.
std::string encodeWav(const AudioClip& clip);

std::optional<AudioClip> readWavFile(const std::filesystem::path& file, std::string& error);
// Creates missing parent folders; false with the reason in `error`.
bool writeWavFile(const std::filesystem::path& file, const AudioClip& clip, std::string& error);

}  // namespace engine
