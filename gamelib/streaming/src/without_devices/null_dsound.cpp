// The null DirectSound of the installer build: GL_InitDirectSound reports
// success without creating anything, the DirectSound flag stays 0, every
// slot call does nothing, and a lock returns null (nothing is ever written
// through it).
#include "vorn/gl.h"

GL_EXPORT int GL_InitDirectSound() { return 1; }
GL_EXPORT int GL_CloseDirectSound() { return 0; }
GL_EXPORT int GL_AllocDirectSound(int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
GL_EXPORT int GL_FreeDirectSound(int32_t slot) { return slot; }
GL_EXPORT void GL_LoadDirectSound(HANDLE, int32_t, int32_t) {}
GL_EXPORT void* GL_LockDirectSoundAdr(int32_t, int32_t, int32_t) { return nullptr; }
GL_EXPORT void GL_FreeDirectSoundAdr(int32_t) {}
GL_EXPORT void GL_GetDirectSoundPosition(int32_t, DWORD* play, DWORD* write) {
  if (play) *play = 0;
  if (write) *write = 0;
}
GL_EXPORT void GL_SetDirectSoundPosition(int32_t, DWORD) {}
GL_EXPORT void GL_SetDirectSoundFrequency(int32_t, DWORD) {}
GL_EXPORT void GL_SetDirectSoundVolume(int32_t, LONG) {}
GL_EXPORT void GL_SetDirectSoundPan(int32_t, LONG) {}
GL_EXPORT void GL_PlayDirectSound(int32_t, int32_t) {}
GL_EXPORT int GL_StopDirectSound(int32_t) { return 0; }
GL_EXPORT int32_t GL_GetDirectSoundStatus(int32_t) { return 0; }
GL_EXPORT void GL_PlayWavDirectSound(LPCSTR, int32_t, int32_t) {}

int vorn::sound::direct_sound_present() { return 0; }
