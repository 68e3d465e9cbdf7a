// The music streamer: one APC file at a time through a looping DirectSound
// buffer.  The main thread reads the file in blocks into a ring
// (C_LoadBlockMusic, before each message); a 10 ms periodic multimedia
// timer (TimerMusic, one block a tick at most) decodes blocks into the parts
// of the sound buffer behind the play position, pauses the buffer while the
// ring runs dry, marks the end and posts WM_NULL to the streamer's window
// then.
//
// The counters shared by the two threads are atomics: the main thread
// writes only the read side (_NbReadBlock, _OffsetReadBlock, _EndReadBlock),
// the timer only the decode side.
#pragma once

#include <atomic>
#include <cstdint>

#include <compat/mmsystem.h>
#include <compat/win32.h>

#include "platform/music_on.h"
#include "vorn/adpcm.h"

class CDirectSound;


extern int32_t _LEN_BLOCK_CPT;
extern int32_t _LEN_BLOCK_DCPT;
extern int32_t _NB_BLOCK;
extern int32_t _NB_BLOCK_DSOUND;
extern int32_t _Chan;
extern int32_t _Freq;
extern std::atomic<int32_t> _EndMusic;
extern std::atomic<int32_t> _EndReadBlock;
extern std::atomic<int32_t> _MusicPlaying;
extern std::atomic<int32_t> _NbReadBlock;
extern std::atomic<int32_t> _NbDcptBlock;
extern std::atomic<int32_t> _num_block_snd;
extern std::atomic<int32_t> _num_block_snd_play;
extern int32_t _MusicHandle;  // the sound buffer's handle; 0 when no music is open
extern HANDLE _MusicHandleFile;  // the open music file
extern CDirectSound* _C_DirectSound;

// Starts a file (the shell passes 0x2000, 80, 40).  1 when the music plays;
// 0 after one reported error, with the music switched off.
int32_t C_PlayMusic(HWND window, const char* path, int32_t block_size, int32_t ring_blocks,
                    int32_t buffer_parts);
int32_t C_LoadBlockMusic();
int32_t C_DcptBlockMusic();
void TimerMusic(UINT id, UINT msg, DWORD_PTR user, DWORD_PTR dw1, DWORD_PTR dw2);
void C_StopMusic();
void C_WaitForEndMusic(HWND window);
int32_t C_IsMusicFinished();
void MusicFade(int32_t direction);
void MusicFadeOut();
