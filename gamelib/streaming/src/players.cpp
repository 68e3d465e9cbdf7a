// The installer build's players: the file, chunk and presentation logic of
// the library's players, with the video read ahead by the reader thread
// (reader.cpp), frames decoded by the bound codec libraries (codecs.cpp)
// and the sound fed through the 64-block ring (apc_sound.cpp).
// GL_PlayRvfGDI writes its playback statistics in the window's title.
//
// A first block without sound plays the video silent; a file the ring
// cannot hold is refused; the reader thread has always ended before the
// ring is freed.
#include <cstdio>
#include <cstring>

#include "streaming_internal.h"

using vorn::rvf::fail;
using vorn::rvf::Player;
using vorn::rvf::player;

namespace vorn::stream {
namespace {

int g_break = 0;

ReadRing& ring() {
  static ReadRing* r = new ReadRing;
  return *r;
}

// The video file as the reader's source: the first fill in one read, later
// ones in 1024-byte pieces.  A file shorter than its header says is not
// read over: the video ends where its data does.
Source file_source(HANDLE file, bool whole) {
  Source s;
  s.read = [file, first = true](uint8_t* at, uint32_t bytes) mutable {
    if (first) {
      first = false;
      return static_cast<uint32_t>(GL_FileRead(file, at, bytes));
    }
    uint32_t done = 0;
    while (done < bytes) {
      const uint32_t piece = std::min(kPiece, bytes - done);
      const DWORD got = GL_FileRead(file, at + done, piece);
      done += got;
      if (got < piece) break;
    }
    return done;
  };
  if (whole) s.rewind = [file] { return GL_FileMoveIn(file, RVF_HEADER_SIZE) == RVF_HEADER_SIZE; };
  return s;
}

void pump() { GL_GetMessages2(); }

bool key_or_button() { return GL_KbHit() == 1 || GL_MouseK() != 0; }

// Takes the next block from the ring into the chunk walk; false at the end
// of the video.
bool take_block() {
  Player& p = player();
  const uint8_t* block = ring().next_block(pump);
  p.block_data = block;
  p.block_length = block ? ring().block_length() : 0;
  if (!block && ring().refused_block()) fail("Erreur Rvf", "Bloc incorrect");
  return block != nullptr;
}

struct Run {
  bool gdi = false;
  const char* caption = nullptr;
  int32_t pace_ms = 0;
  int armed = 1;
  bool cancel = false;  // no further repetition
  bool keyed = false;   // a key or button stopped GL_PlayRvfDDRAW
};

void free_codec(int version) {
  if (version == 5) GL_FreeRvf5Codec();
  else GL_CloseRvf6();
}

// One pass over the file.
void play_once(const char* name, int32_t pixel_format, Run& run) {
  Player& p = player();
  uint8_t header[RVF_HEADER_SIZE];
  if (!GL_OpenRvf(header, name, pixel_format)) {
    run.cancel = true;
    return;
  }
  const int version = p.version;
  GL_InitRvfScreen();
  bool ring_started = false;
  if (!p.stopped) {
    const uint32_t claimed = vorn::rvf::load32(header + 12);
    const uint32_t size = std::min(claimed, p.file_length);
    const uint32_t data = size > RVF_HEADER_SIZE ? size - RVF_HEADER_SIZE : 0;
    if (p.largest > kRingBytes - kMinRefill) {
      fail("Erreur Rvf", "Bloc trop grand");
    } else if (!ring().start(file_source(p.file, claimed <= p.file_length), data, p.largest,
                             vorn::rvf::load32(header + 16))) {
      fail("Erreur InitThread", "THandle NULL");
    } else {
      ring_started = true;
    }
  }
  if (ring_started && take_block()) {
    GL_search_blocks();
    GL_dcpt_one_frame_ubb();
    const bool with_sound = set_up_sound(run.gdi);
    if (with_sound) GL_StartRvfSound();
    first_sound_blocks();
    vorn::rvf::buffer_flag() ^= 1;
    bool more = ring().skip_block();
    GL_InitRvfSound();
    start_sound_ring();
    if (sound_started()) {
      const int32_t t0 = GL_GetTime();
      for (DWORD play = 0, write = 0; GL_GetTime() - t0 < 2000;) {
        GL_GetDirectSoundPosition(0, &play, &write);
        if (play != 0) break;
        pump();
        vorn::rvf::wait_step();
      }
    }
    while (more && !p.stopped) {
      const int32_t t0 = GL_GetTime();
      if (!take_block()) break;
      if (run.gdi && vorn::frame::close_requested()) {
        run.cancel = true;
        break;
      }
      GL_search_blocks();
      if (p.stopped) break;
      GL_dcpt_one_frame_ubb();
      if (p.stopped) break;
      const bool had_sound = p.sound != nullptr;
      if (run.gdi) {
        if (!vorn::rvf::present_in_window()) break;
        GL_FlipScreen();
      } else if (vorn::rvf::present_on_screen(run.caption)) {
        vorn::rvf::buffer_flag() ^= 1;
      } else {
        GL_FlipScreen();
      }
      void* block = GL_LockBufferSound();
      GL_DcptOneBlockSound(block);
      GL_UnlockBufferSound();
      if (!run.gdi && !had_sound && run.pace_ms > 0)
        while (GL_GetTime() - t0 < run.pace_ms) vorn::rvf::wait_step();
      if (sound_lead() > 32) {
        while (static_cast<uint32_t>(GL_GetTime() - t0) * 10u < block_duration()) {
          pump();
          vorn::rvf::wait_step();
        }
      }
      if (run.gdi) {
        const int32_t took = GL_GetTime() - t0;
        if (took > 0) {
          char title[512];
          std::snprintf(title, sizeof title, "%s, Img/Sec: %f, Num Img : %u, Avance Snd %u %u", name,
                        1000.0 / took, ring().frame_counter(), sound_lead(), 0u);
          if (HWND hwnd = vorn::frame::host_window()) SetWindowTextA(hwnd, title);
        }
        pump();
        if (key_or_button()) {
          run.cancel = true;
          break;
        }
      } else if (g_break) {
        pump();
        if (!key_or_button()) run.armed = 1;
        if (GL_KbHit() == 1 || (GL_MouseK() != 0 && run.armed)) {
          while (key_or_button() && !vorn::frame::waits_over()) {
            pump();
            vorn::rvf::wait_step();
          }
          ring().set_ended();
          run.keyed = true;
          run.cancel = true;
          break;
        }
      }
      ring().count_frame();
      more = ring().skip_block();
    }
  }
  // Ending: the reader leaves before anything it uses is freed.
  if (run.gdi) GL_StopRvfSound();
  ring().stop(pump);
  if (p.stopped) run.cancel = true;
  if (run.gdi) {
    GL_CloseRvfSound();
    free_codec(version);
    GL_FreeRvfScreen();
    GL_CloseRvf();
  } else {
    GL_FreeRvfScreen();
    GL_StopRvfSound();
    GL_CloseRvfSound();
    GL_CloseRvf();
    if (p.gdi_palette) DeleteObject(p.gdi_palette);
    p.gdi_palette = nullptr;
    free_codec(version);
  }
}

}  // namespace
}  // namespace vorn::stream

