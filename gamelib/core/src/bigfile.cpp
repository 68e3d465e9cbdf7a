// Big-file archive: the directory of the open archive, member slots and
// reads by position, the writer from a list file and member replacement.
//
// Reading checks the directory against the file before trusting it: entry
// count and names bounded by the header length, names NUL-terminated, every
// member's bytes inside the file, and the header length recomputed from the
// entries equal to the stored one.  A COMPRESS member is unpacked into its
// slot at the first access and then served by position like a stored one.
// One archive handle serves every thread: member reads hold a lock around
// the seek and the read.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "compat/bytes.h"
#include "compat/cp1252.h"
#include "libsvc_internal.h"

namespace {

// Every archive starts with a fixed header of this many bytes, followed by the directory; member
// data starts at the stored header length.
constexpr uint32_t kHeaderSize = 32;
// This is the fixed part of each directory entry. The name and one NUL follow it, so an entry
// takes at least 33 bytes.
constexpr uint32_t kEntrySize = 32;
// Caps the unpacked length of a COMPRESS member at stored times this, plus 16. A stored size of
// 100 allows at most 8016 bytes, which bounds the buffer that ensure_unpacked allocates.
constexpr uint64_t kMaxPackRatio = 80;  // see pack.cpp: 257 bytes from 3.25

// One directory entry. offset counts from the end of the header, not from the file's start. length
// is what readers see and stored is the bytes in the file; they differ only for packed members.
// Both writers set length2 equal to length.
struct Entry {
  std::string name;  // upper case, without NUL
  uint32_t length = 0;
  uint32_t length2 = 0;
  uint32_t stored = 0;
  uint32_t flags = 0;
  uint32_t offset = 0;
};

// An open member: an index into g_dir and a read position in 0..length. For a COMPRESS entry,
// unpacked holds the whole member after the first read, and resetting the slot drops it.
struct Slot {
  int entry = -1;  // -1 = free
  uint32_t pos = 0;
  std::unique_ptr<std::vector<uint8_t>> unpacked;
};

// Guards every global below. It is recursive, so a thread that already holds it can take it again.
std::recursive_mutex g_mu;
HANDLE g_archive = nullptr;
std::string g_archive_name;
std::vector<Entry> g_dir;
// Offset of member data in the file; kHeaderSize while no archive is open.
uint32_t g_header_len = kHeaderSize;
// Sum of the members' stored sizes, recomputed at open rather than taken from the header.
uint32_t g_data_len = 0;
// Indexed by handle minus GL_MEMBER_HANDLE_BASE; GL_OpenFileBigFile never hands out slot 0.
Slot g_slots[GL_MEMBER_SLOTS];

using Lock = std::lock_guard<std::recursive_mutex>;

bool archive_open() { return g_archive != nullptr && g_archive != INVALID_HANDLE_VALUE; }

void free_slots() {
  for (auto& s : g_slots) s = Slot{};
}

// Leaves the slots alone. Callers that drop the archive call free_slots first, so no slot keeps an
// entry index into a cleared directory.
void close_archive() {
  if (archive_open()) CloseHandle(g_archive);
  g_archive = nullptr;
  g_dir.clear();
  g_header_len = kHeaderSize;
  g_data_len = 0;
}

// Null unless h is a member handle whose slot is in use and whose entry index lies inside the
// current directory.
Slot* slot_of(DWORD h) {
  if (!vorn::is_member_handle(h)) return nullptr;
  Slot* s = &g_slots[h - GL_MEMBER_HANDLE_BASE];
  return s->entry >= 0 && static_cast<size_t>(s->entry) < g_dir.size() ? s : nullptr;
}

void fail(const char* caption, const std::string& what) { GL_QuitWithError(caption, what.c_str()); }

// Reads n bytes at an absolute offset of the archive.
bool read_at(uint64_t off, void* buf, uint32_t n) {
  // SetFilePointer gets the offset as a signed LONG with no high part, so offsets above 0x7FFFFFFF
  // are refused rather than wrapped.
  if (off > 0x7FFFFFFFu ||
      SetFilePointer(g_archive, static_cast<LONG>(off), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
    fail("ERREUR ReadFile", "Sur le fichier : " + g_archive_name);
    return false;
  }
  auto* p = static_cast<uint8_t*>(buf);
  uint32_t done = 0;
  // ReadFile may return fewer bytes than asked, so the loop runs until n. A zero count (end of
  // file) is a failure, which means true always means all n bytes were read.
  while (done < n) {
    DWORD got = 0;
    if (!ReadFile(g_archive, p + done, n - done, &got, nullptr) || got == 0) {
      fail("ERREUR ReadFile", "Sur le fichier : " + g_archive_name);
      return false;
    }
    done += got;
  }
  return true;
}

// The 32-byte header and the directory, as written to the file.
std::vector<uint8_t> serialize(const std::vector<Entry>& dir, uint32_t data_len) {
  uint32_t header_len = kHeaderSize;
  // The header length is computed first so the writer is sized exactly. For example, names "A.BIN"
  // and "B" give 32 + (32 + 6) + (32 + 2) = 104.
  for (auto& e : dir) header_len += kEntrySize + static_cast<uint32_t>(e.name.size()) + 1;
  compat::ByteWriter w(header_len);
  w.text("BigFile 1.00", 16);                // 0: version
  w.u32(static_cast<uint32_t>(dir.size()));  // 16: members
  w.u32(data_len);                           // 20: data length
  w.u32(header_len);                         // 24: header length
  w.u32(0);                                  // 28: dummy
  for (size_t i = 0; i < dir.size(); ++i) {
    const Entry& e = dir[i];
    w.u32(static_cast<uint32_t>(e.name.size()) + 1);  // 0: name length with NUL
    w.ptr();                                          // 4: in-memory pointer, 0
    w.u32(e.length);                                  // 8
    w.u32(e.length2);                                 // 12
    w.u32(e.stored);                                  // 16
    w.u32(e.flags);                                   // 20
    w.u32(e.offset);                                  // 24
    w.u32(i + 1 < dir.size() ? 1 : 0);                // 28: next
    w.bytes(e.name.data(), e.name.size());
    w.u8(0);
  }
  return w.take();
}

void print_directory(const std::vector<Entry>& dir) {
  for (size_t i = 0; i < dir.size(); ++i) {
    const Entry& e = dir[i];
    vorn::console_printf("%s Len= %u Flags= %u AdrDatas= %u Ptr Next= %u \n", e.name.c_str(), e.length,
                         e.flags, e.offset, i + 1 < dir.size() ? 1u : 0u);
  }
}

// Parses and checks the directory of an archive of `file_len` bytes.
bool parse_directory(const uint8_t* head, const std::vector<uint8_t>& rest, uint64_t file_len,
                     std::vector<Entry>* dir, uint32_t* header_len_out) {
  // Only the header's 32 bytes are read here; the stored data length is ignored.
  compat::ByteReader h(head, kHeaderSize);
  h.skip(16);
  uint32_t count = h.u32();
  h.u32();  // data length: recomputed
  uint32_t header_len = h.u32();
  // A header length below 32 or past the file's end can't serve as a bound for anything that
  // follows.
  if (header_len < kHeaderSize || header_len > file_len) return false;
  // Each entry needs at least 33 bytes, so a header length of 98 allows at most (98 - 32) / 33 = 2
  // entries. This caps the loop before any entry is read.
  if (count > (header_len - kHeaderSize) / (kEntrySize + 1)) return false;
  compat::ByteReader r(rest.data(), rest.size());
  uint64_t data_size = file_len - header_len;
  uint64_t computed = kHeaderSize;
  for (uint32_t i = 0; i < count; ++i) {
    Entry e;
    uint32_t name_len = r.u32();
    r.ptr();
    e.length = r.u32();
    e.length2 = r.u32();
    e.stored = r.u32();
    e.flags = r.u32();
    e.offset = r.u32();
    uint32_t next = r.u32();
    // r.ok() catches a fixed part that is cut short. name_len must fit in what is left, so the
    // name lies inside rest.
    if (!r.ok() || name_len == 0 || name_len > r.remaining()) return false;
    const char* name = reinterpret_cast<const char*>(r.here());
    // A NUL as the last byte also bounds strlen. Equal lengths rule out an earlier NUL inside the
    // name.
    if (name[name_len - 1] != 0 || std::strlen(name) != name_len - 1) return false;
    e.name = vorn::upper_copy(name);
    r.skip(name_len);
    // The next field must be 0 on the last entry and only there.
    if ((next == 0) != (i + 1 == count)) return false;
    // Stored bytes must lie inside the data area, which is the file length minus the header
    // length.
    if (uint64_t{e.offset} + e.stored > data_size) return false;
    // Stored members are read directly for their full length, so that length must fit too. For
    // packed members only the unpacked length is bounded, by the ratio.
    if (e.flags & GL_BIGFILE_COMPRESS) {
      if (e.length > uint64_t{e.stored} * kMaxPackRatio + 16) return false;
    } else if (uint64_t{e.offset} + e.length > data_size) {
      return false;
    }
    computed += kEntrySize + name_len;
    dir->push_back(std::move(e));
  }
  // The entries must add up to exactly the header length: no bytes left over and no overlap with
  // the data.
  if (computed != header_len) return false;
  *header_len_out = header_len;
  return true;
}

// Opens an archive and reads its directory; with `quiet` nothing is printed.
HANDLE open_archive(LPCSTR name, bool quiet) {
  // Drops every open member and the previous archive first, so earlier member handles become
  // invalid.
  free_slots();
  close_archive();
  HANDLE h = GL_FileOpen(name, GL_FILE_READDISK);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
  g_archive = h;
  g_archive_name = name;
  uint64_t file_len = GetFileSize(h, nullptr);
  uint8_t head[kHeaderSize];
  std::vector<uint8_t> rest;
  std::vector<Entry> dir;
  uint32_t header_len = 0;
  bool ok = file_len >= kHeaderSize && read_at(0, head, kHeaderSize);
  if (ok) {
    // The header length at byte 24 sizes the directory read. It is checked against the file before
    // the buffer is sized, and parse_directory checks it again.
    uint32_t hl = compat::load_le32(head + 24);
    ok = hl >= kHeaderSize && hl <= file_len;
    if (ok) {
      rest.resize(hl - kHeaderSize);
      // A 32-byte header has an empty directory and nothing more to read.
      ok = rest.empty() || read_at(kHeaderSize, rest.data(), static_cast<uint32_t>(rest.size()));
    }
  }
  // On any failure the archive is closed before the report, so no half-read directory stays open.
  if (!ok || !parse_directory(head, rest, file_len, &dir, &header_len)) {
    close_archive();
    fail("ERREUR OpenBigFile", std::string("Archive endommagée : ") + name);
    return INVALID_HANDLE_VALUE;
  }
  g_dir = std::move(dir);
  g_header_len = header_len;
  g_data_len = 0;
  for (auto& e : g_dir) g_data_len += e.stored;
  if (!quiet) {
    vorn::console_printf("Files in Header :\n");
    print_directory(g_dir);
    vorn::console_printf("\nLen Header : %u\n", g_header_len);
    // The 16-byte version field may lack a NUL; the zeroed 17-byte copy supplies one.
    char version[17] = {};
    std::memcpy(version, head, 16);
    vorn::console_printf("Version    : %s\n", version);
    vorn::console_printf("Nb Files   : %u\n", static_cast<unsigned>(g_dir.size()));
    vorn::console_printf("Len Datas  : %u\n", g_data_len);
    vorn::console_printf("Len Header : %u\n", g_header_len);
    vorn::console_printf("Dummy      : %u\n", compat::load_le32(head + 28));
  }
  return h;
}

// Unpacks a COMPRESS member into its slot once.
bool ensure_unpacked(Slot* s) {
  if (s->unpacked) return true;
  const Entry& e = g_dir[static_cast<size_t>(s->entry)];
  vorn::console_printf("Packed File ! \n");
  std::vector<uint8_t> stored(e.stored);
  // Stored bytes start at header length plus offset; an empty member skips the read.
  if (e.stored && !read_at(uint64_t{g_header_len} + e.offset, stored.data(), e.stored)) return false;
  auto out = std::make_unique<std::vector<uint8_t>>(e.length);
  int64_t n = vorn::lz_unpack(stored.data(), stored.size(), out->data(), out->size());
  // Any count other than exactly length means a damaged member. Nothing is kept in the slot, so
  // the next read tries again.
  if (n != static_cast<int64_t>(e.length)) {
    fail("ERREUR ReadFile", "Membre compressé endommagé : " + e.name);
    return false;
  }
  s->unpacked = std::move(out);
  return true;
}

bool key_pressed() {
  // When stdin is not a terminal this never reports a key, so such a run can't be aborted.
  if (!isatty(STDIN_FILENO)) return false;
  pollfd p{STDIN_FILENO, POLLIN, 0};
  // With a timeout of 0 the poll only checks; the pending input is not consumed.
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

struct ListLine {
  std::string name;
  uint32_t flags;
};

// List file: one member per line, a name, blanks, tabs or backspaces, then
// an optional flag word ("COMPRESS").  CR LF and LF lines alike.
bool read_list(LPCSTR list, std::vector<ListLine>* out) {
  HANDLE h = GL_FileOpen(list, GL_FILE_READDISK);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return false;
  DWORD len = GL_FileGetLen(h);
  // INVALID_FILE_SIZE gives an empty text and so an empty list.
  std::string text(len == INVALID_FILE_SIZE ? 0 : len, '\0');
  text.resize(GL_FileRead(h, text.data(), static_cast<DWORD>(text.size())));
  GL_FileClose(h);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    size_t i = 0;
    while (i < line.size() && static_cast<unsigned char>(line[i]) > ' ') ++i;
    std::string name = line.substr(0, i);
    while (i < line.size() && (line[i] == ' ' || line[i] == '\b' || line[i] == '\t')) ++i;
    std::string word = line.substr(i);
    while (!word.empty() && static_cast<unsigned char>(word.back()) <= ' ') word.pop_back();
    // Blank lines, and lines that start with a blank, are skipped.
    if (name.empty()) continue;
    out->push_back({name, GL_GetFlags(word.c_str())});
  }
  // Returns false only when the list can't be opened.
  return true;
}

}  // namespace

namespace vorn {

bool bigfile_is_open() {
  Lock l(g_mu);
  return archive_open();
}

int64_t bigfile_seek(DWORD h, int64_t distance, DWORD method) {
  Lock l(g_mu);
  Slot* s = slot_of(h);
  if (!s || !archive_open()) return -1;
  int64_t len = g_dir[static_cast<size_t>(s->entry)].length;
  int64_t pos = s->pos;
  switch (method) {
    case FILE_BEGIN:
      pos = distance;
      break;
    case FILE_CURRENT:
      pos += distance;
      break;
    case FILE_END:
      // With length 100, a distance of 10 or -10 both give 90.
      pos = len - (distance < 0 ? -distance : distance);
      break;  // counted back from the end
    default:
      // An unknown method returns -1 and leaves the position unchanged.
      return -1;
  }
  // Starting at position 20 with length 100, FILE_CURRENT +150 stops at 100 and -50 stops at 0.
  // The clamped position is returned.
  if (pos < 0) pos = 0;
  if (pos > len) pos = len;
  s->pos = static_cast<uint32_t>(pos);
  return pos;
}

}  // namespace vorn

GL_EXPORT HANDLE GL_OpenBigFile(LPCSTR name) {
  Lock l(g_mu);
  // A null name is tried as the empty string and fails like any missing file.
  return open_archive(name ? name : "", false);
}

GL_EXPORT void GL_CloseBigFile() {
  Lock l(g_mu);
  free_slots();
  close_archive();
}

GL_EXPORT DWORD GL_OpenFileBigFile(LPCSTR name) {
  Lock l(g_mu);
  if (!archive_open() || !name) return 0;
  // Names are compared in upper case, so case is ignored; the first match wins.
  std::string key = vorn::upper_copy(name);
  for (size_t i = 0; i < g_dir.size(); ++i) {
    if (g_dir[i].name != key) continue;
    // Starting at 1 means the handle GL_MEMBER_HANDLE_BASE itself is never returned.
    for (int slot = 1; slot < GL_MEMBER_SLOTS; ++slot) {
      if (g_slots[slot].entry >= 0) continue;
      g_slots[slot] = Slot{static_cast<int>(i), 0, nullptr};
      const Entry& e = g_dir[i];
      vorn::console_printf("\n\nFichier trouvé : %s\n", e.name.c_str());
      vorn::console_printf("Len       : %u\n", e.length);
      vorn::console_printf("Flags     : %u\n", e.flags);
      vorn::console_printf("Adr Datas : %u\n\n", e.offset);
      return GL_MEMBER_HANDLE_BASE + static_cast<DWORD>(slot);
    }
    return 0;  // every slot taken
  }
  // Returns 0 when the archive is closed, the name is null or the name is not in the directory.
  return 0;
}

GL_EXPORT DWORD GL_CloseFileBigFile(DWORD handle) {
  Lock l(g_mu);
  if (!vorn::is_member_handle(handle)) return 0;
  DWORD slot = handle - GL_MEMBER_HANDLE_BASE;
  // Resetting the slot also frees its unpacked buffer. The return is the slot index, or 0 for a
  // non-member handle.
  g_slots[slot] = Slot{};
  return slot;
}

GL_EXPORT int32_t GL_ReadFileBigFile(DWORD handle, void* buffer, DWORD bytes) {
  Lock l(g_mu);
  Slot* s = slot_of(handle);
  if (!archive_open() || !s) return -1;
  const Entry& e = g_dir[static_cast<size_t>(s->entry)];
  // At or past the end the read returns 0; -1 is only for a bad handle or a closed archive.
  if (s->pos >= e.length) return 0;
  // Example: with length 100, position 90 and 64 bytes asked, 10 bytes are read, the position
  // becomes 100 and the next call returns 0.
  DWORD n = bytes < e.length - s->pos ? bytes : e.length - s->pos;
  // Keeps n within int32_t so the return can't turn negative.
  if (n > 0x7FFFFFFF) n = 0x7FFFFFFF;
  if (e.flags & GL_BIGFILE_COMPRESS) {
    // A failed unpack or read returns 0 after its report, and the position doesn't move.
    if (!ensure_unpacked(s)) return 0;
    std::memcpy(buffer, s->unpacked->data() + s->pos, n);
  } else if (!read_at(uint64_t{g_header_len} + e.offset + s->pos, buffer, n)) {
    return 0;
  }
  s->pos += n;
  return static_cast<int32_t>(n);
}

GL_EXPORT DWORD GL_GetFileSizeBigFile(DWORD handle) {
  Lock l(g_mu);
  Slot* s = slot_of(handle);
  // This is the unpacked length, the size that reads and seeks see; 0 for an unusable handle.
  return s ? g_dir[static_cast<size_t>(s->entry)].length : 0;
}

GL_EXPORT DWORD GL_GetFlags(LPCSTR word) {
  return word && compat::cp1252_iequal(word, "COMPRESS") ? GL_BIGFILE_COMPRESS : 0;
}

GL_EXPORT int32_t GL_ReplaceFileBigFile(LPCSTR archive, LPCSTR member, DWORD flags) {
  Lock l(g_mu);
  if (!archive || !member) return -1;
  std::string key = vorn::upper_copy(member);
  // Opening prints the directory and drops any member handles and the archive that was open
  // before.
  if (open_archive(archive, false) == INVALID_HANDLE_VALUE) return -1;
  uint64_t archive_len = GetFileSize(g_archive, nullptr);
  // The directory is copied and the archive closed before the file is rewritten.
  std::vector<Entry> dir = g_dir;
  uint32_t header_len = g_header_len;
  free_slots();
  close_archive();
  size_t idx = dir.size();
  for (size_t i = 0; i < dir.size(); ++i)
    if (dir[i].name == key) idx = i;
  if (idx == dir.size()) return -1;

  HANDLE src = GL_FileOpen(member, GL_FILE_READDISK);
  if (src == nullptr || src == INVALID_HANDLE_VALUE) return -1;
  DWORD size = GL_FileGetLen(src);
  std::vector<uint8_t> data(size == INVALID_FILE_SIZE ? 0 : size);
  data.resize(GL_FileRead(src, data.data(), static_cast<DWORD>(data.size())));
  GL_FileClose(src);
  bool packed = false;
  // packed tells whether the bytes were packed. If not, the COMPRESS flag is cleared below so
  // readers take the bytes as stored.
  if (flags & GL_BIGFILE_COMPRESS) data = vorn::pack_or_store(std::vector<uint8_t>(data), &packed);
  // The new bytes go after everything in the file (earlier replacements
  // included), so the offset is taken from the file's length.
  Entry& e = dir[idx];
  e.length = e.length2 = size;
  e.stored = static_cast<uint32_t>(data.size());
  e.flags = packed ? (flags | GL_BIGFILE_COMPRESS) : (flags & ~DWORD{GL_BIGFILE_COMPRESS});
  // Example: a 5000-byte archive with a 104-byte header gives offset 4896. The member's old bytes
  // stay in the file, unreferenced.
  e.offset = static_cast<uint32_t>(archive_len - header_len);
  // No name changes, so the new header has the old length and overwrites exactly the old
  // directory. Its data length becomes the new end of the data.
  std::vector<uint8_t> head = serialize(dir, e.offset + e.stored);

  HANDLE out = GL_FileOpen(archive, GL_FILE_WRITEOVER);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return -1;
  // The bytes first, then the directory that points at them: an archive
  // cut short by a failure keeps its old, valid directory.
  bool ok = GL_FileMoveIn(out, static_cast<int32_t>(archive_len)) == archive_len;
  ok = ok && GL_FileWrite(out, data.data(), static_cast<DWORD>(data.size())) == data.size();
  ok = ok && GL_FileMoveIn(out, 0) == 0;
  ok = ok && GL_FileWrite(out, head.data(), static_cast<DWORD>(head.size())) == head.size();
  GL_FileClose(out);
  // Returns 0 on success and -1 on any failure.
  return ok ? 0 : -1;
}

GL_EXPORT int32_t GL_CreateBigFile(LPCSTR archive, LPCSTR list) {
  Lock l(g_mu);
  free_slots();
  close_archive();  // members are read from the disk, never from an archive
  std::vector<ListLine> lines;
  if (!archive || !list || !read_list(list, &lines)) return 0;

  std::vector<Entry> dir;
  uint32_t offset = 0;
  // This first pass only sizes each file. Its offsets and stored sizes assume no packing and exist
  // only to reserve the header.
  for (auto& line : lines) {
    HANDLE h = GL_FileOpen(line.name.c_str(), GL_FILE_READDISK);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return 0;
    DWORD len = GL_FileGetLen(h);
    GL_FileClose(h);
    Entry e;
    e.name = vorn::upper_copy(line.name.c_str());
    e.length = e.length2 = e.stored = len;
    e.flags = line.flags;
    e.offset = offset;
    offset += len;
    dir.push_back(std::move(e));
  }
  HANDLE out = GL_FileOpen(archive, GL_FILE_CREATE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return 0;
  // The provisional header already has the final header length, since names don't change, so
  // member data written after it lands in the right place.
  std::vector<uint8_t> head = serialize(dir, offset);
  GL_FileWrite(out, head.data(), static_cast<DWORD>(head.size()));
  vorn::console_printf("Header :\n");
  print_directory(dir);

  vorn::console_printf("Files :\n");
  for (size_t i = 0; i < dir.size(); ++i) {
    HANDLE in = GL_FileOpen(lines[i].name.c_str(), GL_FILE_READDISK);
    if (in == nullptr || in == INVALID_HANDLE_VALUE) {
      GL_FileClose(out);
      return 0;
    }
    vorn::console_printf("Adding : %s", lines[i].name.c_str());
    Entry& e = dir[i];
    if (e.flags & GL_BIGFILE_COMPRESS) {
      bool packed = false;
      // Returns the number of bytes written for the member, packed or not.
      e.stored = vorn::pack_and_copy(out, in, &packed);
      if (!packed) e.flags &= ~DWORD{GL_BIGFILE_COMPRESS};  // stored as it stands
      vorn::console_printf(" %u Bytes Packed", e.stored);
    } else {
      GL_FileCopy(out, in);
    }
    GL_FileClose(in);
    // Pads names to 12 columns: a 9-character name gets 3 spaces, and a name of 12 or more gets
    // none.
    int pad = 12 - static_cast<int>(lines[i].name.size());
    vorn::console_printf("%*s = %u Octets\n", pad > 0 ? pad : 0, "", e.length);
    // Checked after each member. An abort returns 0 with the file closed as written so far.
    if (key_pressed()) {
      vorn::console_printf("Bigfile création Aborted !!!\n");
      GL_FileClose(out);
      return 0;
    }
  }
  // Offsets are recomputed from the actual stored sizes, which packing may have changed.
  uint32_t data_len = 0;
  for (auto& e : dir) {
    e.offset = data_len;
    data_len += e.stored;
  }
  head = serialize(dir, data_len);
  // The final header overwrites the provisional one in place; only this write decides the result.
  GL_FileMoveIn(out, 0);
  bool ok = GL_FileWrite(out, head.data(), static_cast<DWORD>(head.size())) == head.size();
  print_directory(dir);
  GL_FileClose(out);
  return ok ? 1 : 0;
}
