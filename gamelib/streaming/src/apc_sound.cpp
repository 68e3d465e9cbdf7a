// The installer build's video sound track: a looping buffer of 64 sound
// blocks in DirectSound slot 0.  Each frame's chunk fills one block: DPCM
// ("SD"), or APC ("AA" starts a stream that fills 32 blocks, each "BB"
// continues it for one block).  A 10 ms multimedia timer counts the blocks
// the play cursor has passed; the player keeps at most 32 blocks ahead.
//
// Safe on any stream: a chunk never writes past what was locked (a long "BB" chunk or
// a second "AA" chunk is cut to it); the played count follows the cursor
// across any number of blocks; the counters shared with the timer thread
// are atomics; a first block without sound plays the video silent.
#include <algorithm>
#include <cstring>

#include <compat/mmsystem.h>

#include "vorn/adpcm.h"
#include "streaming_internal.h"

namespace vorn::stream {
namespace {

struct Sound {
  uint32_t block = 0;     // S, bytes of PCM
  uint32_t duration = 0;  // tenths of a millisecond
  int write_slot = 0;
  std::atomic<uint32_t> written{0};
  std::atomic<int> last_play{0};
  std::atomic<uint32_t> played{0};
  std::atomic<int> started{0};
  uint32_t locked = 0;  // bytes the last lock gave
  AdpcmStream apc{};
};

Sound& sound() {
  static Sound s;
  return s;
}

bool stream_on() { return sound().started.load() && vorn::sound::direct_sound_present(); }

void CALLBACK timer_proc(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
  Sound& s = sound();
  if (!vorn::frame::app_active() || !s.started.load() || s.block == 0) return;
  DWORD play = 0, write = 0;
  GL_GetDirectSoundPosition(0, &play, &write);
  const int slot = static_cast<int>(((play & ~0x3FFu) / s.block) % kSoundBlocks);
  const int last = s.last_play.load();
  if (slot != last) {
    s.played.fetch_add(static_cast<uint32_t>((slot - last + kSoundBlocks) % kSoundBlocks));
    s.last_play.store(slot);
  }
}

void apc_error(int32_t code) {
  char text[256];
  Adpcm_GetErrorString(code, text);
  vorn::rvf::fail("Error", text);
}


// Decodes up to `frames` sample frames of the APC stream at `out`, within
// the locked bytes; the rest of the locked block is silence.
void decode_apc(uint8_t* out, uint32_t frames, int channels, uint32_t room) {
  Sound& s = sound();
  const uint32_t frame_bytes = 2u * static_cast<uint32_t>(channels);
  frames = std::min(frames, room / frame_bytes);
  auto* pcm = reinterpret_cast<int16_t*>(out);
  uint32_t shortfall = 0;
  if (const int32_t e = Adpcm_DecodeStream(&pcm, &s.apc, frames, &shortfall)) return apc_error(e);
  const uint32_t done = static_cast<uint32_t>(reinterpret_cast<uint8_t*>(pcm) - out);
  if (done < room) std::memset(out + done, 0, room - done);
}

}  // namespace

bool set_up_sound(bool gdi) {
  vorn::rvf::Player& p = vorn::rvf::player();
  Sound& s = sound();
  s.block = 0;
  s.duration = 0;
  if (!p.sound) return false;
  if (p.sound_kind == 1) s.block = 4 * ((p.sound_length > 32 ? p.sound_length - 32 : 0) / 32);
  else if (p.sound_kind == 0) s.block = 2 * p.sound_length;
  const uint32_t frame_bytes = 2u * static_cast<uint32_t>(p.channels);
  s.block -= s.block % frame_bytes;
  if (s.block == 0) return false;
  const uint64_t rate = p.current_rate + (gdi ? 450u : 0u);
  s.duration = static_cast<uint32_t>(uint64_t{s.block} * 10000u / (rate * frame_bytes));
  return true;
}

void first_sound_blocks() {
  Sound& s = sound();
  if (!s.started.load()) return;
  void* blocks = GL_LockDirectSoundAdr(static_cast<int32_t>(32 * s.block), 0, 0);
  if (blocks) {
    s.locked = 32 * s.block;
    std::memset(blocks, 0, s.locked);
    GL_DcptOneBlockSound(blocks);
    GL_FreeDirectSoundAdr(0);
  }
  s.locked = 0;
}

void start_sound_ring() {
  Sound& s = sound();
  if (!s.started.load()) return;
  GL_PlayDirectSound(0, 1);
  s.write_slot = 32;
  s.written.store(32);
}

uint32_t sound_lead() {
  const Sound& s = sound();
  return s.written.load() - s.played.load();
}
uint32_t block_duration() { return sound().duration; }
bool sound_started() { return sound().started.load() != 0; }

SoundView sound_view() {
  const Sound& s = sound();
  return {s.block, s.duration, s.write_slot, s.written.load(), s.played.load(), s.started.load(),
          vorn::rvf::player().channels};
}

}  // namespace vorn::stream

