// CDirectSound and its flat interface.
#include "platform/dsound_device.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/wrappers.h"

namespace {

// Returns a malloc'd copy that the caller frees with std::free. A null source is copied as an
// empty string, and a failed allocation yields null, which DS_GetSoundCardInfo later reads as an
// empty name.
char* copy_text(const char* s) {
  size_t n = std::strlen(s ? s : "");
  auto* p = static_cast<char*>(std::malloc(n + 1));
  if (p) std::memcpy(p, s ? s : "", n + 1);
  return p;
}

// Builds a plain PCM format from the three numbers. For example, 22050 Hz, 16 bits and 2 channels
// give a frame of 2 * 16 / 8 = 4 bytes and 4 * 22050 = 88200 bytes per second.
WAVEFORMATEX pcm_format(int32_t rate, int32_t bits, int32_t channels) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = static_cast<WORD>(channels);
  f.nSamplesPerSec = static_cast<DWORD>(rate);
  f.wBitsPerSample = static_cast<WORD>(bits);
  // The frame size in bytes, which also scales the byte rate below; 8-bit mono gives 1.
  f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  f.nAvgBytesPerSec = f.nBlockAlign * static_cast<DWORD>(rate);
  return f;
}

}  // namespace

namespace {
// Static initialisation runs on the process's main thread.
const std::thread::id g_main_thread = std::this_thread::get_id();
// Guards g_pending, which any thread may append to while the main thread drains it.
std::mutex g_pending_mu;
// Caption and text pairs reported off the main thread, copied into std::string so the caller's
// pointers need not outlive the call.
std::vector<std::pair<std::string, std::string>> g_pending;
}  // namespace

void CDirectSound::Error(const char* caption, const char* text) {
  // Off the main thread the message is only queued for ShowPendingErrors; on the main thread it
  // goes straight to CErrors.
  if (std::this_thread::get_id() != g_main_thread) {
    std::lock_guard l(g_pending_mu);
    // At most 16 messages wait, and any beyond that are dropped until the main thread drains the
    // queue. A null caption or text is stored as empty.
    if (g_pending.size() < 16) g_pending.emplace_back(caption ? caption : "", text ? text : "");
    return;
  }
  CErrors().Error(caption, text);
}

void CDirectSound::ShowPendingErrors() {
  // Only the main thread drains the queue; any other caller returns at once and leaves the queue
  // as it is.
  if (std::this_thread::get_id() != g_main_thread) return;
  std::vector<std::pair<std::string, std::string>> list;
  {
    std::lock_guard l(g_pending_mu);
    // The queue is swapped under the lock and the messages are shown after it is released, so
    // other threads can keep queuing while an error box is open.
    list.swap(g_pending);
  }
  for (const auto& e : list) CErrors().Error(e.first.c_str(), e.second.c_str());
}

// Reports through Error and hands back the code, so a method can fail and return in one statement.
int32_t CDirectSound::fail(int32_t code, const char* text, const char* caption) {
  Error(caption, text);
  return code;
}

// Stops and releases every buffer and device before the object goes, through the same path as an
// explicit close.
CDirectSound::~CDirectSound() { DS_CloseDirectSound(); }

// Handle 0 and anything at or past kMaxHandles are never valid. A handle that is only reserved,
// with no buffer created, also gives null, so every per-buffer method treats it as a no-op.
IDirectSoundBuffer* CDirectSound::buffer_of(int32_t handle) const {
  if (handle < 1 || handle >= kMaxHandles) return nullptr;
  return handles_[handle].buffer;
}

int32_t CDirectSound::DS_InitDirectSound(HWND window) {
  // The window is stored before enumeration because EnumCallback uses it for each device's
  // cooperative level.
  window_ = window;
  DS_EnumSoundCard();
  // Returns 0 even when no sound card was found, since the count from DS_EnumSoundCard is not
  // passed on.
  return 0;
}

