// WAV files through the library's file layer.
//
// A scan that meets a short read near the end stops (it would otherwise
// step back for ever); a file that is not a WAV is closed after the
// report; GL_SaveWAV writes a canonical header (format size 16, RIFF size
// 36 + data size), since the 36 bytes as read are stale after a WAV with
// extra chunks or an 18-byte format chunk.
#include <cstring>
#include <string>

#include <compat/bytes.h>

#include "vorn/gl.h"
#include "sound_internal.h"

namespace {
uint8_t g_header[GL_WAV_HEADER_SIZE];  // the process's one header record
}

namespace vorn::sound {
uint32_t wav_data_size() { return compat::load_le32(g_header + 40); }
const uint8_t* wav_header() { return g_header; }
}  // namespace vorn::sound

GL_EXPORT HANDLE GL_OpenWAV(LPCSTR name) {
  HANDLE h = GL_FileOpen(name, GL_FILE_READ);
  if (h == INVALID_HANDLE_VALUE || h == nullptr) return nullptr;
  const std::string shown = name ? name : "";
  DWORD got = GL_FileRead(h, g_header, 36);
  if (got != 36 || std::memcmp(g_header, "RIFF", 4) != 0) {
    GL_FileClose(h);
    GL_QuitWithError("ERREUR OpenWav", ("le fichier : " + shown + " n'est pas un WAV !").c_str());
    return nullptr;
  }
  // The data chunk: one byte at a time from offset 36.
  uint8_t tag[4];
  for (;;) {
    if (GL_FileRead(h, tag, 4) != 4) {
      GL_FileClose(h);
      GL_QuitWithError("ERREUR OpenWav", ("DATA Not found : " + shown).c_str());
      return nullptr;
    }
    GL_FileRelatifMoveIn(h, -3);
    if (std::memcmp(tag, "data", 4) == 0) break;
  }
  GL_FileRelatifMoveIn(h, -1);
  if (GL_FileRead(h, g_header + 36, 8) != 8) {
    GL_FileClose(h);
    GL_QuitWithError("ERREUR OpenWav", ("DATA Not found : " + shown).c_str());
    return nullptr;
  }
  return h;
}

GL_EXPORT int32_t GL_GetWAVHeader(HANDLE h, void* buffer) {
  GL_FileRead(h, buffer, 36);
  return 1;
}

GL_EXPORT int32_t GL_CloseWAV(HANDLE h) { return GL_FileClose(h); }

GL_EXPORT DWORD GL_LoadWAV(LPCSTR name, void* buffer) {
  HANDLE h = GL_OpenWAV(name);
  if (!h) return 0;
  const DWORD size = vorn::sound::wav_data_size();
  GL_FileRead(h, buffer, vorn::sound::available(h, size));
  GL_FileClose(h);
  return size;
}

GL_EXPORT DWORD GL_SaveWAV(LPCSTR name, const void* samples) {
  const DWORD size = vorn::sound::wav_data_size();
  uint8_t out[GL_WAV_HEADER_SIZE];
  std::memcpy(out, g_header, sizeof out);
  std::memcpy(out, "RIFF", 4);
  compat::store_le32(out + 4, 36 + size);
  std::memcpy(out + 12, "fmt ", 4);
  compat::store_le32(out + 16, 16);
  std::memcpy(out + 36, "data", 4);
  HANDLE h = GL_FileOpen(name, GL_FILE_CREATE);
  if (h == INVALID_HANDLE_VALUE || h == nullptr) return 0;
  GL_FileWrite(h, out, sizeof out);
  if (size) GL_FileWrite(h, samples, size);
  GL_FileClose(h);
  return size;
}

namespace vorn::sound {
uint32_t available(HANDLE h, uint32_t wanted) {
  DWORD pos = GL_SetFilePointer(h, 0, nullptr, FILE_CURRENT);
  DWORD len = GL_FileGetLen(h);
  if (pos == INVALID_SET_FILE_POINTER || len == INVALID_FILE_SIZE || pos >= len) return 0;
  return wanted < len - pos ? wanted : len - pos;
}
}  // namespace vorn::sound