using vorn::stream::sound;

GL_EXPORT void GL_InitRvfSound() { vorn::rvf::start_sound_timer(vorn::stream::timer_proc); }

GL_EXPORT void GL_CloseRvfSound() { vorn::rvf::stop_sound_timer(); }

GL_EXPORT void GL_StartRvfSound() {
  auto& s = sound();
  vorn::rvf::Player& p = vorn::rvf::player();
  s.write_slot = 0;
  p.mono_predictor = 0;
  p.stereo_predictor[0] = p.stereo_predictor[1] = 0;
  s.played.store(0);
  s.written.store(0);
  s.last_play.store(0);
  s.apc = AdpcmStream{};
  if (!vorn::sound::direct_sound_present() || s.block == 0) return;
  GL_AllocDirectSound(static_cast<int32_t>(p.current_rate), static_cast<int32_t>(vorn::stream::kSoundBlocks * s.block),
                      16, p.channels, 0);
  s.started.store(1);
}

GL_EXPORT void GL_StopRvfSound() {
  auto& s = sound();
  if (!s.started.load()) return;
  s.started.store(0);
  GL_StopDirectSound(0);
}

GL_EXPORT void* GL_LockBufferSound() {
  auto& s = sound();
  s.locked = 0;
  if (!s.started.load()) return nullptr;
  void* address = GL_LockDirectSoundAdr(static_cast<int32_t>(s.block), static_cast<int32_t>(s.block * s.write_slot), 0);
  if (address) s.locked = s.block;
  return address;
}

GL_EXPORT void GL_UnlockBufferSound() {
  auto& s = sound();
  if (!s.started.load() || !s.locked) return;
  s.locked = 0;
  GL_FreeDirectSoundAdr(0);
}

GL_EXPORT int32_t GL_DcptOneBlockSound(void* address) {
  auto& s = sound();
  vorn::rvf::Player& p = vorn::rvf::player();
  auto* out = static_cast<uint8_t*>(address);
  const uint32_t room = address ? s.locked : 0;
  int32_t result = 0;
  if (!p.sound || !vorn::stream::stream_on()) {
    if (s.started.load() && out && room) std::memset(out, 0, std::min(room, s.block));
    result = -1;
  } else if (out && room) {
    if (p.sound_kind == 0) {
      vorn::rvf::decode_dpcm_block(p, out, room);
    } else if (p.sound_kind == 1) {
      if (const int32_t e = Adpcm_InitDecodeStream(p.sound, p.sound_length, &s.apc)) {
        vorn::stream::apc_error(e);
        return -1;
      }
      const uint32_t codes = p.sound_length > 32 ? p.sound_length - 32 : 0;
      const uint32_t frames = 2 * codes / static_cast<uint32_t>(p.channels);
      vorn::stream::decode_apc(out, frames, p.channels, room);
    } else {
      s.apc.next = p.sound;
      s.apc.end = p.sound + p.sound_length;
      s.apc.phase = 0;
      const uint32_t frames = 2 * p.sound_length / static_cast<uint32_t>(p.channels);
      vorn::stream::decode_apc(out, frames, p.channels, room);
    }
  }
  if (s.started.load()) {
    s.write_slot = (s.write_slot + 1) % vorn::stream::kSoundBlocks;
    s.written.fetch_add(1);
  }
  return result;
}

GL_EXPORT void GL_AdjustFreqSoundRvf(uint32_t start_ms, uint32_t end_ms) {
  vorn::rvf::Player& p = vorn::rvf::player();
  if (!p.sound || !vorn::stream::stream_on()) return;
  vorn::rvf::adjust_rate(p, sound().block, start_ms, end_ms);
}
