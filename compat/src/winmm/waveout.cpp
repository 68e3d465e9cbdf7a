// Wave-out: each open device is a queue of headers played in order by the
// shared mixer (audio/mixer.h).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "audio/mixer.h"
#include "compat/mmsystem.h"

namespace {

using compat::audio::mixer_mutex;
using compat::audio::WaveVoice;

// Open devices by handle value (1, 2, ...); guarded by the mixer mutex.
std::unordered_map<uintptr_t, std::unique_ptr<WaveVoice>>& devices() {
  // Allocated and never deleted, so the table stays usable during exit whatever order the
  // program's statics are destroyed in.
  static auto* d = new std::unordered_map<uintptr_t, std::unique_ptr<WaveVoice>>;
  return *d;
}
// Next handle value, guarded by the mixer mutex; it starts at 1 and only grows, so no handle is
// null and none is reused.
uintptr_t g_next = 1;

// The caller must hold the mixer mutex; an unknown handle gives nullptr.
WaveVoice* find(HWAVEOUT h) {
  auto it = devices().find(reinterpret_cast<uintptr_t>(h));
  return it == devices().end() ? nullptr : it->second.get();
}

// Header flags are loaded with acquire and stored with release ordering, so a thread that sees a
// flag change also sees the writes made before it.
DWORD flags_of(const WAVEHDR* h) { return __atomic_load_n(&h->dwFlags, __ATOMIC_ACQUIRE); }
void set_flags(WAVEHDR* h, DWORD f) { __atomic_store_n(&h->dwFlags, f, __ATOMIC_RELEASE); }

}  // namespace

// A single device, reached as 0 or as WAVE_MAPPER.
UINT waveOutGetNumDevs() { return 1; }

MMRESULT waveOutOpen(LPHWAVEOUT out, UINT device, LPCWAVEFORMATEX format, DWORD_PTR, DWORD_PTR,
                     DWORD flags) {
  // Any callback type but CALLBACK_NULL, or any flag besides WAVE_ALLOWSYNC and WAVE_FORMAT_QUERY,
  // aborts the program instead of returning an error.
  if ((flags & CALLBACK_TYPEMASK) != CALLBACK_NULL || (flags & ~(WAVE_ALLOWSYNC | WAVE_FORMAT_QUERY))) {
    std::fprintf(stderr, "compat: unsupported waveOutOpen flags 0x%X\n", flags);
    std::abort();
  }
  if (device != WAVE_MAPPER && device != 0) return MMSYSERR_BADDEVICEID;
  if (!format) return MMSYSERR_INVALPARAM;
  if (!compat::audio::format_supported(format)) return WAVERR_BADFORMAT;
  // A format query ends here, after the format check, so out may be null and no voice is made.
  if (flags & WAVE_FORMAT_QUERY) return MMSYSERR_NOERROR;
  if (!out) return MMSYSERR_INVALPARAM;
  compat::audio::ensure_output();
  auto v = std::make_unique<WaveVoice>();
  v->fmt = compat::audio::to_format(format);
  // The handle is taken, the voice added to the mixer and the table entry made under one lock, so
  // no caller sees one without the others.
  std::lock_guard<std::mutex> lock(mixer_mutex());
  uintptr_t id = g_next++;
  compat::audio::add_voice(v.get());
  devices()[id] = std::move(v);
  *out = reinterpret_cast<HWAVEOUT>(id);
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT h) {
  std::lock_guard<std::mutex> lock(mixer_mutex());
  compat::audio::sync_locked();
  WaveVoice* v = find(h);
  if (!v) return MMSYSERR_INVALHANDLE;
  // Close is refused while any header is queued; waveOutReset empties the queue first.
  if (!v->queue.empty()) return WAVERR_STILLPLAYING;
  compat::audio::remove_voice(v);
  devices().erase(reinterpret_cast<uintptr_t>(h));
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT h, LPWAVEHDR hdr, UINT size) {
  std::lock_guard<std::mutex> lock(mixer_mutex());
  if (!find(h)) return MMSYSERR_INVALHANDLE;
  // Only preparing needs lpData; unpreparing checks just the header and its size.
  if (!hdr || size < sizeof(WAVEHDR) || !hdr->lpData) return MMSYSERR_INVALPARAM;
  if (flags_of(hdr) & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  if (flags_of(hdr) & (WHDR_BEGINLOOP | WHDR_ENDLOOP)) {
    std::fprintf(stderr, "compat: wave-out loops are not supported\n");
    std::abort();
  }
  // Preparing only sets the flag, so preparing an already prepared header is not an error.
  set_flags(hdr, flags_of(hdr) | WHDR_PREPARED);
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT h, LPWAVEHDR hdr, UINT size) {
  std::lock_guard<std::mutex> lock(mixer_mutex());
  compat::audio::sync_locked();
  if (!find(h)) return MMSYSERR_INVALHANDLE;
  if (!hdr || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  if (flags_of(hdr) & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  set_flags(hdr, flags_of(hdr) & ~WHDR_PREPARED);
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT h, LPWAVEHDR hdr, UINT size) {
  std::lock_guard<std::mutex> lock(mixer_mutex());
  compat::audio::sync_locked();
  WaveVoice* v = find(h);
  if (!v) return MMSYSERR_INVALHANDLE;
  if (!hdr || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  DWORD f = flags_of(hdr);
  if (!(f & WHDR_PREPARED)) return WAVERR_UNPREPARED;
  if (f & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  // WHDR_DONE is cleared and WHDR_INQUEUE set; the caller's header is kept by pointer and must
  // stay valid until it leaves the queue.
  set_flags(hdr, (f & ~WHDR_DONE) | WHDR_INQUEUE);
  // pos belongs to the front header, so when this header becomes the front of an empty queue it
  // starts from zero.
  if (v->queue.empty()) v->pos = 0;
  v->queue.push_back(hdr);
  compat::audio::playing_changed_locked();
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutReset(HWAVEOUT h) {
  std::lock_guard<std::mutex> lock(mixer_mutex());
  compat::audio::sync_locked();
  WaveVoice* v = find(h);
  if (!v) return MMSYSERR_INVALHANDLE;
  // Every queued header is marked done and out of the queue without being played further; the
  // queue and pos are then emptied.
  for (WAVEHDR* hdr : v->queue) set_flags(hdr, (flags_of(hdr) | WHDR_DONE) & ~WHDR_INQUEUE);
  v->queue.clear();
  v->pos = 0;
  return MMSYSERR_NOERROR;
}
