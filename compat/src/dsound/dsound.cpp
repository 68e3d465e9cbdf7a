// DirectSound: one software device; secondary buffers are voices of the
// shared mixer (audio/mixer.h).  See compat/dsound.h for what is supported.
#include "compat/dsound.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "audio/mixer.h"
#include "com_object.h"

namespace {

using compat::audio::BufferVoice;
using compat::audio::mixer_mutex;

// Unsupported DirectSound use is not returned to the caller as an error. The message and the
// offending value go to stderr and the process aborts, so the first call that passes an unhandled
// flag stops the program.
[[noreturn]] void trap(const char* what, DWORD value) {
  std::fprintf(stderr, "compat: unsupported DirectSound use: %s (0x%X)\n", what, value);
  std::abort();
}

// These are the only secondary-buffer flags CreateSoundBuffer accepts; any other bit in dwFlags
// traps there.
constexpr DWORD kSecondaryFlags = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY |
                                  DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_STICKYFOCUS |
                                  DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;

// The primary buffer only keeps its format: the mixer has its own output.
class PrimaryBuffer final : public compat::ComObject<PrimaryBuffer, IDirectSoundBuffer> {
 public:
  // Both cursors always read 0, because no samples are ever played from the primary buffer.
  HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) override {
    if (play) *play = 0;
    if (write) *write = 0;
    return DS_OK;
  }
  HRESULT GetFormat(LPWAVEFORMATEX format, DWORD size, LPDWORD written) override {
    return copy_format(format_, format, size, written);
  }
  HRESULT GetVolume(LPLONG v) override { return v ? (*v = 0, DS_OK) : DSERR_INVALIDPARAM; }
  HRESULT GetPan(LPLONG p) override { return p ? (*p = 0, DS_OK) : DSERR_INVALIDPARAM; }
  HRESULT GetFrequency(LPDWORD) override { return DSERR_CONTROLUNAVAIL; }
  HRESULT GetStatus(LPDWORD s) override { return s ? (*s = 0, DS_OK) : DSERR_INVALIDPARAM; }
  // The primary buffer holds no samples, so it can never be locked for writing.
  HRESULT Lock(DWORD, DWORD, LPVOID*, LPDWORD, LPVOID*, LPDWORD, DWORD) override {
    return DSERR_PRIOLEVELNEEDED;
  }
  HRESULT Play(DWORD, DWORD, DWORD) override { return DS_OK; }
  HRESULT SetCurrentPosition(DWORD) override { return DSERR_INVALIDCALL; }
  // Only a format the mixer accepts is stored. cbSize is zeroed because only the fixed
  // WAVEFORMATEX part is kept, and that is the size GetFormat reports.
  HRESULT SetFormat(LPCWAVEFORMATEX f) override {
    if (!compat::audio::format_supported(f)) return DSERR_BADFORMAT;
    format_ = *f;
    format_.cbSize = 0;
    return DS_OK;
  }
  HRESULT SetVolume(LONG) override { return DS_OK; }
  HRESULT SetPan(LONG) override { return DS_OK; }
  HRESULT SetFrequency(DWORD) override { return DSERR_CONTROLUNAVAIL; }
  HRESULT Stop() override { return DS_OK; }
  HRESULT Unlock(LPVOID, DWORD, LPVOID, DWORD) override { return DSERR_INVALIDCALL; }
  HRESULT Restore() override { return DS_OK; }

  // Shared by both buffer classes. written always gets sizeof(WAVEFORMATEX), and a null dst is a
  // size query that succeeds only when written is given. Fewer than 16 bytes is rejected;
  // otherwise at most sizeof(WAVEFORMATEX) bytes are copied, truncating for a smaller dst.
  static HRESULT copy_format(const WAVEFORMATEX& src, LPWAVEFORMATEX dst, DWORD size, LPDWORD written) {
    if (written) *written = sizeof(WAVEFORMATEX);
    if (!dst) return written ? DS_OK : DSERR_INVALIDPARAM;
    if (size < 16) return DSERR_INVALIDPARAM;
    std::memcpy(dst, &src, size < sizeof(WAVEFORMATEX) ? size : sizeof(WAVEFORMATEX));
    return DS_OK;
  }

