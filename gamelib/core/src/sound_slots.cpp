// The sixteen DirectSound slots.
//
// Slot numbers are checked (0-15) and calls on an empty slot do
// nothing; allocating over a live slot releases the old buffer first; a
// lock whose region would wrap is refused; lost-buffer retries are bounded;
// GL_PlayWavDirectSound releases the primary and slot buffers it replaces.
#include <compat/dsound.h>

#include "vorn/gl.h"
#include "sound_internal.h"

namespace {

// Lock and Unlock are tried at most nine times: the first try, then one more after each of up to
// eight successful restores of a lost buffer.
constexpr int kRetries = 8;

// desc.lpwfxFormat points at this slot's own format, so a slot must stay where it is while its
// buffer lives; lock_ptr and lock_len hold the one run of the current lock, and a null lock_ptr
// means nothing is locked.
struct Slot {
  IDirectSoundBuffer* buffer = nullptr;
  DSBUFFERDESC desc{};
  WAVEFORMATEX format{};
  void* lock_ptr = nullptr;
  DWORD lock_len = 0;
};

IDirectSound* g_ds = nullptr;
// Set to 1 only after DirectSoundCreate succeeds; every slot call checks it, so with it at 0 the
// slots are not reached even if buffers remain in them.
int g_present = 0;
Slot g_slots[GL_SOUND_SLOTS];
IDirectSoundBuffer* g_primary = nullptr;

// The slot's buffer when DirectSound is present, else null.
IDirectSoundBuffer* live(int32_t slot) {
  if (!g_present || slot < 0 || slot >= GL_SOUND_SLOTS) return nullptr;
  return g_slots[slot].buffer;
}

void fail(const char* text) { GL_QuitWithError("DSound ERROR", text); }

WAVEFORMATEX pcm(int32_t rate, int32_t bits, int32_t channels) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = static_cast<WORD>(channels);
  f.nSamplesPerSec = static_cast<DWORD>(rate);
  f.wBitsPerSample = static_cast<WORD>(bits);
  // Bytes per sample frame: 16 bits and 2 channels give 4, so at 22050 Hz nAvgBytesPerSec is
  // 88200.
  f.nBlockAlign = static_cast<WORD>(bits / 8 * channels);
  f.nAvgBytesPerSec = f.nBlockAlign * static_cast<DWORD>(rate);
  return f;
}

void release_slot(Slot& s) {
  if (s.buffer) {
    s.buffer->Stop();
    s.buffer->Release();
  }
  // Resetting the whole slot clears the lock fields too, so a released slot reads as empty to
  // live() and to GL_FreeDirectSoundAdr.
  s = Slot{};
}

// Locks, unlocks and the status wait while the application is inactive
// (and go on when there is nothing to wait for: no host window, or the
// program ends).
void wait_active() { vorn::frame::wait_app_active(); }

bool create_slot(int32_t slot, DWORD bytes, const WAVEFORMATEX& format) {
  Slot& s = g_slots[slot];
  release_slot(s);
  // The format is stored in the slot before the description is built, because the description
  // keeps a pointer to it.
  s.format = format;
  s.desc = DSBUFFERDESC{20, 0xE0, bytes, 0, &s.format};
  if (g_ds->CreateSoundBuffer(&s.desc, &s.buffer, nullptr) != DS_OK) {
    // If fail returns, the slot stays empty and the caller sees false.
    s.buffer = nullptr;
    fail("erreur create buffer sound");
    return false;
  }
  return true;
}

// Reads the status; a lost buffer is restored and read again.
bool read_status(IDirectSoundBuffer* b, DWORD* status) {
  // A failed GetStatus and a lost-buffer flag both lead to one Restore; a second failed read then
  // gives status 0 rather than an error.
  if (b->GetStatus(status) != DS_OK || (*status & DSBSTATUS_BUFFERLOST)) {
    if (b->Restore() != DS_OK) {
      fail("erreur restore position");
      return false;
    }
    if (b->GetStatus(status) != DS_OK) *status = 0;
  }
  return true;
}

}  // namespace

GL_EXPORT int GL_InitDirectSound() {
  g_present = 0;
  // With the debug bit of value 2 set, sound stays off: g_present is 0, so every later slot call
  // does nothing.
  if (vorn::frame::debug_flags() & 2) return 0;
  if (g_ds) {
    g_ds->Release();
    g_ds = nullptr;
  }
  // A failed create returns 0 quietly, whereas a refused cooperative level goes through fail with
  // g_present already 1.
  if (DirectSoundCreate(nullptr, &g_ds, nullptr) != DS_OK) {
    g_ds = nullptr;
    return 0;
  }
  g_present = 1;
  if (g_ds->SetCooperativeLevel(vorn::frame::host_window(), DSSCL_EXCLUSIVE) != DS_OK) {
    fail("erreur Set Cooperative level");
    return 0;
  }
  return 1;
}

