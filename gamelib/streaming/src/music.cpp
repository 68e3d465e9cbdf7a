// The installer build's music: an APC file streamed through DirectSound
// slot 15, as the game's streamer does (vorn/apc_music.h holds what the two
// share).  The caller's thread reads packed blocks into a ring
// (GL_LoadBlockMusic); a 10 ms multimedia timer follows the play cursor and
// decodes blocks into the looping PCM buffer until it is a buffer ahead;
// the stream has finished once the file has ended and the cursor has
// passed every block read.
//
// The played count follows the cursor across any number of blocks, and a
// tick decodes every block the cursor freed: blocks shorter than the
// timer's step would otherwise fall behind the cursor.  A block the loader
// had not read yet plays as silence without losing the ring's place;
// counters shared with the timer thread are atomics; the timer is stopped
// before anything is freed; a lock that gives nothing is never written
// through; fewer than 2 sound blocks count as 2; without DirectSound (the
// installer build) the music does nothing and has finished at once.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include <compat/mmsystem.h>

#include "vorn/adpcm.h"
#include "vorn/apc_music.h"
#include "streaming_internal.h"

namespace vorn::stream {
namespace {

constexpr int kSlot = 15;

struct Music {
  uint32_t block = 0;  // B, packed bytes per block
  uint32_t pcm_block = 0;  // 4 B
  uint32_t ring_blocks = 0, sound_blocks = 0;
  std::vector<uint8_t> ring;
  std::atomic<uint32_t> write_offset{0}, read_offset{0};
  std::atomic<uint32_t> loaded{0}, decoded{0}, played{0};
  // Packed blocks decoded (decoded also counts the silent blocks written
  // while none was loaded), and decoded after the last of them.
  std::atomic<uint32_t> consumed{0}, decoded_sound{0};
  std::atomic<bool> file_ended{false};
  int write_slot = 0;
  int32_t last_play = 0;  // the timer's
  int channels = 1;
  uint32_t rate = 0;
  HANDLE file = nullptr;
  std::string name;  // the file's, for its errors
  AdpcmStream stream{};
  UINT timer = 0;
  std::atomic<int> in_timer{0};
  std::atomic<int> finished{1};
  bool open = false;
};

Music& music() {
  static Music m;
  return m;
}

void report(int32_t code) {
  char text[1400];
  Adpcm_GetErrorStringFile(code, music().name.c_str(), text, sizeof text);
  GL_QuitWithError("Error", text);
}

// Decodes the next block into the PCM ring: 1, or 0 when far enough ahead.
int decode_block() {
  Music& m = music();
  const uint32_t decoded = m.decoded.load();
  if (decoded >= m.played.load() + m.sound_blocks - 1) return 0;
  // One look at the loader's count: a block it adds meanwhile waits for the
  // next call instead of being skipped.
  const bool have = m.consumed.load() < m.loaded.load();
  auto* out = static_cast<uint8_t*>(GL_LockDirectSoundAdr(static_cast<int32_t>(m.pcm_block),
                                                          static_cast<int32_t>(m.write_slot * m.pcm_block), kSlot));
  if (out) {
    if (!have) {
      std::memset(out, 0, m.pcm_block);
    } else if (const int32_t e = apc::DecodeBlock(&m.stream, m.ring.data() + m.read_offset.load(), m.block,
                                                  m.channels, out, Adpcm_DecodeStream)) {
      report(e);
    }
    GL_FreeDirectSoundAdr(kSlot);
  }
  if (have) {
    m.read_offset.store(apc::NextBlock(m.read_offset.load(), m.block, m.ring_blocks));
    m.consumed.fetch_add(1);
    m.decoded_sound.store(decoded + 1);
  }
  m.decoded.fetch_add(1);
  m.write_slot = (m.write_slot + 1) % static_cast<int>(m.sound_blocks);
  return 1;
}

void CALLBACK timer_proc(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) { music_timer_step(); }

}  // namespace

void music_timer_step() {
  Music& m = music();
  if (!m.open || m.in_timer.exchange(1)) return;
  DWORD play = 0, write = 0;
  GL_GetDirectSoundPosition(kSlot, &play, &write);
  // Every block the cursor entered since the last tick, and as many blocks
  // decoded as it freed: counted and decoded one a tick, blocks shorter
  // than the tick fall behind the cursor, which then plays old sound.
  m.played.fetch_add(static_cast<uint32_t>(
      apc::PartsEntered(play, m.pcm_block, static_cast<int32_t>(m.sound_blocks), &m.last_play)));
  for (uint32_t i = 0; i < m.sound_blocks && decode_block(); ++i) {
  }
  if (m.file_ended.load() && m.consumed.load() >= m.loaded.load() && m.played.load() >= m.decoded_sound.load())
    m.finished.store(1);
  m.in_timer.store(0);
}

MusicView music_view() {
  const Music& m = music();
  return {m.loaded.load(), m.decoded.load(), m.played.load(), m.write_slot, m.finished.load(), m.channels, m.rate};
}

}  // namespace vorn::stream