GL_EXPORT void GL_EnableBreakRvf(int32_t flag) { vorn::stream::g_break = flag; }

GL_EXPORT void* GL_OpenRvf(void* header, const char* name, int32_t pixel_format) {
  Player& p = player();
  p.installer = true;
  if (!vorn::rvf::open_file(name, pixel_format, header)) return nullptr;
  const int width = static_cast<int16_t>(p.header[8] | p.header[9] << 8);
  if (p.version == 5) {
    GL_LoadRvf5Codec(width);
    p.decode5 = &vorn::stream::bound_rvf5;
  } else {
    GL_InitRvf6(width);
    vorn::stream::init_rvf6_tables(pixel_format);
    p.decode6 = &vorn::stream::bound_rvf6;
  }
  return header ? header : p.header;
}

GL_EXPORT int GL_PlayRvfGDI(const char* name, int32_t repetitions, int32_t pixel_format) {
  Player& p = player();
  const bool was_gentle = p.gentle;
  p.gentle = true;
  vorn::frame::close_requested() = 0;
  vorn::stream::Run run;
  run.gdi = true;
  do {
    vorn::stream::play_once(name, pixel_format, run);
  } while (!run.cancel && --repetitions > 0 && !vorn::frame::close_requested());
  p.gentle = was_gentle;
  return 0;
}

GL_EXPORT int GL_PlayRvfDDRAW(const char* name, int32_t repetitions, int32_t pixel_format, const char* caption,
                              double frame_rate) {
  vorn::stream::Run run;
  run.caption = caption;
  run.pace_ms = frame_rate > 0 ? static_cast<int32_t>(1000.0 / frame_rate) : 0;
  run.armed = vorn::stream::key_or_button() ? 0 : 1;
  do {
    vorn::stream::play_once(name, pixel_format, run);
  } while (!run.cancel && --repetitions > 0);
  return run.keyed ? 1 : 0;
}
