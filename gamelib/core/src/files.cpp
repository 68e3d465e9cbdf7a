// File layer: disk files and archive members under one set of calls.
//
// Handles: system handles from CreateFileA (small multiples of 4), member
// handles 0x100000 + slot.  Anything else at or above 0x100000 is no handle.
// Member seeks follow GL_SetFilePointer's member rules in every call, and
// packed members are unpacked once and read by position (bigfile.cpp).
#include <cstdio>
#include <cstring>

#include "compat/cp1252.h"
#include "compat/host_files.h"
#include "libsvc_internal.h"

namespace vorn {

// Formats into a 1024-byte buffer, so longer output is cut; the text is taken as CP1252 and
// written to stdout as UTF-8.
void console_printf(const char* fmt, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  if (n < 0) return;
  // The length comes from strlen rather than n, because when the text is cut n still counts the
  // full formatted length, past the end of the buffer.
  std::string out = compat::cp1252_to_utf8(std::string_view(buf, std::strlen(buf)));
  std::fwrite(out.data(), 1, out.size(), stdout);
}

// A null name gives an empty string; each byte goes through compat::cp1252_upper, which is why
// GL_ZipFile accepts "a" for "A".
std::string upper_copy(const char* name) {
  std::string s = name ? name : "";
  for (char& c : s) c = static_cast<char>(compat::cp1252_upper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace vorn

namespace {

// Name of the last disk file opened, for messages (cut to 259 bytes).
char g_current_name[260];
// When nonzero (set by SetBigFileDebug), GL_FileOpen tries the disk before the archive, and a file
// missing from both gives no report.
int32_t g_disk_first = 0;

void set_current_name(const char* name) { std::snprintf(g_current_name, sizeof g_current_name, "%s", name); }

// GL_QuitWithError returns in error mode 3, so every caller must still return its own failure
// value after this call.
void report(const char* caption, const char* name) {
  std::string text = std::string("Sur le fichier : ") + (name ? name : "");
  GL_QuitWithError(caption, text.c_str());
}

// A file of the disk; read, only a file a 32-bit length can tell (no
// device, no FIFO: compat::OpenFileBounded).
HANDLE open_disk(LPCSTR name, DWORD access, DWORD disposition) {
  // Writers get exclusive access (share mode 0) and a sequential-scan hint.
  if (access == GENERIC_READ) return compat::OpenFileBounded(name, compat::kLargestFile);
  return CreateFileA(name, access, 0, nullptr, disposition, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

}  // namespace

GL_EXPORT HANDLE GL_FileOpen(LPCSTR name, int32_t mode) {
  if (!name) name = "";
  HANDLE h = INVALID_HANDLE_VALUE;
  switch (mode) {
    case GL_FILE_READ:
    case GL_FILE_READDISK: {
      // Only GL_FILE_READ may come from the archive; GL_FILE_READDISK always opens the disk.
      bool archive = mode == GL_FILE_READ && vorn::bigfile_is_open();
      if (!g_disk_first) {
        if (archive) {
          DWORD m = GL_OpenFileBigFile(name);
          // A member handle returns here, before set_current_name, so later messages about it name
          // the last disk file opened.
          if (m) return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(m));
        }
        h = open_disk(name, GENERIC_READ, OPEN_EXISTING);
        if (h == INVALID_HANDLE_VALUE) {
          report("ERREUR OpenFile lecture", name);
          return INVALID_HANDLE_VALUE;
        }
      } else {
        h = open_disk(name, GENERIC_READ, OPEN_EXISTING);
        if (h == INVALID_HANDLE_VALUE) {
          // A missing member gives GL_OpenFileBigFile's 0, which goes back as a null handle rather
          // than INVALID_HANDLE_VALUE.
          if (archive) return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(GL_OpenFileBigFile(name)));
          return INVALID_HANDLE_VALUE;
        }
      }
      break;
    }
    case GL_FILE_CREATE:
    case GL_FILE_APPEND:
    case GL_FILE_WRITEOVER:
      // Only GL_FILE_CREATE makes or truncates the file; GL_FILE_APPEND and GL_FILE_WRITEOVER need
      // it to exist already.
      h = open_disk(name, GENERIC_WRITE, mode == GL_FILE_CREATE ? CREATE_ALWAYS : OPEN_EXISTING);
      if (h == INVALID_HANDLE_VALUE) {
        report("ERREUR OpenFile écriture", name);
        return INVALID_HANDLE_VALUE;
      }
      // Appending starts at the current end; writeover keeps position 0.
      if (mode == GL_FILE_APPEND)
        SetFilePointer(h, static_cast<LONG>(GetFileSize(h, nullptr)), nullptr, FILE_BEGIN);
      break;
    default:
      report("ERREUR OpenFile", name);
      return INVALID_HANDLE_VALUE;
  }
  set_current_name(name);
  return h;
}

// Member handles are read in one call; disk files in pieces of at most 512 bytes until the count
// is met or the file ends, e.g. 1300 bytes as 512, 512 and 276.
GL_EXPORT DWORD GL_FileRead(HANDLE h, void* buffer, DWORD bytes) {
  uintptr_t v = vorn::handle_value(h);
  if (vorn::is_member_handle(v)) {
    int32_t n = GL_ReadFileBigFile(static_cast<DWORD>(v), buffer, bytes);
    if (n < 0) {
      report("ERREUR ReadFile", g_current_name);
      return 0;
    }
    return static_cast<DWORD>(n);
  }
  auto* p = static_cast<uint8_t*>(buffer);
  DWORD total = 0;
  while (total < bytes) {
    DWORD piece = bytes - total < 512 ? bytes - total : 512;
    DWORD got = 0;
    // Values at or above the member base that are not member handles are refused without calling
    // ReadFile.
    if (v >= GL_MEMBER_HANDLE_BASE || !ReadFile(h, p + total, piece, &got, nullptr)) {
      report("ERREUR ReadFile", g_current_name);
      // After a failure the bytes already gathered are still returned.
      return total;
    }
    // At end of file the loop stops, so the result is smaller than bytes.
    if (got == 0) break;
    total += got;
  }
  return total;
}

GL_EXPORT DWORD GL_FileWrite(HANDLE h, const void* buffer, DWORD bytes) {
  DWORD done = 0;
  // One WriteFile call; a short write is reported and its count returned.
  if (vorn::handle_value(h) >= GL_MEMBER_HANDLE_BASE || !WriteFile(h, buffer, bytes, &done, nullptr) ||
      done != bytes) {
    report("ERREUR WriteFile", g_current_name);
  }
  return done;
}

GL_EXPORT int32_t GL_FileClose(HANDLE h) {
  uintptr_t v = vorn::handle_value(h);
  // Member closes always give 1; 0 comes only when GL_QuitWithError returns, in error mode 3.
  if (vorn::is_member_handle(v)) {
    GL_CloseFileBigFile(static_cast<DWORD>(v));
    return 1;
  }
  if (v >= GL_MEMBER_HANDLE_BASE || !CloseHandle(h)) {
    GL_QuitWithError("ERREUR CloseFile", "");
    return 0;
  }
  return 1;
}

GL_EXPORT DWORD GL_FileGetLen(HANDLE h) {
  uintptr_t v = vorn::handle_value(h);
  if (vorn::is_member_handle(v)) return GL_GetFileSizeBigFile(static_cast<DWORD>(v));
  // Refused values give INVALID_FILE_SIZE and are reported like a failed GetFileSize.
  DWORD n = v >= GL_MEMBER_HANDLE_BASE ? INVALID_FILE_SIZE : GetFileSize(h, nullptr);
  if (n == INVALID_FILE_SIZE) report("ERREUR File Get Len", g_current_name);
  return n;
}

GL_EXPORT DWORD GL_FileMoveIn(HANDLE h, int32_t position) {
  return GL_SetFilePointer(h, position, nullptr, FILE_BEGIN);
}

GL_EXPORT DWORD GL_FileRelatifMoveIn(HANDLE h, int32_t distance) {
  return GL_SetFilePointer(h, distance, nullptr, FILE_CURRENT);
}

// Copies in 2048-byte chunks until a read yields 0 or a write comes up short; the result is 0 in
// every case.
GL_EXPORT int32_t GL_FileCopy(HANDLE dst, HANDLE src) {
  uint8_t buf[2048];
  for (;;) {
    DWORD n = GL_FileRead(src, buf, sizeof buf);
    if (n == 0) break;
    if (GL_FileWrite(dst, buf, n) != n) break;
  }
  return 0;
}

namespace vorn {
// GL_FilePackAndCopy, telling whether the bytes written are packed.
DWORD pack_and_copy(HANDLE dst, HANDLE src, bool* packed) {
  *packed = false;
  // The length of a member comes from the archive, so both handle kinds work; the whole source is
  // held in memory.
  DWORD len = GL_FileGetLen(src);
  if (len == INVALID_FILE_SIZE) return 0;
  std::vector<uint8_t> data(len);
  DWORD got = GL_FileRead(src, data.data(), len);
  // Keeps only the bytes actually read.
  data.resize(got);
  std::vector<uint8_t> out = pack_or_store(data, packed);
  return GL_FileWrite(dst, out.data(), static_cast<DWORD>(out.size()));
}
}  // namespace vorn

GL_EXPORT DWORD GL_FilePackAndCopy(HANDLE dst, HANDLE src) {
  bool packed;
  return vorn::pack_and_copy(dst, src, &packed);
}

// Any path with attributes counts, directories included; a null name gives 0.
GL_EXPORT int32_t GL_IsFileExist(LPCSTR name) {
  return name && GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
}

GL_EXPORT char* GL_FileBrowse(LPCSTR title, LPCSTR default_ext, LPCSTR filter, int32_t kind) {
  // Static buffers: the returned path is overwritten by the next call.
  static char path[256], file_title[256];
  return compat::browse_for_file(vorn::frame::host_window(), title, default_ext, filter, kind, path, file_title,
                                 sizeof path)
             ? path
             : nullptr;
}

GL_EXPORT void GL_CreateList() {}

GL_EXPORT int32_t SetBigFileDebug(int32_t flag) {
  g_disk_first = flag;
  return flag;
}

// Access, sharing and creation arguments are ignored; this always opens for reading, archive first
// unless disk-first is set.
GL_EXPORT HANDLE GL_CreateFile(LPCSTR name, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) {
  HANDLE h = GL_FileOpen(name, GL_FILE_READ);
  // The null handle of a disk-first miss becomes INVALID_HANDLE_VALUE.
  return h == nullptr ? INVALID_HANDLE_VALUE : h;
}

GL_EXPORT BOOL GL_ReadFile(HANDLE h, LPVOID buffer, DWORD bytes, LPDWORD read, LPOVERLAPPED) {
  DWORD n = GL_FileRead(h, buffer, bytes);
  if (read) *read = n;
  // Reports success whatever was read; *read carries the count.
  return 1;
}

GL_EXPORT BOOL GL_CloseHandle(HANDLE h) {
  GL_FileClose(h);
  return 1;
}

GL_EXPORT DWORD GL_GetFileSize(HANDLE h, LPDWORD high) {
  // Lengths are 32-bit, so the high part is always 0.
  if (high) *high = 0;
  return GL_FileGetLen(h);
}

GL_EXPORT DWORD GL_SetFilePointer(HANDLE h, LONG distance, PLONG, DWORD method) {
  uintptr_t v = vorn::handle_value(h);
  // Member handles seek through bigfile_seek only while the archive is open; a negative position
  // becomes INVALID_SET_FILE_POINTER. The high-part pointer is ignored, so moves stay within 32
  // bits.
  if (vorn::is_member_handle(v) && vorn::bigfile_is_open()) {
    int64_t pos = vorn::bigfile_seek(static_cast<DWORD>(v), distance, method);
    return pos < 0 ? INVALID_SET_FILE_POINTER : static_cast<DWORD>(pos);
  }
  // A member handle whose archive is closed lands here and is refused.
  if (v >= GL_MEMBER_HANDLE_BASE) return INVALID_SET_FILE_POINTER;
  return SetFilePointer(h, distance, nullptr, method);
}