 private:
  // This is the format until SetFormat replaces it: PCM, 2 channels, 22050 Hz, 88200 bytes per
  // second, 4-byte frames, 16 bits.
  WAVEFORMATEX format_{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
};

// Each secondary buffer owns one mixer voice, v_, whose address is registered with the mixer for
// the buffer's whole life. Every read or change of its playback state takes mixer_mutex, because
// the mixer uses the same voice.
class SecondaryBuffer final : public compat::ComObject<SecondaryBuffer, IDirectSoundBuffer> {
 public:
  // The data starts silent and the playback rate starts at the format's own rate. The voice is
  // registered last, under the mixer lock, once it is fully set up.
  SecondaryBuffer(DWORD flags, DWORD bytes, const WAVEFORMATEX& f) : flags_(flags), format_(f) {
    format_.cbSize = 0;
    v_.fmt = compat::audio::to_format(&f);
    v_.data.assign(bytes, 0);  // a tail short of a whole frame is never played
    v_.freq = v_.fmt.rate;
    std::lock_guard<std::mutex> lock(mixer_mutex());
    compat::audio::add_voice(&v_);
  }
  // The voice is removed under the lock so the mixer no longer holds &v_ once the buffer is freed.
  ~SecondaryBuffer() {
    std::lock_guard<std::mutex> lock(mixer_mutex());
    compat::audio::remove_voice(&v_);
  }
  // pos keeps the frame index in its upper 32 bits, so the play cursor is that index times the
  // frame size: frame 250 with 4-byte frames gives byte 1000.
  HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) override {
    std::lock_guard<std::mutex> lock(mixer_mutex());
    compat::audio::sync_locked();
    DWORD block = v_.fmt.block();
    DWORD p = static_cast<DWORD>(v_.pos >> 32) * block;
    if (play) *play = p;
    if (write) {
      // The write cursor runs a little ahead of the play cursor (about 10 ms).
      DWORD ahead = v_.playing ? (v_.freq / 100 + 1) * block : 0;
      // At 22050 Hz with 4-byte frames the lead is (220 + 1) * 4 = 884 bytes, wrapped modulo the
      // buffer size. A stopped buffer has no lead, and an empty one reports 0.
      DWORD size = static_cast<DWORD>(v_.data.size());
      *write = size ? (p + ahead) % size : 0;
    }
    return DS_OK;
  }
  HRESULT GetFormat(LPWAVEFORMATEX format, DWORD size, LPDWORD written) override {
    return PrimaryBuffer::copy_format(format_, format, size, written);
  }
  // Volume, pan and frequency reads are refused unless the matching control flag was set at
  // creation; that check comes before the pointer check.
  HRESULT GetVolume(LPLONG v) override {
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (!v) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(mixer_mutex());
    *v = v_.volume;
    return DS_OK;
  }
  HRESULT GetPan(LPLONG p) override {
    if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (!p) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(mixer_mutex());
    *p = v_.pan;
    return DS_OK;
  }
  HRESULT GetFrequency(LPDWORD f) override {
    if (!(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    if (!f) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(mixer_mutex());
    *f = v_.freq;
    return DS_OK;
  }
  // LOOPING is only reported together with PLAYING, never for a stopped buffer.
  HRESULT GetStatus(LPDWORD s) override {
    if (!s) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(mixer_mutex());
    compat::audio::sync_locked();
    *s = (v_.playing ? DSBSTATUS_PLAYING : 0) | (v_.playing && v_.looping ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
  }
  // Returns pointers straight into the voice's byte array, so nothing is copied and Unlock has
  // nothing to commit. Flags other than the two handled ones trap.
  HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* p1, LPDWORD n1, LPVOID* p2, LPDWORD n2,
               DWORD flags) override {
    if (flags & ~(DSBLOCK_FROMWRITECURSOR | DSBLOCK_ENTIREBUFFER)) trap("Lock flags", flags);
    if (!p1 || !n1) return DSERR_INVALIDPARAM;
    DWORD size = static_cast<DWORD>(v_.data.size());
    // The write cursor replaces the caller's offset. GetCurrentPosition takes the mixer lock
    // itself, so Lock must not hold it at this point.
    if (flags & DSBLOCK_FROMWRITECURSOR) {
      DWORD play = 0;
      GetCurrentPosition(&play, &offset);
    }
    if (flags & DSBLOCK_ENTIREBUFFER) {
      offset = 0;
      bytes = size;
    }
    // These checks run after the flags have chosen offset and bytes. A zero-length lock, one
    // longer than the buffer, or one starting past its end is rejected.
    if (bytes == 0 || bytes > size || offset >= size) return DSERR_INVALIDPARAM;
    uint8_t* base = v_.data.data();
    // A lock that runs past the end wraps to the start. With size 1000, offset 900 and 300 bytes,
    // the first part is 100 bytes at 900 and the second is 200 bytes at 0.
    DWORD first = bytes <= size - offset ? bytes : size - offset;
    *p1 = base + offset;
    *n1 = first;
    if (first < bytes) {
      // A wrapping lock needs both second-part outputs. Without them it fails, but p1 and n1 have
      // already been written.
      if (!p2 || !n2) return DSERR_INVALIDPARAM;
      *p2 = base;
      *n2 = bytes - first;
    } else {
      if (p2) *p2 = nullptr;
      if (n2) *n2 = 0;
    }
    return DS_OK;
  }
  // The reserved and priority arguments are ignored. ensure_output runs before the mixer lock is
  // taken.
  HRESULT Play(DWORD, DWORD, DWORD flags) override {
    if (flags & ~DSBPLAY_LOOPING) trap("Play flags", flags);
    compat::audio::ensure_output();
    std::lock_guard<std::mutex> lock(mixer_mutex());
    compat::audio::sync_locked();
    v_.looping = (flags & DSBPLAY_LOOPING) != 0;
    v_.playing = true;  // a playing buffer goes on from where it is
    compat::audio::playing_changed_locked();
    return DS_OK;
  }
  // The byte position is rounded down to a frame start: 1002 with 4-byte frames becomes frame 250,
  // which is byte 1000. Positions at or past the end are rejected.
  HRESULT SetCurrentPosition(DWORD position) override {
    std::lock_guard<std::mutex> lock(mixer_mutex());
    compat::audio::sync_locked();
    if (position >= v_.data.size()) return DSERR_INVALIDPARAM;
    v_.pos = static_cast<uint64_t>(position / v_.fmt.block()) << 32;
    compat::audio::playing_changed_locked();
    return DS_OK;
  }
  HRESULT SetFormat(LPCWAVEFORMATEX) override { return DSERR_INVALIDCALL; }
  HRESULT SetVolume(LONG volume) override {
    return set_gain(DSBCAPS_CTRLVOLUME, volume, DSBVOLUME_MIN, DSBVOLUME_MAX, &BufferVoice::volume);
  }
  HRESULT SetPan(LONG pan) override {
    return set_gain(DSBCAPS_CTRLPAN, pan, DSBPAN_LEFT, DSBPAN_RIGHT, &BufferVoice::pan);
  }
  // DSBFREQUENCY_ORIGINAL is mapped to the format's rate before the range check, so that rate must
  // itself lie in range.
  HRESULT SetFrequency(DWORD frequency) override {
    if (!(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    if (frequency == DSBFREQUENCY_ORIGINAL) frequency = v_.fmt.rate;
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(mixer_mutex());
    compat::audio::sync_locked();
    v_.freq = frequency;
    compat::audio::playing_changed_locked();
    return DS_OK;
  }
  // Only the playing flag is cleared. The position stays, so a later Play resumes from it.
  HRESULT Stop() override {
    std::lock_guard<std::mutex> lock(mixer_mutex());
    compat::audio::sync_locked();
    v_.playing = false;
    return DS_OK;
  }
  // Writes went straight into the buffer during Lock, so only a null first pointer is an error.
  HRESULT Unlock(LPVOID p1, DWORD, LPVOID, DWORD) override {
    if (!p1) return DSERR_INVALIDPARAM;
    return DS_OK;
  }
  HRESULT Restore() override { return DS_OK; }

 private:
  // The volume or the pan: only with its control asked for at creation,
  // and within its range.
  HRESULT set_gain(DWORD control, LONG value, LONG low, LONG high, LONG BufferVoice::*field) {
    // The control is checked before the range, so an out-of-range value on a buffer without that
    // control gives CONTROLUNAVAIL. field picks the BufferVoice member to write, and set_gains
    // follows the change.
    if (!(flags_ & control)) return DSERR_CONTROLUNAVAIL;
    if (value < low || value > high) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(mixer_mutex());
    compat::audio::sync_locked();
    v_.*field = value;
    compat::audio::set_gains(v_);
    return DS_OK;
  }

  DWORD flags_;
  WAVEFORMATEX format_;
  BufferVoice v_;
};

class Device final : public compat::ComObject<Device, IDirectSound> {
 public:
  // Checks run in this order: output pointer, aggregation, descriptor size (20 bytes or the full
  // struct), then cooperative level. A device whose SetCooperativeLevel was never called therefore
  // refuses every buffer.
  HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* out, LPUNKNOWN outer) override {
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (outer) return DSERR_NOAGGREGATION;
    if (!desc || (desc->dwSize != 20 && desc->dwSize != sizeof(DSBUFFERDESC))) return DSERR_INVALIDPARAM;
    if (level_ == 0) return DSERR_PRIOLEVELNEEDED;
    // A primary buffer takes no size or format. Each request makes a new PrimaryBuffer object.
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
      if (desc->dwFlags & ~(DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN))
        trap("primary buffer flags", desc->dwFlags);
      if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
      *out = new (std::nothrow) PrimaryBuffer;
      return *out ? DS_OK : DSERR_OUTOFMEMORY;
    }
    if (desc->dwFlags & ~kSecondaryFlags) trap("buffer flags", desc->dwFlags);
    // The size must lie within the DirectSound limits and also hold at least one whole frame of
    // the requested format.
    if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
    if (!compat::audio::format_supported(desc->lpwfxFormat)) return DSERR_BADFORMAT;
    if (desc->dwBufferBytes < compat::audio::to_format(desc->lpwfxFormat).block()) return DSERR_INVALIDPARAM;
    compat::audio::ensure_output();
    *out = new (std::nothrow) SecondaryBuffer(desc->dwFlags, desc->dwBufferBytes, *desc->lpwfxFormat);
    return *out ? DS_OK : DSERR_OUTOFMEMORY;
  }
  HRESULT SetCooperativeLevel(HWND, DWORD level) override {
    if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
    level_ = level;
    return DS_OK;
  }

 private:
  DWORD level_ = 0;
};

}  // namespace

// Any explicit GUID fails with DSERR_NODRIVER. Output is started before the device object is made.
HRESULT DirectSoundCreate(LPCGUID guid, LPDIRECTSOUND* ds, LPUNKNOWN outer) {
  if (!ds) return DSERR_INVALIDPARAM;
  *ds = nullptr;
  if (outer) return DSERR_NOAGGREGATION;
  if (guid) return DSERR_NODRIVER;  // only the default device exists
  compat::audio::ensure_output();
  *ds = new (std::nothrow) Device;
  return *ds ? DS_OK : DSERR_OUTOFMEMORY;
}

HRESULT DirectSoundEnumerateA(LPDSENUMCALLBACKA callback, LPVOID context) {
  if (!callback) return DSERR_INVALIDPARAM;
  // One device is reported, with a null GUID, which is the only GUID DirectSoundCreate accepts.
  // The callback's return value is not used.
  callback(nullptr, "Primary Sound Driver", "", context);
  return DS_OK;
}
