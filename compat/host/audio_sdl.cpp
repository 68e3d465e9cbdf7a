// The real audio output: one SDL2 device at 44100 Hz, 16-bit stereo, whose
// callback mixes every playing voice, run at the pace of what plays
// (mixer.h): periods of 2048 frames (46 ms: no latency a player hears, 21
// wake-ups a second), 512 frames while a short looping ring streams (a
// clip's sound, refilled half by half), and no device at all after a second
// of silence.  SDL2 keeps the thread of a paused device waking at its period,
// so a silent output closes its device instead.
//
// A keeper thread opens, closes and reopens the device, so that neither the
// callback (which cannot close its own device) nor a caller that starts a
// sound waits for it.  It is woken only when the pace must change: by the
// callback, when what plays needs another pace or after a second of
// silence, and by output_wanted_locked when a sound starts on a closed
// device.  A device that cannot be opened again hands over to the null
// output, so that code waiting on a play cursor still sees it move.  At
// exit the keeper ends and is joined, and the device is closed, before
// the statics go.
//
// The sound library's own complaints (ALSA prints a dozen lines when no
// card answers) are kept off the terminal: one line says that the program
// runs without sound, and why.
#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>

#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "audio/mixer.h"

namespace compat::audio {
namespace {

// Periods of silence before the device closes: a second.
constexpr int kSilentPeriodsBeforeClose = kOutRate / kLongPeriodFrames + 1;

int frames_of(Pace p) {
  return p == Pace::kShort ? kShortPeriodFrames : p == Pace::kLong ? kLongPeriodFrames : 0;
}

// Guarded by the mixer's mutex.
struct Device {
  SDL_AudioDeviceID id = 0;  // keeper only
  Pace pace = Pace::kSilent;  // of the open device; kSilent: closed
  int silent_periods = 0;
  bool failed = false;  // handed over to the null output
};
Device g_device;

// The keeper's wake-up and the tests' wait for a pace.  Taken after the
// mixer's mutex, never the other way round.  Never freed: a sound stopped
// by a static destructor, after the keeper's end, still finds them.
struct Keeper {
  std::mutex mutex;
  std::condition_variable cv;
  bool asked = false;
  bool quit = false;  // at exit
  std::condition_variable changed;  // the device took another pace
  std::thread thread;
};
Keeper& keeper_state() {
  static auto* k = new Keeper;
  return *k;
}

void ask_keeper() {
  Keeper& k = keeper_state();
  {
    std::lock_guard<std::mutex> l(k.mutex);
    k.asked = true;
  }
  k.cv.notify_one();
}

// The pace the device should have (mixer mutex held), `playing` being the
// pace of what plays: a silent device stays open for a second.
Pace target_locked(Pace playing) {
  if (playing != Pace::kSilent) return playing;
  if (g_device.pace != Pace::kSilent && g_device.silent_periods < kSilentPeriodsBeforeClose) return g_device.pace;
  return Pace::kSilent;
}
Pace target_locked() { return target_locked(pace_locked()); }

void callback(void*, Uint8* stream, int len) {
  std::lock_guard<std::mutex> lock(mixer_mutex());
  const Pace playing = pace_locked();
  if (playing == Pace::kSilent) {
    // Nothing to mix: silence at once.
    std::memset(stream, 0, static_cast<size_t>(len));
    ++g_device.silent_periods;
  } else {
    g_device.silent_periods = 0;
    mix_locked(reinterpret_cast<int16_t*>(stream), len / 4);
  }
  if (target_locked(playing) != g_device.pace) ask_keeper();
}

SDL_AudioDeviceID open_device(Pace pace) {
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(kOutRate);
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(frames_of(pace));
  want.callback = callback;
  SDL_AudioSpec have{};
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev != 0) SDL_PauseAudioDevice(dev, 0);
  return dev;
}

// Says once why the program plays no sound.
void say_no_sound(const std::string& why) {
  std::fprintf(stderr, "%s: %s: it runs without sound\n", program_invocation_short_name, why.c_str());
}

// The last complaint of ALSA, for that line.
std::mutex& alsa_mutex() {
  static auto* m = new std::mutex;
  return *m;
}
char g_alsa_last[256];

void quiet_alsa(const char*, int, const char*, int, const char* format, ...) {
  std::lock_guard<std::mutex> l(alsa_mutex());
  va_list args;
  va_start(args, format);
  std::vsnprintf(g_alsa_last, sizeof g_alsa_last, format, args);
  va_end(args);
}

// SDL loads ALSA's library by this name: the same library takes the quiet
// handler first.
void quiet_sound_library() {
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(quiet_alsa);
}

// SDL's reason (it names its driver), and ALSA's last complaint when it
// has one.
std::string sound_error() {
  std::string why = SDL_GetError();
  std::lock_guard<std::mutex> l(alsa_mutex());
  if (g_alsa_last[0]) why += std::string("; ") + g_alsa_last;
  return why;
}

void keeper() {
  pthread_setname_np(pthread_self(), "audio-keeper");  // as /proc and debuggers show it
  Keeper& k = keeper_state();
  for (;;) {
    {
      std::unique_lock<std::mutex> l(k.mutex);
      k.cv.wait(l, [&] { return k.asked || k.quit; });
      if (k.quit) return;
      k.asked = false;
    }
    Pace want, have;
    {
      std::lock_guard<std::mutex> lock(mixer_mutex());
      if (g_device.failed) continue;
      want = target_locked();
      have = g_device.pace;
    }
    if (want == have) continue;
    if (g_device.id != 0) {
      SDL_CloseAudioDevice(g_device.id);  // joins the device's thread: never with the mixer's mutex
      g_device.id = 0;
    }
    if (want != Pace::kSilent) g_device.id = open_device(want);
    {
      std::lock_guard<std::mutex> lock(mixer_mutex());
      g_device.pace = g_device.id != 0 ? want : Pace::kSilent;
      g_device.silent_periods = 0;
      if (want != Pace::kSilent && g_device.id == 0) {
        g_device.failed = true;
        say_no_sound("the sound device could not be opened again (" + sound_error() + ")");
        fall_back_to_null_locked();
      }
      // What plays may have changed meanwhile: look again.
      if (!g_device.failed && target_locked() != g_device.pace) {
        std::lock_guard<std::mutex> l(k.mutex);
        k.asked = true;
      }
    }
    k.changed.notify_all();
  }
}

// At exit: the keeper ends, then the device (and its thread) goes; the
// statics the callback reads are still there.
void end_output() {
  Keeper& k = keeper_state();
  {
    std::lock_guard<std::mutex> l(k.mutex);
    k.quit = true;
  }
  k.cv.notify_one();
  if (k.thread.joinable()) k.thread.join();
  {
    std::lock_guard<std::mutex> lock(mixer_mutex());
    g_device.failed = true;  // nothing asks for a device any more
  }
  if (g_device.id != 0) SDL_CloseAudioDevice(g_device.id);
  g_device.id = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
  if (!output_likely()) {
    say_no_sound("no sound device was found");
    return false;
  }
  quiet_sound_library();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the layer's own (compat/stop.h)
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    say_no_sound("no sound device could be opened (" + sound_error() + ")");
    return false;
  }
  // A device that opens now is one to play on; it closes after a second
  // if nothing plays by then.
  g_device.id = open_device(Pace::kLong);
  if (g_device.id == 0) {
    say_no_sound("no sound device could be opened (" + sound_error() + ")");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  g_device.pace = Pace::kLong;
  keeper_state().thread = std::thread(keeper);
  std::atexit(end_output);
  return true;
}

void output_wanted_locked() {
  if (!g_device.failed && target_locked() != g_device.pace) ask_keeper();
}

int sdl_output_period() {
  std::lock_guard<std::mutex> lock(mixer_mutex());
  return frames_of(g_device.pace);
}

bool wait_sdl_output_period(int frames, int timeout_ms) {
  std::unique_lock<std::mutex> lock(mixer_mutex());
  return keeper_state().changed.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                               [&] { return frames_of(g_device.pace) == frames; });
}

}  // namespace compat::audio
