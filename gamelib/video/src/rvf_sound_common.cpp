// What the sound tracks of both builds share: the DPCM block decoders (one
// table step added to a 16-bit predictor per code byte, wrapping, no
// clamping), the 10 ms timer and the playback rate nudge.
#include <algorithm>
#include <cstring>

#include <compat/mmsystem.h>

#include "vorn/rvf_player.h"

namespace vorn::rvf {

// Sums in uint16_t so each step wraps modulo 65536 instead of overflowing a signed value:
// predictor 32767 plus a step of 1 gives -32768. One code byte makes one sample, and the last
// value goes back into the predictor so the next block carries on from it.
void dcpt_dpcm_mono(const uint8_t* codes, int16_t* out, uint32_t count, const int16_t* table, int16_t* predictor) {
  uint16_t v = static_cast<uint16_t>(*predictor);
  for (uint32_t i = 0; i < count; ++i) {
    v = static_cast<uint16_t>(v + static_cast<uint16_t>(table[codes[i]]));
    out[i] = static_cast<int16_t>(v);
  }
  *predictor = static_cast<int16_t>(v);
}

// Codes alternate left and right, each channel with its own running predictor; with an odd count
// the last code is left unread and its output slot unwritten.
void dcpt_dpcm_stereo(const uint8_t* codes, int16_t* out, uint32_t count, const int16_t* table, int16_t predictor[2]) {
  uint16_t l = static_cast<uint16_t>(predictor[0]), r = static_cast<uint16_t>(predictor[1]);
  for (uint32_t i = 0; i + 1 < count; i += 2) {
    l = static_cast<uint16_t>(l + static_cast<uint16_t>(table[codes[i]]));
    r = static_cast<uint16_t>(r + static_cast<uint16_t>(table[codes[i + 1]]));
    out[i] = static_cast<int16_t>(l);
    out[i + 1] = static_cast<int16_t>(r);
  }
  predictor[0] = static_cast<int16_t>(l);
  predictor[1] = static_cast<int16_t>(r);
}

// `room` is in bytes and each code byte makes a two-byte sample, hence the cap of room / 2; with
// room 4410 and a 1000-byte chunk, 2000 bytes are written and the other 2410 cleared.
void decode_dpcm_block(Player& p, uint8_t* out, uint32_t room) {
  // A chunk of L bytes makes 2 L bytes; never more than the room.
  const uint32_t count = std::min(p.sound_length, room / 2);
  auto* pcm = reinterpret_cast<int16_t*>(out);
  uint32_t written;
  if (p.channels == 2) {
    dcpt_dpcm_stereo(p.sound, pcm, count, p.delta, p.stereo_predictor);
    // Counts only whole pairs: a count of 5 writes 8 bytes, and the memset below clears the slot
    // of the unread fifth code.
    written = 2 * (count & ~1u);
  } else {
    dcpt_dpcm_mono(p.sound, pcm, count, p.delta, &p.mono_predictor);
    written = 2 * count;
  }
  if (written < room) std::memset(out + written, 0, room - written);
}

// Sets the 10 ms timer resolution before starting the periodic 10 ms event, which calls `tick` on
// the multimedia timer's own thread.
void start_sound_timer(void (*tick)(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR)) {
  Player& p = player();
  if (timeBeginPeriod(10) != TIMERR_NOERROR) return fail("Timer Error", "timeBeginPeriod error");
  p.timer = timeSetEvent(10, 10, tick, 0, TIME_PERIODIC);
  if (!p.timer) fail("Timer Error", "timeSetEvent Error");
}

// Kills the event before ending the period and freeing DirectSound slot 0.
void stop_sound_timer() {
  Player& p = player();
  if (p.timer) timeKillEvent(p.timer);
  p.timer = 0;
  timeEndPeriod(10);
  GL_FreeDirectSound(0);
}

// `period_ms` is how long `bytes` last at the current rate: 16 bits, 2 channels, 22050 Hz gives
// 88200 bytes/s, so 8820 bytes last 100 ms. Slower than that lowers the rate by 2000 (only while
// above half the nominal rate); under 110 ms raises it by 200 up to nominal, so at 105 ms both
// branches run.
void adjust_rate(Player& p, uint32_t bytes, uint32_t start_ms, uint32_t end_ms) {
  const uint32_t per_second = static_cast<uint32_t>(p.bits / 8 * p.channels) * p.current_rate;
  // Widened to 64 bits so bytes * 1000 cannot overflow; a zero rate gives a period of 0.
  const uint32_t period_ms = per_second ? static_cast<uint32_t>(uint64_t{bytes} * 1000u / per_second) : 0;
  const uint32_t elapsed = end_ms - start_ms;
  if (elapsed > period_ms) {
    if (p.nominal_rate / 2 < p.current_rate) p.current_rate -= 2000;
    GL_SetDirectSoundFrequency(0, p.current_rate);
  }
  if (elapsed < period_ms + 10) {
    if (p.current_rate < p.nominal_rate) p.current_rate += 200;
    GL_SetDirectSoundFrequency(0, p.current_rate);
  }
}

}  // namespace vorn::rvf