GL_EXPORT int GL_CloseDirectSound() {
  g_present = 0;
  if (!g_ds) return 0;
  if (g_primary) {
    g_primary->Release();
    g_primary = nullptr;
  }
  int r = static_cast<int>(g_ds->Release());
  g_ds = nullptr;
  return r;
}

GL_EXPORT int GL_AllocDirectSound(int32_t rate, int32_t bytes, int32_t bits, int32_t channels, int32_t slot) {
  if (!g_present || slot < 0 || slot >= GL_SOUND_SLOTS) return 0;
  // The result is 0 whether or not the buffer was created.
  create_slot(slot, static_cast<DWORD>(bytes), pcm(rate, bits, channels));
  return 0;
}

GL_EXPORT int GL_FreeDirectSound(int32_t slot) {
  if (!g_present || slot < 0 || slot >= GL_SOUND_SLOTS) return 0;
  release_slot(g_slots[slot]);
  return slot;
}

GL_EXPORT void GL_LoadDirectSound(HANDLE h, int32_t bytes, int32_t slot) {
  if (!live(slot) || bytes <= 0) return;
  // The file is read into the run the lock granted, lock_len bytes from the file's current
  // position, then unlocked.
  void* p = GL_LockDirectSoundAdr(bytes, 0, slot);
  if (!p) return;
  GL_FileRead(h, p, g_slots[slot].lock_len);
  GL_FreeDirectSoundAdr(slot);
}

GL_EXPORT void* GL_LockDirectSoundAdr(int32_t bytes, int32_t offset, int32_t slot) {
  if (!live(slot)) return nullptr;
  wait_active();
  // The buffer is fetched again after the wait, since sound may have been closed or the slot freed
  // while the application was inactive.
  IDirectSoundBuffer* b = live(slot);
  if (!b) return nullptr;
  Slot& s = g_slots[slot];
  void* p2 = nullptr;
  DWORD n2 = 0;
  HRESULT hr = DS_OK;
  for (int tries = 0;; ++tries) {
    hr = b->Lock(static_cast<DWORD>(offset), static_cast<DWORD>(bytes), &s.lock_ptr, &s.lock_len, &p2, &n2, 0);
    if (hr != DSERR_BUFFERLOST || tries >= kRetries) break;
    if (b->Restore() != DS_OK) {
      fail("erreur restore Lock");
      return nullptr;
    }
  }
  if (hr == DS_OK && p2) {  // wraps past the end: callers write one run
    // Both runs are unlocked and the call becomes a failure; for example, offset 100000 with 10
    // bytes in a 100002-byte buffer gives runs of 2 and 8 bytes.
    b->Unlock(s.lock_ptr, s.lock_len, p2, n2);
    hr = DSERR_INVALIDPARAM;
  }
  if (hr != DS_OK) {
    s.lock_ptr = nullptr;
    s.lock_len = 0;
    fail("erreur Lock buffer sound");
    return nullptr;
  }
  return s.lock_ptr;
}

GL_EXPORT void GL_FreeDirectSoundAdr(int32_t slot) {
  if (!live(slot)) return;
  wait_active();
  IDirectSoundBuffer* b = live(slot);
  if (!b) return;
  Slot& s = g_slots[slot];
  // Without an outstanding lock there is nothing to unlock.
  if (!s.lock_ptr) return;
  HRESULT hr = DS_OK;
  for (int tries = 0;; ++tries) {
    hr = b->Unlock(s.lock_ptr, s.lock_len, nullptr, 0);
    if (hr != DSERR_BUFFERLOST || tries >= kRetries) break;
    if (b->Restore() != DS_OK) {
      fail("erreur restore UnLock");
      return;
    }
  }
  // The lock is cleared even when Unlock failed, so a later call never unlocks the same run twice.
  s.lock_ptr = nullptr;
  s.lock_len = 0;
  if (hr != DS_OK) fail("erreur UnLock buffer sound");
}

GL_EXPORT void GL_GetDirectSoundPosition(int32_t slot, DWORD* play, DWORD* write) {
  IDirectSoundBuffer* b = live(slot);
  if (!b) {
    if (play) *play = 0;
    if (write) *write = 0;
    return;
  }
  DWORD status = 0;
  // The status read restores a lost buffer before the position is read; if that restore fails,
  // play and write are left untouched.
  if (!read_status(b, &status)) return;
  DWORD p = 0, w = 0;
  if (b->GetCurrentPosition(&p, &w) != DS_OK) {
    fail("erreur position buffer sound");
    return;
  }
  if (play) *play = p;
  if (write) *write = w;
}