// DirectSoundEnumerateA calls this once per device, and returning FALSE stops the enumeration. A
// device is counted only when both its creation and its exclusive cooperative level succeed, so
// nb_devices_ always indexes the next slot to fill.
BOOL CDirectSound::EnumCallback(LPGUID guid, LPCSTR description, LPCSTR module, LPVOID self_ptr) {
  auto* self = static_cast<CDirectSound*>(self_ptr);
  if (self->nb_devices_ >= kMaxDevices) return FALSE;
  Device& d = self->devices_[self->nb_devices_];
  // The slot may still hold strings from an earlier call whose device was not counted, so they are
  // freed before being replaced.
  std::free(d.name);
  std::free(d.description);
  d.name = copy_text(module);
  d.description = copy_text(description);
  if (DirectSoundCreate(guid, &d.ds, nullptr) != DS_OK) {
    d.ds = nullptr;
    return FALSE;
  }
  d.created = 1;
  if (d.ds->SetCooperativeLevel(self->window_, DSSCL_EXCLUSIVE) != DS_OK) {
    self->Error("DSound ERROR", "erreur Set Cooperative level");
    return FALSE;
  }
  // The slot is counted last, so a failure above leaves it to be overwritten by the next
  // enumeration.
  ++self->nb_devices_;
  return TRUE;
}

// Adds to the devices already held, so a second call without DS_CloseDirectSound appends after
// them until kMaxDevices; returns the total.
int32_t CDirectSound::DS_EnumSoundCard() {
  // The mutex is recursive because methods such as DSB_ClearSoundBuffer and DSB_GetSoundBuffer
  // call other locking methods while holding it.
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  DirectSoundEnumerateA(EnumCallback, this);
  return nb_devices_;
}

int32_t CDirectSound::DS_CloseDirectSound() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // Buffers go with their device, as DirectSound's do.
  for (int h = 1; h < kMaxHandles; ++h) {
    // Each buffer is stopped and released before the devices below, as a buffer belongs to the
    // device that made it.
    if (handles_[h].buffer) {
      handles_[h].buffer->Stop();
      handles_[h].buffer->Release();
    }
    // Resetting the whole entry also frees reserved handles that never got a buffer.
    handles_[h] = Handle{};
  }
  // Walks every slot, not only the counted ones, so a device created but left uncounted in
  // EnumCallback is released here too.
  for (Device& d : devices_) {
    if (d.primary) d.primary->Release();
    if (d.ds) d.ds->Release();
    std::free(d.name);
    std::free(d.description);
    d = Device{};
  }
  // After this, DS_EnumSoundCard or DS_InitDirectSound must run again before any device number is
  // valid.
  nb_devices_ = 0;
  return 0;
}

// Valid device numbers run from 0 to nb_devices_ - 1. The strings are copied with strcpy, so each
// non-null buffer must hold the whole text and its terminator.
int32_t CDirectSound::DS_GetSoundCardInfo(int32_t device, char* name, char* description) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (device < 0 || device >= nb_devices_)
    return fail(1057, "NumSoundCard too High", "GetSoundCardInfo ERROR");
  if (name) std::strcpy(name, devices_[device].name ? devices_[device].name : "");
  if (description) std::strcpy(description, devices_[device].description ? devices_[device].description : "");
  return 0;
}

int32_t CDirectSound::DS_InitSoundCard(int32_t device, int32_t rate, int32_t bits, int32_t channels) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (device < 0 || device >= nb_devices_) return fail(1057, "NumSoundCard too High", "InitSoundCard ERROR");
  Device& d = devices_[device];
  // A slot without a DirectSound object reports success and does nothing.
  if (!d.ds) return 0;
  // A second call replaces the primary buffer rather than keeping two.
  if (d.primary) {
    d.primary->Release();
    d.primary = nullptr;
  }
  d.primary_desc = DSBUFFERDESC{20, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr};
  if (d.ds->CreateSoundBuffer(&d.primary_desc, &d.primary, nullptr) != DS_OK) {
    d.primary = nullptr;
    return fail(1055, "erreur create buffer Primary sound");
  }
  // Sets the output format of the primary buffer to the given PCM settings; see pcm_format for the
  // derived fields.
  WAVEFORMATEX f = pcm_format(rate, bits, channels);
  if (d.primary->SetFormat(&f) != DS_OK) return fail(1056, "erreur Set Format");
  return 0;
}

// With wanted 0 and an output pointer, takes the lowest free handle: if 1 and 2 are in use, 3 is
// returned. With wanted in range and free, takes exactly that handle. Every other case, including
// wanted 0 with a null pointer, fails with 1054.
int32_t CDirectSound::GetSoundBufferHandle(int32_t wanted, int32_t* handle) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (wanted == 0 && handle) {
    for (int32_t h = 1; h < kMaxHandles; ++h) {
      if (handles_[h].in_use == 0) {
        // -1 marks the slot reserved; only 0 counts as free.
        handles_[h].in_use = -1;
        *handle = h;
        return 0;
      }
    }
  } else if (wanted >= 1 && wanted < kMaxHandles && handles_[wanted].in_use == 0) {
    handles_[wanted].in_use = -1;
    if (handle) *handle = wanted;
    return 0;
  }
  return fail(1054, "too many handle opened!", "GetSoundBufferHandle error");
}

