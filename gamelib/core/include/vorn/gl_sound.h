// WAV files, the sixteen DirectSound slots and the wave-out slots.
//
// WAV: one 44-byte header record per process; GL_OpenWAV fills it (the
// first 36 bytes as they stand, then the data chunk's tag and size, found by
// a scan) and leaves the file at the first sample.  The data size found last
// is the one GL_LoadWAV, GL_SaveWAV and GL_LoadWav use.
//
// DirectSound slots 0-15 (slot 0 carries the video sound): every slot call
// does nothing (0 where it returns a value) while DirectSound is absent,
// and every call but GL_GetDirectSoundStatus and GL_StopDirectSound also on
// an empty slot or a slot number out of range.  Failures go through
// GL_QuitWithError ("DSound ERROR", ...).  A one-shot sound that has played
// out reads back position 0.
//
// Wave-out: one device (PCM, 2 channels, 22050 Hz, 16 bits) and sixteen
// prepared sample buffers; the WAVs must be in that format.
#pragma once

#include <cstdint>

#include <compat/win32.h>

#ifndef GL_EXPORT
#define GL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#define GL_SOUND_SLOTS 16
#define GL_WAV_HEADER_SIZE 44

GL_EXPORT HANDLE GL_OpenWAV(LPCSTR name);  // 0 after a reported error (error mode 3)
GL_EXPORT int32_t GL_GetWAVHeader(HANDLE h, void* buffer);  // the next 36 bytes; 1
GL_EXPORT int32_t GL_CloseWAV(HANDLE h);
GL_EXPORT DWORD GL_LoadWAV(LPCSTR name, void* buffer);  // the data size
// Writes a canonical 44-byte header (format chunk of 16 bytes, RIFF size
// 36 + data size) from the record, then data size bytes of samples.
GL_EXPORT DWORD GL_SaveWAV(LPCSTR name, const void* samples);

GL_EXPORT int GL_InitDirectSound();
GL_EXPORT int GL_CloseDirectSound();
GL_EXPORT int GL_AllocDirectSound(int32_t rate, int32_t bytes, int32_t bits, int32_t channels, int32_t slot);
GL_EXPORT int GL_FreeDirectSound(int32_t slot);
GL_EXPORT void GL_LoadDirectSound(HANDLE h, int32_t bytes, int32_t slot);
// A region that would wrap past the buffer's end is refused (null).
GL_EXPORT void* GL_LockDirectSoundAdr(int32_t bytes, int32_t offset, int32_t slot);
GL_EXPORT void GL_FreeDirectSoundAdr(int32_t slot);
GL_EXPORT void GL_GetDirectSoundPosition(int32_t slot, DWORD* play, DWORD* write);
GL_EXPORT void GL_SetDirectSoundPosition(int32_t slot, DWORD position);
GL_EXPORT void GL_SetDirectSoundFrequency(int32_t slot, DWORD frequency);
GL_EXPORT void GL_SetDirectSoundVolume(int32_t slot, LONG volume);
GL_EXPORT void GL_SetDirectSoundPan(int32_t slot, LONG pan);
GL_EXPORT void GL_PlayDirectSound(int32_t slot, int32_t loop);
GL_EXPORT int GL_StopDirectSound(int32_t slot);
GL_EXPORT int32_t GL_GetDirectSoundStatus(int32_t slot);  // -1 for an empty slot
GL_EXPORT void GL_PlayWavDirectSound(LPCSTR name, int32_t rate, int32_t slot);

// With 1, the sixteen slots are also emptied.
GL_EXPORT int InitAudioCard(int32_t empty_slots = 0);
// With 1, the slots' headers are unprepared and their sounds freed.
GL_EXPORT void CloseAudioCard(int32_t unprepare);
GL_EXPORT void GL_LoadWav(LPCSTR name, int32_t slot);
GL_EXPORT void GL_PlayWav(int32_t slot);
GL_EXPORT int32_t GL_IsWavFinished(int32_t slot);

// Shared with the video player, not meant for hosts.
namespace vorn::sound {
// 1 while DirectSound is open.
int direct_sound_present();
}  // namespace vorn::sound
