// Wave-out: one device in a fixed format and sixteen prepared slots.
//
// Slot numbers are checked; loading into a slot already used
// resets the device if that slot is queued, unprepares it and frees its old
// samples; the data size is bounded by the bytes the file holds.
#include <cstdlib>
#include <cstring>

#include <compat/mmsystem.h>

#include "vorn/gl.h"
#include "sound_internal.h"

namespace {

HWAVEOUT g_wave = nullptr;
int g_open = 0;
int g_play = 0;
WAVEHDR g_hdr[GL_SOUND_SLOTS];
char* g_data[GL_SOUND_SLOTS];

bool slot_ok(int32_t slot) { return slot >= 0 && slot < GL_SOUND_SLOTS; }
DWORD flags_of(const WAVEHDR& h) { return __atomic_load_n(&h.dwFlags, __ATOMIC_ACQUIRE); }

}  // namespace

GL_EXPORT int InitAudioCard(int32_t empty_slots) {
  if (empty_slots == 1) {
    // The slots' sounds are forgotten (their buffers were freed on closing).
    for (int i = 0; i < GL_SOUND_SLOTS; ++i) {
      std::free(g_data[i]);
      g_data[i] = nullptr;
      if (!g_open) g_hdr[i] = WAVEHDR{};
    }
  }
  if (g_open) return g_open;
  WAVEFORMATEX f{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
  g_open = 1;
  if (waveOutOpen(&g_wave, WAVE_MAPPER, &f, 0, 0, WAVE_ALLOWSYNC) != MMSYSERR_NOERROR) {
    g_open = 0;
    g_wave = nullptr;
  }
  g_play = 0;
  for (WAVEHDR& h : g_hdr) __atomic_store_n(&h.dwFlags, flags_of(h) | WHDR_DONE, __ATOMIC_RELEASE);
  return g_open;
}

GL_EXPORT void CloseAudioCard(int32_t unprepare) {
  if (!g_open) return;
  waveOutReset(g_wave);
  if (unprepare == 1) {
    for (int i = 0; i < GL_SOUND_SLOTS; ++i) {
      if (flags_of(g_hdr[i]) & WHDR_PREPARED) waveOutUnprepareHeader(g_wave, &g_hdr[i], sizeof g_hdr[i]);
      std::free(g_data[i]);
      g_data[i] = nullptr;
      g_hdr[i] = WAVEHDR{};
    }
  }
  waveOutClose(g_wave);
  g_wave = nullptr;
  g_open = 0;
  g_play = 0;
}

GL_EXPORT void GL_LoadWav(LPCSTR name, int32_t slot) {
  if (!g_open || !slot_ok(slot)) return;
  HANDLE h = GL_OpenWAV(name);
  if (!h) return;
  WAVEHDR& hdr = g_hdr[slot];
  if (flags_of(hdr) & WHDR_INQUEUE) waveOutReset(g_wave);
  if (flags_of(hdr) & WHDR_PREPARED) waveOutUnprepareHeader(g_wave, &hdr, sizeof hdr);
  std::free(g_data[slot]);
  const DWORD size = vorn::sound::available(h, vorn::sound::wav_data_size());
  g_data[slot] = static_cast<char*>(std::calloc(size ? size : 1, 1));
  if (!g_data[slot]) {
    GL_FileClose(h);
    GL_QuitWithError("ERROR", "prepare header");
    return;
  }
  hdr = WAVEHDR{g_data[slot], size, 0, 0, WHDR_DONE, 0, nullptr, 0};
  if (waveOutPrepareHeader(g_wave, &hdr, sizeof hdr) != MMSYSERR_NOERROR) {
    GL_FileClose(h);
    GL_QuitWithError("ERROR", "prepare header");
    return;
  }
  GL_FileRead(h, g_data[slot], size);
  GL_FileClose(h);
}

GL_EXPORT void GL_PlayWav(int32_t slot) {
  if (!g_open || !slot_ok(slot) || !(flags_of(g_hdr[slot]) & WHDR_PREPARED)) return;
  waveOutReset(g_wave);
  if (waveOutWrite(g_wave, &g_hdr[slot], sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
    GL_QuitWithError("ERROR", "write wave");
    return;
  }
  g_play = 1;
}

GL_EXPORT int32_t GL_IsWavFinished(int32_t slot) {
  if (!g_open || !slot_ok(slot)) return 1;
  return (flags_of(g_hdr[slot]) & WHDR_DONE) ? 1 : 0;
}
