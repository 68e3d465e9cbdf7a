// The real audio output: one SDL2 device at 44100 Hz, 16-bit stereo, whose
// callback mixes every playing voice.  A small buffer (256 frames, under
// 6 ms) keeps the play cursors moving finely.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "audio/mixer.h"

namespace compat::audio {
namespace {

void callback(void*, Uint8* stream, int len) {
  std::lock_guard<std::mutex> lock(mixer_mutex());
  mix_locked(reinterpret_cast<int16_t*>(stream), len / 4);
}

// Whether this machine has somewhere to play: a sound server, an ALSA or
// OSS device, or a driver the user named.  Without one, SDL's probing only
// fills the terminal with the sound library's complaints before failing,
// so the null output is taken at once, quietly.
bool output_likely() {
  if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
  std::error_code ec;
  if (const char* rt = std::getenv("XDG_RUNTIME_DIR")) {
    const std::filesystem::path dir(rt);
    if (std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec))
      return true;
  }
  if (std::filesystem::exists("/dev/dsp", ec)) return true;
  for (const auto& e : std::filesystem::directory_iterator("/dev/snd", ec))
    if (e.path().filename().string().rfind("pcmC", 0) == 0) return true;
  return false;
}

}  // namespace

bool start_sdl_output() {
  if (!output_likely()) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(kOutRate);
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 256;
  want.callback = callback;
  SDL_AudioSpec have{};
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(dev, 0);
  return true;  // the device stays open for the life of the process
}

}  // namespace compat::audio