using vorn::stream::music;

GL_EXPORT int32_t GL_LoadBlockMusic() {
  auto& m = music();
  if (!m.open || !m.file) return 0;
  if (!vorn::apc::RingHasRoom(m.loaded.load(), m.consumed.load(), m.ring_blocks, m.sound_blocks)) return 0;
  const uint32_t at = m.write_offset.load();
  const DWORD got = GL_FileRead(m.file, m.ring.data() + at, m.block);
  if (got == 0) {
    m.file_ended.store(true);
    return 0;
  }
  // A last short block still plays.
  if (got < m.block) std::memset(m.ring.data() + at + got, 0, m.block - got);
  m.write_offset.store(vorn::apc::NextBlock(at, m.block, m.ring_blocks));
  m.loaded.fetch_add(1);
  // The end is told only once the last block counts, so the timer never sees
  // the end before it.
  if (got < m.block) m.file_ended.store(true);
  return 1;
}

GL_EXPORT void GL_StopMusic() {
  auto& m = music();
  m.finished.store(1);
  if (!m.open) return;
  if (m.timer) timeKillEvent(m.timer);  // returns once the callback has left
  m.timer = 0;
  timeEndPeriod(10);
  m.open = false;
  GL_StopDirectSound(vorn::stream::kSlot);
  m.ring.clear();
  m.ring.shrink_to_fit();
  GL_FreeDirectSound(vorn::stream::kSlot);
  if (m.file) GL_FileClose(m.file);
  m.file = nullptr;
}

GL_EXPORT void GL_PlayMusic(const char* name, int32_t block, int32_t ring_blocks, int32_t sound_blocks) {
  auto& m = music();
  GL_StopMusic();
  if (!vorn::sound::direct_sound_present() || block <= 0 || ring_blocks <= 0 || block > (1 << 20)) return;
  m.block = static_cast<uint32_t>(block);
  m.pcm_block = 4 * m.block;
  m.sound_blocks = static_cast<uint32_t>(std::max(sound_blocks, 2));
  m.ring_blocks = std::max(static_cast<uint32_t>(ring_blocks), m.sound_blocks);
  m.ring.assign(std::max<size_t>(size_t{m.block} * m.ring_blocks, kApcHeaderSize), 0);
  HANDLE h = GL_FileOpen(name, GL_FILE_READ);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return;
  m.file = h;
  m.name = name;
  m.open = true;
  const DWORD got = GL_FileRead(h, m.ring.data(), kApcHeaderSize);
  if (const int32_t e = Adpcm_InitDecodeStream(m.ring.data(), got, &m.stream)) {
    vorn::stream::report(e);
    GL_StopMusic();
    return;
  }
  m.channels = m.stream.stereo ? 2 : 1;
  m.rate = m.stream.rate;
  m.loaded.store(0);
  m.decoded.store(0);
  m.consumed.store(0);
  m.decoded_sound.store(0);
  m.file_ended.store(false);
  m.played.store(0);
  m.write_slot = 0;
  m.last_play = 0;
  m.read_offset.store(0);
  m.write_offset.store(0);
  GL_AllocDirectSound(static_cast<int32_t>(m.rate), static_cast<int32_t>(m.pcm_block * m.sound_blocks), 16,
                      m.channels, vorn::stream::kSlot);
  while (GL_LoadBlockMusic() == 1) {
  }
  // Decodes until a block went in (the first call always decodes one).
  while (vorn::stream::decode_block() == 0) {
  }
  m.in_timer.store(0);
  if (timeBeginPeriod(10) != TIMERR_NOERROR) {
    GL_QuitWithError("Timer Error", "timeBeginPeriod error");
    return GL_StopMusic();
  }
  m.timer = timeSetEvent(10, 10, vorn::stream::timer_proc, 0, TIME_PERIODIC);
  if (!m.timer) {
    GL_QuitWithError("Timer Error", "timeSetEvent Error");
    return GL_StopMusic();
  }
  GL_PlayDirectSound(vorn::stream::kSlot, 1);
  m.finished.store(0);
}

GL_EXPORT int32_t GL_IsMusicFinished() { return music().finished.load() ? 1 : 0; }

GL_EXPORT void GL_WaitForEndMusic() {
  auto& m = music();
  while (!m.finished.load() && !vorn::frame::waits_over()) {
    GL_LoadBlockMusic();
    GL_GetMessages2();
    if (GL_KeyHit(VK_ESCAPE) == 1) m.finished.store(1);
  }
  GL_StopMusic();
}
