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
// Starts the output on first use (SDL2 unless COMPAT_HOST=headless or
// COMPAT_AUDIO=null or SDL fails; then the null output).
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

// Gains from hundredths of a decibel.
void set_gains(BufferVoice& v);

// The real output (host/audio_sdl.cpp): true when it started; it then calls
// mix_locked from its own thread.
bool start_sdl_output();

}  // namespace compat::audio
