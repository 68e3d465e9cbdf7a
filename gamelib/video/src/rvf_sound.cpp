// The RVF sound track: DPCM chunks decoded into the halves of a looping
// buffer in DirectSound slot 0, a 10 ms multimedia timer marking a half
// free once playback has left it.  Waiting for a free half paces a video
// that has sound.
//
// Safe on any stream: a chunk longer than the first never writes past its half (it is
// cut), and the rest of a half after a shorter chunk is cleared (silence);
// the half flags, the timer phase and the started flag are atomics shared
// with the timer thread; a null lock is never decoded into; a stereo half
// keeps whole sample pairs.
#include <atomic>
#include <cstring>

#include <compat/mmsystem.h>

#include "vorn/rvf_player.h"

namespace vorn::rvf {

namespace {

std::atomic<int> g_started{0};

bool sound_on(const Player& p) { return p.sound && vorn::sound::direct_sound_present() && g_started.load(); }

void CALLBACK timer_proc(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
  Player& p = player();
  if (!vorn::frame::app_active() || !g_started.load(std::memory_order_acquire)) return;
  DWORD play = 0, write = 0;
  GL_GetDirectSoundPosition(0, &play, &write);
  if (p.phase.load() == 0) {
    if (play > p.half_size && p.filled[1].load()) {
      p.filled[0].store(0);
      p.phase.store(1);
    }
  } else if (play < p.half_size && p.filled[0].load()) {
    p.filled[1].store(0);
    p.phase.store(0);
  }
}

}  // namespace
}  // namespace vorn::rvf

using vorn::rvf::Player;
using vorn::rvf::player;

GL_EXPORT void GL_InitRvfSound() { vorn::rvf::start_sound_timer(vorn::rvf::timer_proc); }

GL_EXPORT void GL_CloseRvfSound() { vorn::rvf::stop_sound_timer(); }

GL_EXPORT void GL_StartRvfSound() {
  Player& p = player();
  if (p.channels == 2) p.half_size &= ~3u;  // whole sample pairs
  p.filled[0].store(1);
  p.filled[1].store(1);
  p.write_half = 0;
  p.mono_predictor = 0;
  p.stereo_predictor[0] = p.stereo_predictor[1] = 0;
  p.phase.store(0);
  if (p.half_size == 0) return;
  GL_AllocDirectSound(static_cast<int32_t>(p.current_rate), static_cast<int32_t>(2 * p.half_size), p.bits,
                      p.channels, 0);
  GL_PlayDirectSound(0, 1);
  p.started = 1;
  vorn::rvf::g_started.store(1, std::memory_order_release);
}

GL_EXPORT void GL_StopRvfSound() {
  Player& p = player();
  if (!p.started) return;
  p.started = 0;
  vorn::rvf::g_started.store(0, std::memory_order_release);
  GL_StopDirectSound(0);
}

GL_EXPORT void* GL_LockBufferSound() {
  Player& p = player();
  p.locked = false;
  if (!vorn::rvf::sound_on(p)) return nullptr;
  std::atomic<int32_t>& half = p.filled[p.write_half];
  const DWORD t0 = timeGetTime();
  while (half.load() != 0) {
    GL_GetMessages();
    if (timeGetTime() - t0 > 5000 || vorn::frame::waits_over()) half.store(0);
    else if (half.load() != 0) vorn::rvf::wait_step();
  }
  void* address = GL_LockDirectSoundAdr(static_cast<int32_t>(p.half_size),
                                        static_cast<int32_t>(p.write_half * p.half_size), 0);
  p.locked = address != nullptr;
  return address;
}

GL_EXPORT int32_t GL_DcptOneBlockSound(void* address) {
  Player& p = player();
  if (!vorn::rvf::sound_on(p) || !address) return -1;
  vorn::rvf::decode_dpcm_block(p, static_cast<uint8_t*>(address), p.half_size);
  p.filled[p.write_half].store(-1);
  p.write_half ^= 1;
  return 0;
}

GL_EXPORT void GL_UnlockBufferSound() {
  Player& p = player();
  if (!vorn::rvf::sound_on(p) || !p.locked) return;
  p.locked = false;
  GL_FreeDirectSoundAdr(0);
}

GL_EXPORT void GL_AdjustFreqSoundRvf(uint32_t start_ms, uint32_t end_ms) {
  Player& p = player();
  if (!vorn::rvf::sound_on(p)) return;
  vorn::rvf::adjust_rate(p, p.half_size, start_ms, end_ms);
}