// Only drops the reservation: a buffer created on the handle stays and is not stopped.
// DSB_ReleaseSoundBuffer, by contrast, resets the whole entry.
int32_t CDirectSound::ReleaseSoundBufferHandle(int32_t handle) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (handle >= 1 && handle < kMaxHandles) handles_[handle].in_use = 0;
  return 0;
}

// With a handle pointer, any free handle is taken and wanted is ignored. Without one, the caller
// must name the handle in wanted, and 0 returns 1032. A device without a DirectSound object
// returns 0 and leaves *handle untouched.
int32_t CDirectSound::DSB_GetSoundBuffer(int32_t device, int32_t rate, int32_t bytes, int32_t bits,
                                         int32_t channels, int32_t* handle, int32_t wanted) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (device < 0 || device >= nb_devices_) return fail(1057, "NumSoundCard too High", "GetSoundBuffer ERROR");
  if (!devices_[device].ds) return 0;
  int32_t h = 0;
  if (handle) {
    if (int32_t e = GetSoundBufferHandle(0, &h)) return e;
    *handle = h;
  } else {
    if (wanted == 0) return 1032;
    if (int32_t e = GetSoundBufferHandle(wanted, &h)) return e;
  }
  Handle& e = handles_[h];
  // The format lives in the handle entry because the descriptor points at it, so it stays valid as
  // long as the descriptor does.
  e.format = pcm_format(rate, bits, channels);
  e.desc = DSBUFFERDESC{20, 0xE0, static_cast<DWORD>(bytes), 0, &e.format};
  if (devices_[device].ds->CreateSoundBuffer(&e.desc, &e.buffer, nullptr) != DS_OK) {
    e.buffer = nullptr;
    // On failure the reservation is dropped too, so a failed creation does not use up a handle.
    e.in_use = 0;
    return fail(1033, "erreur create buffer sound");
  }
  return 0;
}

int32_t CDirectSound::DSB_ReleaseSoundBuffer(int32_t handle) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (handle < 1 || handle >= kMaxHandles) return 0;
  Handle& e = handles_[handle];
  if (e.buffer) {
    e.buffer->Stop();
    e.buffer->Release();
  }
  // Clears the reservation as well, so the handle may be taken again.
  e = Handle{};
  return 0;
}

// The locked pointer and length are kept in the entry so that DSB_UnlockSoundBuffer can pass them
// back. With an invalid handle this returns 0 and writes neither output, so callers should preset
// *ptr, as DSB_ClearSoundBuffer does.
int32_t CDirectSound::DSB_LockSoundBuffer(int32_t handle, int32_t offset, int32_t length, void** ptr,
                                          int32_t* locked) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  IDirectSoundBuffer* b = buffer_of(handle);
  if (!b) return 0;
  Handle& e = handles_[handle];
  void* p2 = nullptr;
  DWORD n2 = 0;
  HRESULT hr = DS_OK;
  // A lost buffer is restored and the lock tried again, up to kLockRetries restores. Any other
  // error, or a buffer still lost after the last try, falls through to the check below.
  for (int tries = 0;; ++tries) {
    hr = b->Lock(static_cast<DWORD>(offset), static_cast<DWORD>(length), &e.lock_ptr, &e.lock_len, &p2, &n2, 0);
    if (hr != DSERR_BUFFERLOST || tries >= kLockRetries) break;
    if (b->Restore() != DS_OK) return fail(1036, "erreur restore Lock");
  }
  if (hr != DS_OK) {
    e.lock_ptr = nullptr;
    e.lock_len = 0;
    return fail(1037, "erreur Lock buffer sound");
  }
  if (p2) {  // a region that wraps is refused: callers write one run
    // The whole wrapped region is unlocked before failing, so no lock is left open on the buffer.
    b->Unlock(e.lock_ptr, e.lock_len, p2, n2);
    e.lock_ptr = nullptr;
    e.lock_len = 0;
    return fail(1037, "erreur Lock buffer sound");
  }
  if (ptr) *ptr = e.lock_ptr;
  if (locked) *locked = static_cast<int32_t>(e.lock_len);
  return 0;
}

