// The real audio output: one SDL2 device at 44100 Hz, 16-bit stereo, whose
// callback mixes every playing voice.  A small buffer (256 frames, under
// 6 ms) keeps the play cursors moving finely.
#include <SDL.h>

#include "audio/mixer.h"

namespace compat::audio {
namespace {

void callback(void*, Uint8* stream, int len) {
  std::lock_guard<std::mutex> lock(mixer_mutex());
  mix_locked(reinterpret_cast<int16_t*>(stream), len / 4);
}

}  // namespace

bool start_sdl_output() {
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
