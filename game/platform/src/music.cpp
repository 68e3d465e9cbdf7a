// The music streamer (see platform/music.h).
//
// A track that cannot start (a file that cannot be opened, read or is not
// APC, a failed timer) fails once with its box and is left neither playing
// nor finished, so the shell does not retry it for ever; only a missing
// sound device switches the music off (Musique_On is saved with the game);
// fades after a stop or a failed start do nothing; the decoder skips a part
// it could not lock; the file is not read again once its end (or a failed
// read) was seen.  Boxes raised on the timer thread are shown by the main
// thread's next block read.  The end of a track posts WM_NULL to the
// streamer's window, so that a main loop that waits for messages starts the
// next track at once.
#include "platform/music.h"

#include <cstdio>
#include <cstring>

#include "platform/dsound_device.h"
#include "platform/wrappers.h"
#include "vorn/apc_music.h"

int32_t Musique_On = 0;

int32_t _LEN_BLOCK_CPT = 0;
int32_t _LEN_BLOCK_DCPT = 0;
int32_t _NB_BLOCK = 0;
int32_t _NB_BLOCK_DSOUND = 0;
int32_t _Chan = 0;
int32_t _Freq = 0;
std::atomic<int32_t> _EndMusic{1};
std::atomic<int32_t> _EndReadBlock{0};
std::atomic<int32_t> _MusicPlaying{0};
std::atomic<int32_t> _NbReadBlock{0};
std::atomic<int32_t> _NbDcptBlock{0};
std::atomic<int32_t> _num_block_snd{0};
std::atomic<int32_t> _num_block_snd_play{0};
int32_t _MusicHandle = 0;
CDirectSound* _C_DirectSound = nullptr;
CFiles* _C_Files = nullptr;
HANDLE _MusicHandleFile = INVALID_HANDLE_VALUE;