int32_t CDirectSound::DSB_UnlockSoundBuffer(int32_t handle) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  IDirectSoundBuffer* b = buffer_of(handle);
  if (!b) return 0;
  Handle& e = handles_[handle];
  // Nothing locked is not an error, so an unmatched unlock returns 0.
  if (!e.lock_ptr) return 0;
  HRESULT hr = DS_OK;
  for (int tries = 0;; ++tries) {
    hr = b->Unlock(e.lock_ptr, e.lock_len, nullptr, 0);
    if (hr != DSERR_BUFFERLOST || tries >= kLockRetries) break;
    if (b->Restore() != DS_OK) return fail(1038, "erreur restore UnLock");
  }
  // The saved lock is forgotten whether or not the unlock succeeded, so a later unlock never
  // passes the same pointer again.
  e.lock_ptr = nullptr;
  e.lock_len = 0;
  return hr == DS_OK ? 0 : fail(1039, "erreur UnLock buffer sound");
}

// Because the mutex is recursive, the nested lock, fill and unlock all happen while this call
// holds it, so no other thread can reach the buffer in between. A failed lock returns 0 with its
// error already reported. The zeroed byte count is the length DirectSound actually locked.
int32_t CDirectSound::DSB_ClearSoundBuffer(int32_t handle, int32_t offset, int32_t length) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  void* p = nullptr;
  int32_t n = 0;
  if (DSB_LockSoundBuffer(handle, offset, length, &p, &n) != 0 || !p) return 0;
  std::memset(p, 0, static_cast<size_t>(n));
  return DSB_UnlockSoundBuffer(handle);
}

int32_t CDirectSound::DSB_GetSoundPosition(int32_t handle, int32_t* play, int32_t* write) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  IDirectSoundBuffer* b = buffer_of(handle);
  if (!b) return 0;
  DWORD status = 0;
  // The status read is not checked; it starts at 0, so a failed read counts as not lost.
  b->GetStatus(&status);
  // A lost buffer is restored before its cursors are read.
  if (status & DSBSTATUS_BUFFERLOST) {
    if (b->Restore() != DS_OK) return fail(1044, "erreur restore position");
  }
  DWORD p = 0, w = 0;
  if (b->GetCurrentPosition(&p, &w) != DS_OK) return fail(1045, "erreur position buffer sound");
  if (play) *play = static_cast<int32_t>(p);
  if (write) *write = static_cast<int32_t>(w);
  return 0;
}

int32_t CDirectSound::DSB_SetSoundPosition(int32_t handle, int32_t position) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  IDirectSoundBuffer* b = buffer_of(handle);
  if (!b) return 0;
  return b->SetCurrentPosition(static_cast<DWORD>(position)) == DS_OK
             ? 0
             : fail(1046, "erreur Set position buffer sound");
}

int32_t CDirectSound::DSB_SetSoundFrequency(int32_t handle, int32_t hertz) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  IDirectSoundBuffer* b = buffer_of(handle);
  if (!b) return 0;
  return b->SetFrequency(static_cast<DWORD>(hertz)) == DS_OK ? 0 : fail(1047, "erreur Set Freq");
}

// Volume here and pan below go to DirectSound unchanged, in its own units.
int32_t CDirectSound::DSB_SetSoundVolume(int32_t handle, int32_t volume) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  IDirectSoundBuffer* b = buffer_of(handle);
  if (!b) return 0;
  return b->SetVolume(volume) == DS_OK ? 0 : fail(1048, "erreur Set Volume");
}

int32_t CDirectSound::DSB_SetSoundPan(int32_t handle, int32_t pan) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  IDirectSoundBuffer* b = buffer_of(handle);
  if (!b) return 0;
  return b->SetPan(pan) == DS_OK ? 0 : fail(1049, "erreur Set Pan");
}

int32_t CDirectSound::DSB_PlaySound(int32_t handle, int32_t loop) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  IDirectSoundBuffer* b = buffer_of(handle);
  if (!b) return 0;
  // Any non-zero loop makes playback repeat until stopped.
  return b->Play(0, 0, loop ? DSBPLAY_LOOPING : 0) == DS_OK ? 0 : fail(1050, "erreur play Sound");
}

int32_t CDirectSound::DSB_StopSound(int32_t handle) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  IDirectSoundBuffer* b = buffer_of(handle);
  if (!b) return 0;
  return b->Stop() == DS_OK ? 0 : fail(1051, "erreur stop Sound");
}

