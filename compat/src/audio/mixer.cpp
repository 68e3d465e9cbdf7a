// The software mixer shared by DirectSound and wave-out, and the null
// output that moves the cursors by the platform clock when there is no
// sound device.  The null output's thread sleeps until the next sound or
// wave-out buffer is due to end (for ever when nothing plays); a change of
// what plays wakes it.
#include "audio/mixer.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "compat/detail/audio.h"
#include "kernel/settings.h"
#include "kernel/vclock.h"

namespace compat::audio {
namespace {

struct State {
  std::mutex m;
  std::vector<BufferVoice*> buffers;
  std::vector<WaveVoice*> waves;
  std::vector<float> acc;
  bool null_output = true;
  const char* name = "null";
  // Null output: frames advanced since base_ns.
  uint64_t base_ns = 0;
  uint64_t frames_done = 0;
  uint64_t last_ns = 0;
  vclock::Signal changed;  // what plays changed: the null output looks again
};

State& st() {
  static State* s = new State;  // lives to the very end: output threads may still run
  return *s;
}

std::once_flag g_started;

bool env_is(const char* name, const char* value) {
  const char* v = std::getenv(name);
  return v && std::strcmp(v, value) == 0;
}

template <int Bits, int Channels>
inline float sample(const uint8_t* d, uint32_t frame, uint32_t ch) {
  const uint32_t c = Channels == 2 ? ch : 0;
  if constexpr (Bits == 16) {
    const uint8_t* p = d + (static_cast<size_t>(frame) * Channels + c) * 2;
    return static_cast<float>(static_cast<int16_t>(p[0] | (p[1] << 8)));
  } else {
    return static_cast<float>((static_cast<int>(d[static_cast<size_t>(frame) * Channels + c]) - 128) * 256);
  }
}

// One output frame: the run's frames fi and nx interpolated at t.
template <int Bits, int Channels>
inline void mix_frame(const uint8_t* d, uint32_t fi, uint32_t nx, uint64_t pos, float gl, float gr,
                      float* acc) {
  float t = static_cast<float>(pos & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
  float l0 = sample<Bits, Channels>(d, fi, 0), l1 = sample<Bits, Channels>(d, nx, 0);
  float r0 = sample<Bits, Channels>(d, fi, 1), r1 = sample<Bits, Channels>(d, nx, 1);
  acc[0] += (l0 + (l1 - l0) * t) * gl;
  acc[1] += (r0 + (r1 - r0) * t) * gr;
}

// Mixes up to n output frames of a run at pos into acc; the frames mixed.
// Frames whose next frame lies inside the run go through a loop without
// wrap tests; the last frame of the run and the wrap are taken one by one.
template <int Bits, int Channels>
int mix_pcm(const uint8_t* d, uint32_t nframes, uint64_t& pos, uint64_t step, bool loop, float gl,
            float gr, float* acc, int n) {
  const uint64_t end = static_cast<uint64_t>(nframes) << 32;
  const uint64_t inner = static_cast<uint64_t>(nframes - 1) << 32;  // positions before the last frame
  int i = 0;
  while (i < n) {
    if (pos >= end) {
      if (!loop) break;
      pos %= end;
    }
    if (pos < inner) {
      const uint64_t frames = (inner - pos + step - 1) / step;
      const int m = frames < static_cast<uint64_t>(n - i) ? static_cast<int>(frames) : n - i;
      for (int j = 0; j < m; ++j, ++i) {
        const auto fi = static_cast<uint32_t>(pos >> 32);
        mix_frame<Bits, Channels>(d, fi, fi + 1, pos, gl, gr, acc + 2 * i);
        pos += step;
      }
      continue;
    }
    const auto fi = static_cast<uint32_t>(pos >> 32);
    mix_frame<Bits, Channels>(d, fi, loop ? 0 : fi, pos, gl, gr, acc + 2 * i);
    pos += step;
    ++i;
  }
  return i;
}

// Plays up to n output frames of one PCM run (mixing into acc, or only
// moving the cursor when acc is null).  Returns the output frames used;
// `ended` when a one-shot run reached its end.
int run_pcm(const uint8_t* d, uint32_t nframes, const Format& f, uint64_t& pos, uint64_t step,
            bool loop, float gl, float gr, float* acc, int n, bool& ended) {
  ended = false;
  if (nframes == 0 || step == 0) {
    ended = !loop;
    return loop ? n : 0;
  }
  const uint64_t end = static_cast<uint64_t>(nframes) << 32;
  if (pos >= end) pos = loop ? pos % end : end;
  if (!acc) {
    if (loop) {
      int left = n;
      while (left > 0) {
        int chunk = std::min(left, 1 << 20);
        pos = (pos + step * static_cast<uint64_t>(chunk)) % end;
        left -= chunk;
      }
      return n;
    }
    uint64_t need = (end - pos + step - 1) / step;
    if (need > static_cast<uint64_t>(n)) {
      pos += step * static_cast<uint64_t>(n);
      return n;
    }
    pos = end;
    ended = true;
    return static_cast<int>(need);
  }
  int i;
  if (f.bits == 16)
    i = f.channels == 2 ? mix_pcm<16, 2>(d, nframes, pos, step, loop, gl, gr, acc, n)
                        : mix_pcm<16, 1>(d, nframes, pos, step, loop, gl, gr, acc, n);
  else
    i = f.channels == 2 ? mix_pcm<8, 2>(d, nframes, pos, step, loop, gl, gr, acc, n)
                        : mix_pcm<8, 1>(d, nframes, pos, step, loop, gl, gr, acc, n);
  if (pos >= end) {
    if (loop) pos %= end;
    else ended = true;
  }
  return i;
}

uint64_t step_for(uint32_t freq) { return (static_cast<uint64_t>(freq) << 32) / kOutRate; }

// Output frames before a one-shot run at `pos` ends.
uint64_t frames_to_end(uint32_t nframes, uint64_t pos, uint64_t step) {
  const uint64_t end = static_cast<uint64_t>(nframes) << 32;
  if (step == 0 || pos >= end) return 0;
  return (end - pos + step - 1) / step;
}

// When the null output next ends a sound or completes a wave-out buffer
// (vclock::kNever: nothing will).
uint64_t next_end_ns_locked() {
  State& s = st();
  uint64_t frames = UINT64_MAX;
  for (const BufferVoice* v : s.buffers)
    if (v->playing && !v->looping)
      frames = std::min(frames, frames_to_end(v->frames(), v->pos, step_for(v->freq)));
  for (const WaveVoice* w : s.waves) {
    if (w->queue.empty()) continue;
    const WAVEHDR* h = w->queue.front();
    const uint32_t n = h->dwBufferLength / w->fmt.block();
    frames = std::min(frames, frames_to_end(n, w->pos, step_for(w->fmt.rate)));
  }
  if (frames == UINT64_MAX) return vclock::kNever;
  const auto total = static_cast<unsigned __int128>(s.frames_done + frames) * 1000000000u;
  return s.base_ns + static_cast<uint64_t>((total + kOutRate - 1) / kOutRate);
}

// Play positions also advance on every query (sync_locked); this thread
// ends sounds and completes wave-out buffers nobody asks about.
void null_thread(vclock::Id turn) {
  pthread_setname_np(pthread_self(), "audio-null");  // as /proc and debuggers show it
  vclock::enter(turn);
  std::unique_lock<std::mutex> lock(st().m);
  for (;;) {
    sync_locked();
    st().changed.wait_until(lock, next_end_ns_locked());
  }
}

// The sound's setting, read as the program starts.
__attribute__((constructor)) void read_audio_setting() { kernel::word_setting("COMPAT_AUDIO", "null"); }

}  // namespace

std::mutex& mixer_mutex() { return st().m; }

bool format_supported(const WAVEFORMATEX* f) {
  return f && f->wFormatTag == WAVE_FORMAT_PCM && (f->nChannels == 1 || f->nChannels == 2) &&
         (f->wBitsPerSample == 8 || f->wBitsPerSample == 16) && f->nSamplesPerSec >= 100 &&
         f->nSamplesPerSec <= 200000;
}

Format to_format(const WAVEFORMATEX* f) {
  Format r;
  r.rate = f->nSamplesPerSec;
  r.channels = f->nChannels;
  r.bits = f->wBitsPerSample;
  return r;
}

void ensure_output() {
  std::call_once(g_started, [] {
    // On the virtual clock a device would play at the machine's pace, not
    // the run's: its cursors would make two runs of one script differ.
    bool want_null =
        env_is("COMPAT_HOST", "headless") || kernel::word_setting("COMPAT_AUDIO", "null") || vclock::on();
    bool real = !want_null && start_sdl_output();
    std::lock_guard<std::mutex> lock(st().m);
    st().null_output = !real;
    st().name = real ? "sdl" : "null";
    st().base_ns = st().last_ns = clock_ns();
    st().frames_done = 0;
    if (!real) std::thread(null_thread, vclock::reserve_thread()).detach();
  });
}

void sync_locked() {
  State& s = st();
  if (!s.null_output) return;
  uint64_t now = clock_ns();
  if (now < s.last_ns) {  // the clock was switched back from manual time
    s.base_ns = s.last_ns = now;
    s.frames_done = 0;
    return;
  }
  s.last_ns = now;
  auto total = static_cast<uint64_t>(static_cast<unsigned __int128>(now - s.base_ns) * kOutRate / 1000000000u);
  if (total <= s.frames_done) return;
  uint64_t n = total - s.frames_done;
  s.frames_done = total;
  if (s.frames_done > (1ull << 40)) {  // rebase now and then to keep the sums small
    s.base_ns = now;
    s.frames_done = 0;
  }
  while (n > 0) {
    int chunk = static_cast<int>(std::min<uint64_t>(n, 1u << 30));
    mix_locked(nullptr, chunk);
    n -= static_cast<uint64_t>(chunk);
  }
}

void playing_changed_locked() {
  if (st().null_output) st().changed.notify_all();
  else output_wanted_locked();
}

Pace pace_locked() {
  bool any = false;
  for (const BufferVoice* v : st().buffers) {
    if (!v->playing) continue;
    if (v->looping && v->frames() < kShortRingSeconds * v->freq) return Pace::kShort;
    any = true;
  }
  for (const WaveVoice* w : st().waves) any = any || !w->queue.empty();
  return any ? Pace::kLong : Pace::kSilent;
}

void fall_back_to_null_locked() {
  State& s = st();
  if (s.null_output) return;
  s.null_output = true;
  s.name = "null";
  s.base_ns = s.last_ns = clock_ns();
  s.frames_done = 0;
  std::thread(null_thread, vclock::reserve_thread()).detach();
}

void add_voice(BufferVoice* v) { st().buffers.push_back(v); }
void remove_voice(BufferVoice* v) { std::erase(st().buffers, v); }
void add_voice(WaveVoice* v) { st().waves.push_back(v); }
void remove_voice(WaveVoice* v) { std::erase(st().waves, v); }

void set_gains(BufferVoice& v) {
  float g = v.volume <= -10000 ? 0.0f : static_cast<float>(std::pow(10.0, v.volume / 2000.0));
  v.gain_l = v.gain_r = g;
  if (v.pan < 0) v.gain_r *= v.pan <= -10000 ? 0.0f : static_cast<float>(std::pow(10.0, v.pan / 2000.0));
  if (v.pan > 0) v.gain_l *= v.pan >= 10000 ? 0.0f : static_cast<float>(std::pow(10.0, -v.pan / 2000.0));
}

void mix_locked(int16_t* out, int frames) {
  State& s = st();
  float* acc = nullptr;
  if (out) {
    s.acc.assign(static_cast<size_t>(frames) * 2, 0.0f);
    acc = s.acc.data();
  }
  for (BufferVoice* v : s.buffers) {
    if (!v->playing) continue;
    bool ended = false;
    run_pcm(v->data.data(), v->frames(), v->fmt, v->pos, step_for(v->freq), v->looping, v->gain_l,
            v->gain_r, acc, frames, ended);
    if (ended) {
      v->playing = false;
      v->pos = 0;
    }
  }
  for (WaveVoice* w : s.waves) {
    int done = 0;
    while (done < frames && !w->queue.empty()) {
      WAVEHDR* h = w->queue.front();
      bool ended = false;
      done += run_pcm(reinterpret_cast<const uint8_t*>(h->lpData), h->dwBufferLength / w->fmt.block(), w->fmt,
                      w->pos, step_for(w->fmt.rate), false, 1.0f, 1.0f, acc ? acc + 2 * done : nullptr,
                      frames - done, ended);
      if (!ended) break;
      DWORD flags = __atomic_load_n(&h->dwFlags, __ATOMIC_ACQUIRE);
      __atomic_store_n(&h->dwFlags, (flags | WHDR_DONE) & ~WHDR_INQUEUE, __ATOMIC_RELEASE);
      w->queue.pop_front();
      w->pos = 0;
    }
  }
  if (out) {
    for (size_t i = 0; i < s.acc.size(); ++i) {
      float x = s.acc[i];
      out[i] = static_cast<int16_t>(x > 32767.0f ? 32767 : x < -32768.0f ? -32768 : static_cast<int>(x));
    }
  }
}

}  // namespace compat::audio

namespace compat::testing {

void audio_sync() {
  audio::ensure_output();
  std::lock_guard<std::mutex> lock(audio::mixer_mutex());
  audio::sync_locked();
}

void audio_mix(int16_t* out, int frames) {
  audio::ensure_output();
  std::lock_guard<std::mutex> lock(audio::mixer_mutex());
  audio::mix_locked(out, frames);
}

const char* audio_output_name() {
  audio::ensure_output();
  std::lock_guard<std::mutex> lock(audio::mixer_mutex());
  return audio::st().name;
}

const char* audio_pace() {
  std::lock_guard<std::mutex> lock(audio::mixer_mutex());
  switch (audio::pace_locked()) {
    case audio::Pace::kSilent: return "silent";
    case audio::Pace::kLong: return "long";
    case audio::Pace::kShort: return "short";
  }
  return "?";
}

int audio_device_period(int wanted, int timeout_ms) {
  audio::ensure_output();
  if (wanted < 0) return audio::sdl_output_period();
  return audio::wait_sdl_output_period(wanted, timeout_ms) ? wanted : audio::sdl_output_period();
}

}  // namespace compat::testing