// Like the three setters below, this does nothing on an empty slot or without DirectSound, and
// only a failed call reaches fail.
GL_EXPORT void GL_SetDirectSoundPosition(int32_t slot, DWORD position) {
  if (IDirectSoundBuffer* b = live(slot); b && b->SetCurrentPosition(position) != DS_OK)
    fail("erreur Set position buffer sound");
}

GL_EXPORT void GL_SetDirectSoundFrequency(int32_t slot, DWORD frequency) {
  if (IDirectSoundBuffer* b = live(slot); b && b->SetFrequency(frequency) != DS_OK) fail("erreur Set Freq");
}

GL_EXPORT void GL_SetDirectSoundVolume(int32_t slot, LONG volume) {
  if (IDirectSoundBuffer* b = live(slot); b && b->SetVolume(volume) != DS_OK) fail("erreur Set Volume");
}

GL_EXPORT void GL_SetDirectSoundPan(int32_t slot, LONG pan) {
  if (IDirectSoundBuffer* b = live(slot); b && b->SetPan(pan) != DS_OK) fail("erreur Set Pan");
}

GL_EXPORT void GL_PlayDirectSound(int32_t slot, int32_t loop) {
  // A non-zero loop repeats the buffer until it is stopped; Play's result is not checked.
  if (IDirectSoundBuffer* b = live(slot)) b->Play(0, 0, loop ? DSBPLAY_LOOPING : 0);
}

GL_EXPORT int GL_StopDirectSound(int32_t slot) {
  // Results: 0 without DirectSound, the slot number for an empty or out-of-range slot, else Stop's
  // HRESULT, which is 0 on DS_OK.
  if (!g_present) return 0;
  IDirectSoundBuffer* b = live(slot);
  if (!b) return slot;
  return static_cast<int>(b->Stop());
}

// Results: 0 without DirectSound or after a failed restore, -1 for an empty slot, else the
// DSBSTATUS flags.
GL_EXPORT int32_t GL_GetDirectSoundStatus(int32_t slot) {
  if (!g_present) return 0;
  if (!live(slot)) return -1;
  wait_active();
  IDirectSoundBuffer* b = live(slot);
  if (!b) return g_present ? -1 : 0;
  DWORD status = 0;
  if (!read_status(b, &status)) return 0;
  return static_cast<int32_t>(status);
}

GL_EXPORT void GL_PlayWavDirectSound(LPCSTR name, int32_t rate, int32_t slot) {
  if (!g_present || slot < 0 || slot >= GL_SOUND_SLOTS) return;
  HANDLE h = GL_FileOpen(name, GL_FILE_READ);
  if (h == INVALID_HANDLE_VALUE || h == nullptr) return;
  // The slot buffer has this fixed size, so a longer file is cut to its first kBytes bytes.
  constexpr DWORD kBytes = 100002;
  // Each call replaces the primary buffer, so only the last format set stays in force.
  if (g_primary) {
    g_primary->Release();
    g_primary = nullptr;
  }
  DSBUFFERDESC primary{20, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr};
  if (g_ds->CreateSoundBuffer(&primary, &g_primary, nullptr) != DS_OK) {
    g_primary = nullptr;
    GL_FileClose(h);
    fail("erreur create buffer Primary sound");
    return;
  }
  // The rate is the caller's, while bits and channels are fixed at 16-bit stereo for both the
  // primary and the slot buffer.
  WAVEFORMATEX f = pcm(rate, 16, 2);
  if (g_primary->SetFormat(&f) != DS_OK) {
    GL_FileClose(h);
    fail("erreur Set Format");
    return;
  }
  if (!create_slot(slot, kBytes, f)) {
    GL_FileClose(h);
    return;
  }
  // The whole file from its first byte: the RIFF header plays as samples.
  void* p = GL_LockDirectSoundAdr(static_cast<int32_t>(kBytes), 0, slot);
  if (p) GL_FileRead(h, p, kBytes);
  GL_FileClose(h);
  // The file is already closed here; when the lock failed, nothing is unlocked or played.
  if (!p) return;
  GL_FreeDirectSoundAdr(slot);
  GL_PlayDirectSound(slot, 0);
}

// Lets the other sound sources see whether DirectSound is open.
int vorn::sound::direct_sound_present() { return g_present; }
