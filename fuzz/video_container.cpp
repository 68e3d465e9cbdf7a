// The RVF container walk on arbitrary files: open, then read, walk and
// decode every block with the sound stream (no DirectSound here), in error
// mode 3 so that every refusal returns.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_commun.h"
#include "vorn/gl.h"
#include "vorn/gl_video.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  GL_SetErrorMode(3);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::Ecrire("clip.rvf", data, size);
  if (path.empty()) return 0;
  uint8_t header[RVF_HEADER_SIZE];
  if (!GL_OpenRvf(header, path.c_str(), size % 2 ? 15 : 16)) return 0;
  GL_InitRvfScreen();
  for (int frames = 0; frames < 64 && GL_load_one_block_ubb() >= 0; ++frames) {
    GL_search_blocks();
    GL_dcpt_one_frame_ubb();
    GL_DcptOneBlockSound(GL_LockBufferSound());
    GL_UnlockBufferSound();
    GL_FlipScreen();
  }
  GL_FreeRvfScreen();
  GL_CloseRvf();
  return 0;
}