namespace {

HWND _MusicWindow = nullptr;
uint8_t* _BufferMusic = nullptr;
UINT _HandleTimerMusic = 0;
bool _PeriodBegun = false;
AdpcmStream _StreamAdpcm1{};
char _Err[1400];
char _MusicName[1024];  // the file of the track, for its errors
int32_t _last_num_snd_play0 = 0;
std::atomic<int32_t> _OffsetReadBlock{0};
int32_t _OffsetDcptBlock = 0;
std::atomic<int32_t> _InTimer{0};

void pump_one(HWND window) {
  MSG msg;
  if (window && PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// The streamer's failure at start: one box already shown; free what was
// taken.  Without a sound device the music is switched off; any other
// failure leaves the track not finished, so that it is not started again.
int32_t give_up(bool no_device = false) {
  C_StopMusic();
  if (no_device) Musique_On = 0;
  else _EndMusic = 0;
  return 0;
}

}  // namespace

int32_t C_PlayMusic(HWND window, const char* path, int32_t block_size, int32_t ring_blocks,
                    int32_t buffer_parts) {
  C_StopMusic();  // one track at a time
  if (block_size <= 0 || block_size > (1 << 20) || buffer_parts < 2 || ring_blocks <= buffer_parts) {
    CDirectSound::Error("Error", "Music: bad block layout");
    return give_up();
  }
  _LEN_BLOCK_CPT = block_size;
  _LEN_BLOCK_DCPT = 4 * block_size;
  _NB_BLOCK = ring_blocks;
  _NB_BLOCK_DSOUND = buffer_parts;
  _C_DirectSound = new CDirectSound;
  _C_Files = new CFiles;
  _MusicWindow = window;
  _C_DirectSound->DS_InitDirectSound(window);
  if (_C_DirectSound->NumDevices() == 0) return give_up(true);
  if (_C_DirectSound->DS_InitSoundCard(0, 22050, 16, 2) != 0) return give_up(true);

  _BufferMusic = static_cast<uint8_t*>(GlobalAlloc(GPTR, static_cast<size_t>(_NB_BLOCK) * _LEN_BLOCK_CPT));
  if (!_BufferMusic) {
    CDirectSound::Error("Error", "Music: out of memory");
    return give_up();
  }
  // The file layer reports its own failures (open, read) in its box.
  if (_C_Files->FileOpen(path, CFiles::kModeRead, &_MusicHandleFile) != 0) return give_up();
  std::snprintf(_MusicName, sizeof _MusicName, "%s", path ? path : "");
  uint32_t got = 0;
  if (_C_Files->FileRead(_MusicHandleFile, _BufferMusic, kApcHeaderSize, &got) != 0) return give_up();
  if (int32_t e = Adpcm_InitDecodeStream(_BufferMusic, kApcHeaderSize, &_StreamAdpcm1)) {
    Adpcm_GetErrorStringFile(e, _MusicName, _Err, sizeof _Err);
    CDirectSound::Error("Error", _Err);
    return give_up();
  }
  _Chan = _StreamAdpcm1.stereo ? 2 : 1;
  _Freq = static_cast<int32_t>(_StreamAdpcm1.rate);
  _EndMusic = 0;
  _EndReadBlock = 0;
  _MusicPlaying = 0;
  _last_num_snd_play0 = 0;
  _OffsetReadBlock = 0;
  _OffsetDcptBlock = 0;
  _NbReadBlock = 0;
  _NbDcptBlock = 0;
  _num_block_snd = 0;
  _num_block_snd_play = 0;
  _InTimer = 0;

  int32_t handle = 0;
  if (_C_DirectSound->DSB_GetSoundBuffer(0, _Freq, _LEN_BLOCK_DCPT * _NB_BLOCK_DSOUND, 16, _Chan, &handle, 0) != 0 ||
      handle == 0)
    return give_up();
  _MusicHandle = handle;

  while (C_LoadBlockMusic()) {
  }
  // The first part (the first call always decodes: parts >= 2); the timer
  // decodes the others.  No window message is handled meanwhile: one
  // handled while the state is half built could start a track inside this
  // start (a click on a clip), leaving two timers, one of them reading a
  // freed device.
  C_DcptBlockMusic();

  if (timeBeginPeriod(10) != TIMERR_NOERROR) {
    CDirectSound::Error("Timer Error", "timeBeginPeriod error");
    return give_up();
  }
  _PeriodBegun = true;
  _HandleTimerMusic = timeSetEvent(10, 10, TimerMusic, 0, TIME_PERIODIC);
  if (_HandleTimerMusic == 0) {
    CDirectSound::Error("Timer Error", "timeSetEvent Error");
    return give_up();
  }
  _C_DirectSound->DSB_PlaySound(_MusicHandle, 1);
  _EndReadBlock = 0;
  _EndMusic = 0;
  _MusicPlaying = 1;
  return 1;
}

int32_t C_LoadBlockMusic() {
  CDirectSound::ShowPendingErrors();
  if (_MusicHandle == 0 || _MusicHandleFile == INVALID_HANDLE_VALUE || !_C_Files) return 0;
  // Once the end is seen nothing more is read: a read that fails (the disc
  // taken out) would show its box again before every message.
  if (_EndReadBlock.load()) return 0;
  if (!vorn::apc::RingHasRoom(_NbReadBlock.load(), _NbDcptBlock.load(), _NB_BLOCK, _NB_BLOCK_DSOUND)) return 0;
  int32_t offset = _OffsetReadBlock.load(std::memory_order_relaxed);
  // A failed read shows the file layer's box; what it read is played and
  // the next read ends the track.
  uint32_t got = 0;
  _C_Files->FileRead(_MusicHandleFile, _BufferMusic + offset, static_cast<uint32_t>(_LEN_BLOCK_CPT), &got);
  if (got == 0) {
    _EndReadBlock = 1;
    return 0;
  }
  _OffsetReadBlock = static_cast<int32_t>(vorn::apc::NextBlock(static_cast<uint32_t>(offset),
                                                                static_cast<uint32_t>(_LEN_BLOCK_CPT),
                                                                static_cast<uint32_t>(_NB_BLOCK)));
  _NbReadBlock.fetch_add(1, std::memory_order_release);  // publishes the block's bytes
  return 1;
}

int32_t C_DcptBlockMusic() {
  if (_MusicHandle == 0 || !_C_DirectSound) return 0;
  if (_NbDcptBlock.load() >= _num_block_snd_play.load() + _NB_BLOCK_DSOUND - 1) return 0;
  const int32_t part = _num_block_snd.load();
  void* locked = nullptr;
  int32_t locked_len = 0;
  if (_C_DirectSound->DSB_LockSoundBuffer(_MusicHandle, part * _LEN_BLOCK_DCPT, _LEN_BLOCK_DCPT, &locked,
                                          &locked_len) != 0 ||
      !locked || locked_len != _LEN_BLOCK_DCPT)
    return 0;
  if (_NbDcptBlock.load() < _NbReadBlock.load(std::memory_order_acquire)) {
    if (int32_t e = vorn::apc::DecodeBlock(&_StreamAdpcm1, _BufferMusic + _OffsetDcptBlock,
                                           static_cast<uint32_t>(_LEN_BLOCK_CPT), _Chan, locked,
                                           Adpcm_DecodeStream_Music)) {
      Adpcm_GetErrorStringFile(e, _MusicName, _Err, sizeof _Err);
      CDirectSound::Error("Error !! ", _Err);
    }
    _NbDcptBlock.fetch_add(1);
    _OffsetDcptBlock = static_cast<int32_t>(vorn::apc::NextBlock(static_cast<uint32_t>(_OffsetDcptBlock),
                                                                 static_cast<uint32_t>(_LEN_BLOCK_CPT),
                                                                 static_cast<uint32_t>(_NB_BLOCK)));
    _num_block_snd = (part + 1) % _NB_BLOCK_DSOUND;
  } else {
    std::memset(locked, 0, static_cast<size_t>(_LEN_BLOCK_DCPT));
  }
  _C_DirectSound->DSB_UnlockSoundBuffer(_MusicHandle);
  return 1;
}

void TimerMusic(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
  if (_InTimer.exchange(1)) return;
  if (_MusicHandle != 0 && _C_DirectSound) {
    // A starving stream pauses instead of looping old sound, and plays again
    // when blocks arrive, or when the file has ended with parts to play:
    // no block arrives then, and a track stopped so would never end.
    const int32_t waiting = _NbReadBlock.load(std::memory_order_acquire) - _NbDcptBlock.load();
    const bool ended = _EndReadBlock.load() != 0;
    if (waiting > 1 || (ended && _num_block_snd_play.load() < _NbReadBlock.load())) {
      if (!_MusicPlaying) {
        _C_DirectSound->DSB_PlaySound(_MusicHandle, 1);
        _MusicPlaying = 1;
      }
    } else if (!ended && _MusicPlaying) {
      _MusicPlaying = 0;
      _C_DirectSound->DSB_StopSound(_MusicHandle);
    }
    int32_t play = 0, write = 0;
    _C_DirectSound->DSB_GetSoundPosition(_MusicHandle, &play, &write);
    // Every part the cursor entered since the last tick: a late tick sees
    // several, and counting one would hold the decoder back and the end
    // later and later.
    _num_block_snd_play.fetch_add(vorn::apc::PartsEntered(static_cast<uint32_t>(play),
                                                          static_cast<uint32_t>(_LEN_BLOCK_DCPT),
                                                          _NB_BLOCK_DSOUND, &_last_num_snd_play0));
    C_DcptBlockMusic();
    // The end: the cursor has entered as many parts as blocks were read.  A
    // late tick can see the cursor loop over old parts, so the file must
    // also be read and decoded to its end.
    if (_num_block_snd_play.load() >= _NbReadBlock.load() && _EndReadBlock.load() &&
        _NbDcptBlock.load() == _NbReadBlock.load() && !_EndMusic.exchange(1) && _MusicWindow)
      PostMessageA(_MusicWindow, WM_NULL, 0, 0);
  }
  _InTimer = 0;
}

void C_StopMusic() {
  if (_MusicHandle == 0 && !_C_DirectSound && !_C_Files && !_BufferMusic &&
      _MusicHandleFile == INVALID_HANDLE_VALUE)
    return;
  _EndMusic = 1;
  if (_HandleTimerMusic) {
    timeKillEvent(_HandleTimerMusic);  // waits for a running tick
    _HandleTimerMusic = 0;
  }
  if (_PeriodBegun) {
    timeEndPeriod(10);
    _PeriodBegun = false;
  }
  if (_C_DirectSound && _MusicHandle) _C_DirectSound->DSB_StopSound(_MusicHandle);
  _MusicPlaying = 0;
  if (_BufferMusic) GlobalFree(_BufferMusic);
  _BufferMusic = nullptr;
  if (_C_DirectSound && _MusicHandle) _C_DirectSound->DSB_ReleaseSoundBuffer(_MusicHandle);
  if (_MusicHandleFile != INVALID_HANDLE_VALUE) CloseHandle(_MusicHandleFile);
  _MusicHandleFile = INVALID_HANDLE_VALUE;
  if (_C_DirectSound) _C_DirectSound->DS_CloseDirectSound();
  _MusicHandle = 0;
  _MusicWindow = nullptr;
  delete _C_DirectSound;
  _C_DirectSound = nullptr;
  delete _C_Files;
  _C_Files = nullptr;
  CDirectSound::ShowPendingErrors();
}

void C_WaitForEndMusic(HWND window) {
  // A window closed meanwhile ends the wait.
  while (_MusicHandle != 0 && !_EndMusic && (!window || IsWindow(window))) {
    C_LoadBlockMusic();
    pump_one(window);
    Sleep(5);
  }
  C_StopMusic();
}

int32_t C_IsMusicFinished() { return _EndMusic.load() == 1 ? 1 : 0; }

void MusicFade(int32_t direction) {
  if (Musique_On != 1 || _MusicHandle == 0 || !_C_DirectSound) return;
  if (direction == 1) {
    for (int32_t att = 1500; att >= 2; att /= 2) {
      _C_DirectSound->DSB_SetSoundVolume(_MusicHandle, -att);
      Sleep(100);
    }
  } else {
    for (int32_t att = 2; att < 1499; att *= 2) {
      _C_DirectSound->DSB_SetSoundVolume(_MusicHandle, -att);
      Sleep(100);
    }
  }
}

void MusicFadeOut() {
  if (_MusicHandle == 0 || !_C_DirectSound) return;  // nothing playing: nothing to fade
  for (double att = 2; att < 3000; att *= 1.2) {
    _C_DirectSound->DSB_SetSoundVolume(_MusicHandle, -static_cast<int32_t>(att));
    Sleep(25);
  }
}
