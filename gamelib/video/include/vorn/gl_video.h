// The RVF video player: the container reader, the two play loops (GDI in
// the host window, DirectDraw full screen) and the DPCM sound track.
//
// One video plays at a time over one module-wide state.  A host plays a
// whole clip with GL_PlayRvfGDI or GL_PlayRvfDDRAW, or runs its own loop
// with the block, chunk, frame and sound calls.
//
// Errors: a file that cannot be read or breaks the format stops the video.
// Inside GL_PlayRvfGDI (the game's player) the error is shown as a message
// box on the host window in error mode 2, written to standard output in
// modes other than 3, and the call returns: the host goes on.  Elsewhere it
// goes through GL_QuitWithError like every library error.
#pragma once

#include <compat/win32.h>

#include <cstdint>

#include "vorn/gl_codecs.h"

#ifndef GL_EXPORT
#define GL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#define RVF_HEADER_SIZE 64

// ---- playing ----
// Plays `repetitions` times (below 2: once) in the host window, centred in
// its client area, paced by its sound.  Escape or the window's WM_CLOSE
// stops it.  pixel_format 15: RGB555 frames, else RGB565.  Returns 0.
GL_EXPORT int GL_PlayRvfGDI(const char* name, int32_t repetitions, int32_t pixel_format);
// Plays on the library's DirectDraw screens with `caption` drawn on each
// frame; frames without sound are paced at `frame_rate`.  A key, or a
// mouse button pressed during the video, stops it.  Returns 0.
GL_EXPORT int GL_PlayRvfDDRAW(const char* name, int32_t repetitions, int32_t pixel_format, const char* caption,
                              double frame_rate);

// ---- the container ----
// Opens the file, checks its header and copies it to `header` (64 bytes);
// null when the file was refused.
GL_EXPORT void* GL_OpenRvf(void* header, const char* name, int32_t pixel_format);
GL_EXPORT void GL_CloseRvf();
// The next frame block: the byte count read after its length word, or -1
// at the end of the video (or when the block is refused).
GL_EXPORT int32_t GL_load_one_block_ubb();
// Publishes the chunks of the block read last (picture, palette, sound,
// delta table).
GL_EXPORT void GL_search_blocks();

// ---- pictures ----
GL_EXPORT void GL_InitRvfScreen();
GL_EXPORT void GL_FreeRvfScreen();
// Decodes this frame's picture into the destination buffer (nothing when
// the block carried no picture).
GL_EXPORT void GL_dcpt_one_frame_ubb();
// Shows the shown buffer: through the host window's WM_PAINT, or, with
// full-screen DirectDraw, into `hdc` centred on the screen.
GL_EXPORT void GL_ConvertTrueColors(HDC hdc);
// Repaints the shown buffer centred in the host window's client area.
GL_EXPORT void GL_BlitImage();

// ---- sound ----
GL_EXPORT void GL_InitRvfSound();
GL_EXPORT void GL_CloseRvfSound();
GL_EXPORT void GL_StartRvfSound();
GL_EXPORT void GL_StopRvfSound();
// Waits (pumping messages, at most 5 s) for the half to fill and locks it;
// null when this frame has no sound or the stream is off.
GL_EXPORT void* GL_LockBufferSound();
// Decodes this frame's sound into `address` (the locked half): 0, or -1
// when there is nothing to decode.
GL_EXPORT int32_t GL_DcptOneBlockSound(void* address);
GL_EXPORT void GL_UnlockBufferSound();
GL_EXPORT void GL_AdjustFreqSoundRvf(uint32_t start_ms, uint32_t end_ms);

// For the library's players and the tests.
namespace vorn::rvf {
// The DPCM block decoders: `count` codes into `count` (mono) or
// 2 * (count / 2) (stereo) samples; the predictors carry over.
void dcpt_dpcm_mono(const uint8_t* codes, int16_t* out, uint32_t count, const int16_t* table, int16_t* predictor);
void dcpt_dpcm_stereo(const uint8_t* codes, int16_t* out, uint32_t count, const int16_t* table, int16_t predictor[2]);

// What the player holds (read-only views for tests and hosts).
struct View {
  int version;          // 5 or 6, 0 when closed
  int width, height;    // of the header
  int buffer_flag;      // 0: decode into A, 1: into B
  const uint8_t* shown; // the shown buffer's pixels (row 0 of the picture)
  int bytes_per_pixel;
  uint32_t sound_length;  // this frame's sound bytes
  int channels, half_size, started;
  uint32_t current_rate;
  const uint8_t* palette;  // 768 bytes, 6-bit triplets
};
View view();
// The wait of the sound track and of the DirectDraw pacing: by default a
// 1 ms sleep; tests on the manual clock advance the clock instead.
using WaitStep = void (*)();
void set_wait_step(WaitStep step);
}  // namespace vorn::rvf
