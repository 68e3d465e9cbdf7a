// The process's one software mixer: DirectSound buffers and wave-out queues
// are its voices; an output (SDL2, or the null output) pulls mixed frames or
// just moves the cursors in real time.
//
// Everything here is guarded by mixer_mutex(); the API side calls sync()
// first so that cursors are current on the null output.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "compat/mmsystem.h"

namespace compat::audio {

constexpr uint32_t kOutRate = 44100;

struct Format {
  uint32_t rate = 22050;
  uint16_t channels = 2;
  uint16_t bits = 16;
  uint32_t block() const { return channels * bits / 8u; }
};

// True when the format is one the mixer plays (PCM, 8/16 bits, 1/2 channels).
bool format_supported(const WAVEFORMATEX* f);
Format to_format(const WAVEFORMATEX* f);

// A DirectSound secondary buffer.
struct BufferVoice {
  std::vector<uint8_t> data;
  Format fmt;
  uint64_t pos = 0;  // play position in frames, 32.32 fixed point
  uint32_t freq = 0;
  bool playing = false;
  bool looping = false;
  float gain_l = 1.0f, gain_r = 1.0f;
  LONG volume = 0, pan = 0;
  uint32_t frames() const { return static_cast<uint32_t>(data.size() / fmt.block()); }
};

// A wave-out device: a queue of headers played one after the other.
struct WaveVoice {
  Format fmt;
  std::deque<WAVEHDR*> queue;
  uint64_t pos = 0;  // in the head header, frames 32.32
};

std::mutex& mixer_mutex();
// Starts the output on first use (SDL2 unless COMPAT_HOST=headless,
// COMPAT_AUDIO=null, the virtual clock or SDL fails; then the null output).
void ensure_output();
// Null output: moves every cursor up to the platform clock.  Call with the
// mutex held.  Does nothing on a real output.
void sync_locked();
// A sound started or moved, or a wave-out buffer was queued: the null
// output works out again when the next one ends.  Call with the mutex held.
void playing_changed_locked();
void add_voice(BufferVoice* v);
void remove_voice(BufferVoice* v);
void add_voice(WaveVoice* v);
void remove_voice(WaveVoice* v);

// Mixes (or, with out == null, only advances) `frames` stereo output frames
// at kOutRate; called by the outputs with the mutex held.
void mix_locked(int16_t* out, int frames);

// The pace a real output needs for what plays now (mutex held): silent when
// nothing plays; short periods while a looping buffer shorter than
// kShortRingSeconds plays (a stream refilled half by half, as a clip's sound:
// its writer must find each half taken soon after the cursor left it);
// else long periods, which the ear does not notice as latency and which
// wake the output's thread 21 times a second.
enum class Pace { kSilent, kLong, kShort };
constexpr double kShortRingSeconds = 0.5;
constexpr int kLongPeriodFrames = 2048;   // 46 ms at kOutRate
constexpr int kShortPeriodFrames = 512;   // 12 ms
Pace pace_locked();

// A real output that could not go on (its device failed to open again):
// the null output takes over, from the clock's time now.  Mutex held.
void fall_back_to_null_locked();

// Gains from hundredths of a decibel.
void set_gains(BufferVoice& v);

// The real output (host/audio_sdl.cpp): true when it started; it then calls
// mix_locked from its own thread.  The device runs at the pace of what
// plays and closes after a second of silence; output_wanted_locked (mutex
// held) tells it that something started to play.
bool start_sdl_output();
void output_wanted_locked();
// Frames per period of the real output's device, 0 while it is closed;
// waits up to timeout_ms for it to become `frames` (tests).
int sdl_output_period();
bool wait_sdl_output_period(int frames, int timeout_ms);

}  // namespace compat::audio
