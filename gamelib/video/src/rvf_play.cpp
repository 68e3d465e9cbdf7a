// The library's two play loops: GL_PlayRvfGDI (the game's video window,
// paced by its sound) and GL_PlayRvfDDRAW (the demo player, full screen
// with a caption).
#include "vorn/rvf_player.h"

using vorn::rvf::Player;
using vorn::rvf::player;

namespace {

// One frame's sound: lock the half, decode into it, unlock.
void frame_sound() {
  // GL_DcptOneBlockSound writes into the half that was locked, so the lock must come first and the
  // unlock last.
  void* half = GL_LockBufferSound();
  GL_DcptOneBlockSound(half);
  GL_UnlockBufferSound();
}

void end_video() {
  GL_FreeRvfScreen();
  GL_StopRvfSound();
  GL_CloseRvfSound();
  GL_CloseRvf();
}

// Opens the file and makes the buffers and the sound timer; false when the
// video was refused.
bool start_video(const char* name, int32_t pixel_format) {
  uint8_t header[RVF_HEADER_SIZE];
  // GL_OpenRvf fills this buffer with the file's header.
  if (!GL_OpenRvf(header, name, pixel_format)) return false;
  GL_InitRvfScreen();
  // Sound is only set up when the screen buffers were made without error.
  if (!player().stopped) GL_InitRvfSound();
  if (player().stopped) {
    end_video();
    return false;
  }
  return true;
}

}  // namespace

GL_EXPORT int GL_PlayRvfGDI(const char* name, int32_t repetitions, int32_t pixel_format) {
  Player& p = player();
  // While gentle is set, fail reports a problem and stops the clip without quitting the host. The
  // previous setting is restored on return.
  const bool was_gentle = p.gentle;
  p.gentle = true;
  vorn::frame::close_requested() = 0;
  bool cancel = false;
  do {
    if (!start_video(name, pixel_format)) break;
    for (;;) {
      GL_GetMessages();
      // A negative result means the end of the file, a cut-short or bad block, or a stopped video.
      if (GL_load_one_block_ubb() < 0 || vorn::frame::close_requested()) break;
      GL_search_blocks();
      if (p.stopped) break;
      GL_dcpt_one_frame_ubb();
      if (p.stopped) break;
      if (!vorn::rvf::present_in_window()) break;
      frame_sound();
      GL_FlipScreen();
      if (GL_KeyHit(27) == 1) {
        cancel = true;
        break;
      }
    }
    // An error that stopped the clip also ends the repetitions.
    cancel = cancel || p.stopped;
    end_video();
  } while (!cancel && --repetitions > 0 && !vorn::frame::close_requested());
  p.gentle = was_gentle;
  return 0;
}

GL_EXPORT int GL_PlayRvfDDRAW(const char* name, int32_t repetitions, int32_t pixel_format, const char* caption,
                              double frame_rate) {
  Player& p = player();
  // If a key or button is already held at entry, mouse clicks cannot cancel until everything has
  // been released once. A key press cancels at any time.
  int armed = (GL_KbHit() || GL_MouseK()) ? 0 : 1;
  bool cancel = false;
  // For example, 25 frames per second gives 40 ms a frame; a rate of 0 or less disables pacing.
  const int32_t pace_ms = frame_rate > 0 ? static_cast<int32_t>(1000.0 / frame_rate) : 0;
  do {
    if (!start_video(name, pixel_format)) break;
    // The lead-in frame: decoded, never shown.
    if (GL_load_one_block_ubb() >= 0) {
      GL_search_blocks();
      GL_dcpt_one_frame_ubb();
      frame_sound();
      // Flipping the flag makes the next decode write the other buffer, with the lead-in picture
      // as its reference.
      vorn::rvf::buffer_flag() ^= 1;
      for (; !p.stopped;) {
        const int32_t t0 = GL_GetTime();
        GL_GetMessages();
        if (GL_load_one_block_ubb() < 0) break;
        GL_search_blocks();
        if (p.stopped) break;
        GL_dcpt_one_frame_ubb();
        if (p.stopped) break;
        const bool system_memory = vorn::rvf::present_on_screen(caption);
        const bool had_sound = p.sound != nullptr;
        frame_sound();
        if (system_memory) vorn::rvf::buffer_flag() ^= 1;
        else GL_FlipScreen();
        // Only frames without sound are held back by the timer.
        if (!had_sound && pace_ms > 0)
          while (GL_GetTime() - t0 < pace_ms) vorn::rvf::wait_step();
        if (!GL_KbHit() && !GL_MouseK() && !armed) armed = 1;
        if (GL_KbHit() || (GL_MouseK() && armed)) {
          // Pumps messages until every key and button has been released, or until waits_over
          // reports true, before cancelling.
          while ((GL_KbHit() || GL_MouseK()) && !vorn::frame::waits_over()) {
            GL_GetMessages2();
            vorn::rvf::wait_step();
          }
          cancel = true;
          break;
        }
      }
    }
    cancel = cancel || p.stopped;
    end_video();
  } while (!cancel && --repetitions > 0);
  return 0;
}
