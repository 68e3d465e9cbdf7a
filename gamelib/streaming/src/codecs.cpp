// The frame decoders, bound by name from the codec libraries when a video
// is opened: one RVF5 library per picture width for "UBB2" files, one RVF6
// library for "RVF6" files.
//
// A library is looked for in the folder set by the tests, then in the
// program's own folder, then through the system's library search path.
//
// A codec that failed to bind is never called (its pictures are
// not decoded); a video of another width re-binds its codec library; a
// failed logical-screen copy is reported.
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "streaming_internal.h"

namespace vorn::stream {
namespace {

std::string g_folder;

struct Rvf5 {
  HMODULE library = nullptr;
  Rvf5Entry entry[3] = {};  // widths 320, 500, 640
  int loaded = 0;
  int width = 0;  // the width it was loaded for
} g5;

struct Rvf6 : Rvf6Entries {
  HMODULE library = nullptr;
  int loaded = 0;
  std::string file;
} g6;

constexpr int kWidths[3] = {320, 500, 640};

int width_index(int width) {
  for (int i = 0; i < 3; ++i)
    if (kWidths[i] == width) return i;
  return -1;
}

std::string program_folder() {
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  if (n == 0 || n >= sizeof path) return {};
  std::string s(path, n);
  const size_t slash = s.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : s.substr(0, slash);
}

HMODULE load(const std::string& file) {
  for (const std::string& folder : {g_folder, program_folder()}) {
    if (folder.empty()) continue;
    if (HMODULE m = LoadLibraryA((folder + "/" + file).c_str())) return m;
  }
  return LoadLibraryA(file.c_str());
}

template <class F>
F bind(HMODULE library, const char* entry) {
  return reinterpret_cast<F>(GetProcAddress(library, entry));
}

void free6() {
  if (g6.library) FreeLibrary(g6.library);
  g6 = Rvf6{};
}

// Loads `file` and binds the four RVF6 entries; `name_in_report` gives the
// entry's name in the "GetProcAddress failed." reports (else empty text).
void load6(const std::string& file, bool name_in_report) {
  free6();
  g6.loaded = 1;
  g6.file = file;
  g6.library = load(file);
  if (!g6.library) {
    GL_QuitWithError("LoadLibrary failed.", file.c_str());
    return;
  }
  auto entry = [&](auto* slot, const char* name) {
    using F = std::remove_reference_t<decltype(*slot)>;
    *slot = bind<F>(g6.library, name);
    if (!*slot) GL_QuitWithError("GetProcAddress failed.", name_in_report ? name : "");
  };
  entry(&g6.init16, "_RVF6_Init_All_16");
  entry(&g6.init15, "_RVF6_Init_All_15");
  entry(&g6.decompression, "_RVF6_Decompression");
  entry(&g6.warp, "_RVF6_Decompression_Warp");
}

}  // namespace

void set_codec_folder(const std::string& folder) { g_folder = folder; }
const Rvf6Entries& rvf6_entries() { return g6; }

CodecView codec_view() {
  CodecView v{};
  v.rvf5_width = g5.library ? g5.width : 0;
  const int i = width_index(g5.width);
  v.rvf5_entry = i >= 0 && g5.entry[i];
  v.rvf6_library = g6.library ? g6.file : std::string();
  v.rvf6_entries[0] = g6.init16;
  v.rvf6_entries[1] = g6.init15;
  v.rvf6_entries[2] = g6.decompression;
  v.rvf6_entries[3] = g6.warp;
  return v;
}

int bound_rvf5(const uint8_t* picture, uint32_t size, const uint8_t* reference, uint8_t* destination, int32_t width,
               int32_t height) {
  const int i = width_index(width);
  if (i < 0 || g5.width != width || !g5.entry[i]) return 0;
  return g5.entry[i](picture, size, reference, destination, height);
}

void init_rvf6_tables(int32_t pixel_format) {
  if (pixel_format == 15) {
    if (g6.init15) g6.init15();
  } else if (g6.init16) {
    g6.init16();
  }
}

int bound_rvf6(const void* frame, uint32_t size, const void* reference, void* destination, void* second) {
  if (!g6.decompression) return 0;
  return g6.decompression(frame, size, reference, destination, second);
}

}  // namespace vorn::stream

using vorn::stream::g5;
using vorn::stream::g6;

GL_EXPORT void GL_LoadRvf5Codec(int32_t width) {
  if (g5.loaded && g5.width == width) return;
  GL_FreeRvf5Codec();
  g5.loaded = 1;
  g5.width = width;
  const int i = vorn::stream::width_index(width);
  if (i < 0) return;  // no library for this width: its pictures are not shown
  char file[32], entry[32];
  std::snprintf(file, sizeof file, "rvf5_%d.so", width);
  std::snprintf(entry, sizeof entry, "_RVF5_decomprime%d", width);
  g5.library = vorn::stream::load(file);
  if (!g5.library) {
    GL_QuitWithError("LoadLibrary failed.", file);
    return;
  }
  g5.entry[i] = vorn::stream::bind<Rvf5Entry>(g5.library, entry);
  if (!g5.entry[i]) GL_QuitWithError("GetProcAddress failed.", "");
}

GL_EXPORT void GL_FreeRvf5Codec() {
  if (g5.library) FreeLibrary(g5.library);
  g5 = vorn::stream::Rvf5{};
}

GL_EXPORT void GL_InitRvf6(int32_t width) {
  const std::string file = width == 512 ? "rvf6_512.so" : "rvf6_640.so";
  if (g6.loaded && g6.file == file) return;
  vorn::stream::load6(file, true);
}

GL_EXPORT void GL_InitWarp() {
  if (g6.loaded) return;
  vorn::stream::load6("rvf6_640.so", false);
}

GL_EXPORT void GL_CloseRvf6() { vorn::stream::free6(); }
GL_EXPORT void GL_CloseWarp() { vorn::stream::free6(); }

// A failed copy is reported as the library's failed blit.
GL_EXPORT void GL_CopyFromLogicalScreen(int32_t index) {
  if (!GL_CopyEcran(GL_GetNumLogicalScreen(), index)) GL_QuitWithError("DDRAW ERROR", "erreur blt");
}
GL_EXPORT void GL_CopyToLogicalScreen(int32_t index) {
  if (!GL_CopyEcran(index, GL_GetNumLogicalScreen())) GL_QuitWithError("DDRAW ERROR", "erreur blt");
}
