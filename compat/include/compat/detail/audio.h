// Hooks of the audio layer for tests and benchmarks (DirectSound, wave-out
// and the multimedia timers share one mixer and one clock).
#pragma once

#include <cstdint>
#include <vector>

namespace compat::testing {

// Brings the null output's cursors and wave-out queues up to the clock now
// (they also catch up by themselves every few milliseconds).
void audio_sync();
// Advances the manual clock by `ns` in steps of at most 1 ms; after each
// step every multimedia timer that is due has run its callback (on its own
// thread) before the next step.  Use with use_manual_clock(true).
void advance_clock_with_timers_ns(uint64_t ns);
// The periods in ms of the multimedia timers alive (made and not killed).
std::vector<uint32_t> multimedia_timer_periods_ms();
// Mixes `frames` stereo frames at 44100 Hz of every playing voice into
// `out` (2 x frames samples), advancing the cursors as the output would.
void audio_mix(int16_t* out, int frames);
// "null" or "sdl": the output in use (starting it if needed).
const char* audio_output_name();
// The pace a real output takes for what plays now, whatever output is in
// use: "silent", "long" (periods of 2048 frames) or "short" (512 frames,
// while a looping buffer under half a second plays).
const char* audio_pace();
// The frames per period of the real output's device, 0 while it is closed
// (and with the null output); with wanted >= 0, first waits up to
// timeout_ms for the device to take that period.
int audio_device_period(int wanted = -1, int timeout_ms = 0);

}  // namespace compat::testing