// A *status of -1 means no buffer exists on the handle. That value is kept apart from
// DirectSound's status flags, where 0 means stopped.
int32_t CDirectSound::DSB_GetSoundStatus(int32_t handle, int32_t* status) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  IDirectSoundBuffer* b = buffer_of(handle);
  if (!b) {
    if (status) *status = -1;
    return 0;
  }
  DWORD s = 0;
  b->GetStatus(&s);
  if (s & DSBSTATUS_BUFFERLOST) {
    if (b->Restore() != DS_OK) return fail(1052, "erreur restore position");
    // The status is read again after a restore, so the reported flags no longer show the buffer as
    // lost.
    b->GetStatus(&s);
  }
  if (status) *status = static_cast<int32_t>(s);
  return 0;
}

// ---- flat interface -----------------------------------------------------------
// The global is cleared on delete, so a late call finds no object and
// returns 0 instead of using a destroyed one.
namespace {
// The single object behind every C_ function; C_CreateDirectSoundObject makes it and
// C_DeleteDirectSoundObject clears it.
CDirectSound* g_ds = nullptr;
}

int32_t C_CreateDirectSoundObject() {
  // Calling it again while an object exists keeps the existing one and its devices.
  if (!g_ds) g_ds = new CDirectSound;
  return 0;
}
int32_t C_DeleteDirectSoundObject() {
  delete g_ds;
  g_ds = nullptr;
  return 0;
}

// Each flat function returns its method's result, or 0 when no object exists, which is the same
// value the methods use for success.
#define FORWARD(call) return g_ds ? g_ds->call : 0
int32_t C_DS_InitDirectSound(HWND w) { FORWARD(DS_InitDirectSound(w)); }
int32_t C_DS_EnumSoundCard() { FORWARD(DS_EnumSoundCard()); }
int32_t C_DS_CloseDirectSound() { FORWARD(DS_CloseDirectSound()); }
int32_t C_DS_GetSoundCardInfo(int32_t d, char* n, char* t) { FORWARD(DS_GetSoundCardInfo(d, n, t)); }
int32_t C_DS_InitSoundCard(int32_t d, int32_t r, int32_t b, int32_t c) { FORWARD(DS_InitSoundCard(d, r, b, c)); }
int32_t C_GetSoundBufferHandle(int32_t w, int32_t* h) { FORWARD(GetSoundBufferHandle(w, h)); }
int32_t C_ReleaseSoundBufferHandle(int32_t h) { FORWARD(ReleaseSoundBufferHandle(h)); }
int32_t C_DSB_GetSoundBuffer(int32_t d, int32_t r, int32_t n, int32_t b, int32_t c, int32_t* h, int32_t w) {
  FORWARD(DSB_GetSoundBuffer(d, r, n, b, c, h, w));
}
int32_t C_DSB_ReleaseSoundBuffer(int32_t h) { FORWARD(DSB_ReleaseSoundBuffer(h)); }
int32_t C_DSB_LockSoundBuffer(int32_t h, int32_t o, int32_t n, void** p, int32_t* l) {
  FORWARD(DSB_LockSoundBuffer(h, o, n, p, l));
}
int32_t C_DSB_UnlockSoundBuffer(int32_t h) { FORWARD(DSB_UnlockSoundBuffer(h)); }
int32_t C_DSB_ClearSoundBuffer(int32_t h, int32_t o, int32_t n) { FORWARD(DSB_ClearSoundBuffer(h, o, n)); }
int32_t C_DSB_GetSoundPosition(int32_t h, int32_t* p, int32_t* w) { FORWARD(DSB_GetSoundPosition(h, p, w)); }
int32_t C_DSB_SetSoundPosition(int32_t h, int32_t p) { FORWARD(DSB_SetSoundPosition(h, p)); }
int32_t C_DSB_SetSoundFrequency(int32_t h, int32_t f) { FORWARD(DSB_SetSoundFrequency(h, f)); }
int32_t C_DSB_SetSoundVolume(int32_t h, int32_t v) { FORWARD(DSB_SetSoundVolume(h, v)); }
int32_t C_DSB_SetSoundPan(int32_t h, int32_t p) { FORWARD(DSB_SetSoundPan(h, p)); }
int32_t C_DSB_PlaySound(int32_t h, int32_t l) { FORWARD(DSB_PlaySound(h, l)); }
int32_t C_DSB_StopSound(int32_t h) { FORWARD(DSB_StopSound(h)); }
int32_t C_DSB_GetSoundStatus(int32_t h, int32_t* s) { FORWARD(DSB_GetSoundStatus(h, s)); }
#undef FORWARD
