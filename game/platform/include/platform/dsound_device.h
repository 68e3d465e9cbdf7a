// CDirectSound: the music streamer's DirectSound device wrapper.
//
// Opens every sound device (at most 16), sets the primary format, and keeps
// up to 255 secondary buffers named by handle numbers 1-255.  Methods
// return 0 or an error code (1032-1057) after showing the OK/Cancel box
// "DSound ERROR" (Cancel ends the process).  A handle without a buffer
// makes every buffer method return 0 doing nothing.  Buffers are never lost
// on this platform; the lost-buffer retries are kept, bounded.
#pragma once

#include <cstdint>
#include <mutex>

#include <compat/dsound.h>
#include <compat/win32.h>

class CDirectSound {
 public:
  static constexpr int kMaxDevices = 16;
  static constexpr int kMaxHandles = 256;  // handle 0 is never given out
  static constexpr int kLockRetries = 8;

  CDirectSound() = default;
  ~CDirectSound();
  CDirectSound(const CDirectSound&) = delete;
  CDirectSound& operator=(const CDirectSound&) = delete;

  int32_t DS_InitDirectSound(HWND window);
  int32_t DS_EnumSoundCard();
  int32_t DS_CloseDirectSound();
  int32_t DS_GetSoundCardInfo(int32_t device, char* name, char* description);
  int32_t DS_InitSoundCard(int32_t device, int32_t rate, int32_t bits, int32_t channels);
  int32_t GetSoundBufferHandle(int32_t wanted, int32_t* handle);
  int32_t ReleaseSoundBufferHandle(int32_t handle);
  int32_t DSB_GetSoundBuffer(int32_t device, int32_t rate, int32_t bytes, int32_t bits, int32_t channels,
                             int32_t* handle, int32_t wanted);
  int32_t DSB_ReleaseSoundBuffer(int32_t handle);
  int32_t DSB_LockSoundBuffer(int32_t handle, int32_t offset, int32_t length, void** ptr, int32_t* locked);
  int32_t DSB_UnlockSoundBuffer(int32_t handle);
  int32_t DSB_ClearSoundBuffer(int32_t handle, int32_t offset, int32_t length);
  int32_t DSB_GetSoundPosition(int32_t handle, int32_t* play, int32_t* write);
  int32_t DSB_SetSoundPosition(int32_t handle, int32_t position);
  int32_t DSB_SetSoundFrequency(int32_t handle, int32_t hertz);
  int32_t DSB_SetSoundVolume(int32_t handle, int32_t volume);
  int32_t DSB_SetSoundPan(int32_t handle, int32_t pan);
  int32_t DSB_PlaySound(int32_t handle, int32_t loop);
  int32_t DSB_StopSound(int32_t handle);
  int32_t DSB_GetSoundStatus(int32_t handle, int32_t* status);

  int32_t NumDevices() const { return nb_devices_; }

  // The OK/Cancel error box of the sound code (CErrors): Cancel ends the
  // process with exit code 1.  Boxes are shown on the main thread only: a
  // report from another thread (the music timer) waits for the main
  // thread's next ShowPendingErrors.
  static void Error(const char* caption, const char* text);
  static void ShowPendingErrors();

 private:
  struct Device {
    char* name = nullptr;
    char* description = nullptr;
    IDirectSound* ds = nullptr;
    uint8_t created = 0;
    IDirectSoundBuffer* primary = nullptr;
    DSBUFFERDESC primary_desc{};
  };
  struct Handle {
    IDirectSoundBuffer* buffer = nullptr;
    DSBUFFERDESC desc{};
    WAVEFORMATEX format{};
    void* lock_ptr = nullptr;
    DWORD lock_len = 0;
    int32_t in_use = 0;  // -1 when taken
  };
  static BOOL EnumCallback(LPGUID guid, LPCSTR description, LPCSTR module, LPVOID self);
  IDirectSoundBuffer* buffer_of(int32_t handle) const;
  int32_t fail(int32_t code, const char* text, const char* caption = "DSound ERROR");

  int32_t nb_devices_ = 0;
  HWND window_ = nullptr;
  Device devices_[kMaxDevices];
  Handle handles_[kMaxHandles];
  // The music timer thread and the main thread (fades) share the tables.
  mutable std::recursive_mutex mutex_;
};

// Flat interface on one global instance, for a caller written in C; the game
// calls only C_DSB_SetSoundVolume (the volume slider, on the music's buffer).
int32_t C_CreateDirectSoundObject();
int32_t C_DeleteDirectSoundObject();
int32_t C_DS_InitDirectSound(HWND window);
int32_t C_DS_EnumSoundCard();
int32_t C_DS_CloseDirectSound();
int32_t C_DS_GetSoundCardInfo(int32_t device, char* name, char* description);
int32_t C_DS_InitSoundCard(int32_t device, int32_t rate, int32_t bits, int32_t channels);
int32_t C_GetSoundBufferHandle(int32_t wanted, int32_t* handle);
int32_t C_ReleaseSoundBufferHandle(int32_t handle);
int32_t C_DSB_GetSoundBuffer(int32_t device, int32_t rate, int32_t bytes, int32_t bits, int32_t channels,
                             int32_t* handle, int32_t wanted);
int32_t C_DSB_ReleaseSoundBuffer(int32_t handle);
int32_t C_DSB_LockSoundBuffer(int32_t handle, int32_t offset, int32_t length, void** ptr, int32_t* locked);
int32_t C_DSB_UnlockSoundBuffer(int32_t handle);
int32_t C_DSB_ClearSoundBuffer(int32_t handle, int32_t offset, int32_t length);
int32_t C_DSB_GetSoundPosition(int32_t handle, int32_t* play, int32_t* write);
int32_t C_DSB_SetSoundPosition(int32_t handle, int32_t position);
int32_t C_DSB_SetSoundFrequency(int32_t handle, int32_t hertz);
int32_t C_DSB_SetSoundVolume(int32_t handle, int32_t volume);
int32_t C_DSB_SetSoundPan(int32_t handle, int32_t pan);
int32_t C_DSB_PlaySound(int32_t handle, int32_t loop);
int32_t C_DSB_StopSound(int32_t handle);
int32_t C_DSB_GetSoundStatus(int32_t handle, int32_t* status);
