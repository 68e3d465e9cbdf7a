// LHA archives: GL_ZipFile (add one file, extract the first member) and
// GL_ArjFile, over the -lh5- coder of lha_codec.cpp.
//
// Member header as written (level 1; S = name length + 25):
//   0 S, 1 checksum of the S bytes from offset 2, 2 method "-lh5-"/"-lh0-",
//   7 packed size, 11 original size, 15 DOS time 0x0000, 17 DOS date
//   0x2421 (1998-01-01), 19 attribute 0x20, 20 level 1, 21 name length,
//   22 name, then the CRC-16 of the data, the OS byte ' ' and an extended
//   header size of 0.
// Reading takes levels 0, 1 and 2, methods -lh0-, -lh4- and -lh5-, skips
// extended headers and checks every size against the header and the file.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "compat/bytes.h"
#include "compat/host_files.h"
#include "lha_codec.h"
#include "libsvc_internal.h"

namespace {

// Thrown only when GL_QuitWithError returns (error mode 3); GL_ZipFile, GL_ArjFile and lha::list
// catch it, so the open Source and Sink are closed by their destructors.
struct Stop {};  // a fatal error in error mode 3: the archiver stops

[[noreturn]] void fatal(const char* text) {
  GL_QuitWithError("ARJ Error", text);
  throw Stop{};
}

constexpr uint16_t kDosTime = 0x0000;
constexpr uint16_t kDosDate = (18 << 9) | (1 << 5) | 1;  // 1998-01-01
// Keeps S = name length + 25 within the one header byte: 230 + 25 = 255.
constexpr size_t kMaxName = 230;

struct Source {
  HANDLE h = INVALID_HANDLE_VALUE;
  // The file is closed when the Source leaves scope, on every return or throw.
  ~Source() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  bool open(LPCSTR name) {
    h = compat::OpenFileBounded(name, compat::kLargestFile);
    return h != INVALID_HANDLE_VALUE;
  }
  // Loops until n bytes arrive, a read fails or the file ends; a short count tells the caller.
  size_t read(void* buf, size_t n) {
    size_t done = 0;
    auto* p = static_cast<uint8_t*>(buf);
    while (done < n) {
      DWORD got = 0;
      if (!ReadFile(h, p + done, static_cast<DWORD>(n - done), &got, nullptr) || got == 0) break;
      done += got;
    }
    return done;
  }
  uint64_t left() {
    DWORD pos = SetFilePointer(h, 0, nullptr, FILE_CURRENT);
    DWORD size = GetFileSize(h, nullptr);
    // Bytes from the current position to the end, 0 if the position is past it.
    return size >= pos ? size - pos : 0;
  }
};

// The output: a file, or the caller's memory of `cap` bytes.
struct Sink {
  // Memory mode when mem is set, file mode otherwise; the handle is closed on destruction.
  HANDLE h = INVALID_HANDLE_VALUE;
  uint8_t* mem = nullptr;
  size_t cap = 0, pos = 0;
  ~Sink() { close(); }
  void close() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    h = INVALID_HANDLE_VALUE;
  }
  void write(const void* p, size_t n) {
    if (mem) {
      // Compared as n > cap - pos so pos + n cannot overflow; running out of memory is fatal, not
      // a short write.
      if (n > cap - pos) fatal("Unable to write");
      std::memcpy(mem + pos, p, n);
      pos += n;
      return;
    }
    DWORD done = 0;
    if (!WriteFile(h, p, static_cast<DWORD>(n), &done, nullptr) || done != n) fatal("Can't write");
  }
};

struct Member {
  vorn::lha::MemberInfo info;
  // For level 1 the header's packed size includes the extended headers, so this is smaller.
  uint32_t data_size = 0;  // packed bytes after the extended headers
};

// Skips extended headers of level 1 and 2 from `first`; returns their
// total size.  Takes a member name from a filename header.
uint64_t skip_ext(Source& in, uint32_t first, Member* m, bool announce) {
  // Each extended header ends with the 2-byte size of the next one, and 0 ends the chain. A type
  // 0x01 header holds the name between its type byte and that size, e.g. size 10 gives a 7-byte
  // name.
  uint64_t total = 0;
  uint32_t size = first;
  while (size) {
    // A size below 3 cannot hold the type byte and the next size.
    if (size < 3) fatal("Can't read");
    if (announce) vorn::console_printf("There's an extended header of size %u.\n", size);
    std::vector<uint8_t> ext(size);
    if (in.read(ext.data(), size) != size) fatal("Can't read");
    if (ext[0] == 0x01) m->info.name.assign(reinterpret_cast<char*>(ext.data()) + 1, size - 3);
    total += size;
    size = compat::load_le16(&ext[size - 2]);
  }
  return total;
}

// Reads the next member header; false at the end of the archive.
bool read_header(Source& in, Member* m, bool announce) {
  // 258 bytes: a level 0 or 1 header is S + 2 bytes with S at most 255.
  uint8_t h[256 + 2] = {};
  // A zero first byte, or end of file, ends the archive; add writes that zero after its member.
  if (in.read(h, 1) != 1 || h[0] == 0) return false;
  // The first 22 bytes, through the level byte at 20 and byte 21, are common to every level.
  if (in.read(h + 1, 21) != 21) fatal("Can't read");
  int level = h[20];
  *m = Member{};
  m->info.level = level;
  m->info.method.assign(reinterpret_cast<char*>(h) + 2, 5);
  m->info.packed = compat::load_le32(h + 7);
  m->info.original = compat::load_le32(h + 11);
  if (level == 0 || level == 1) {
    uint32_t s = h[0];
    // The header is S + 2 bytes and 22 are already read, so S - 20 remain.
    if (s < 22 || in.read(h + 22, s - 20) != s - 20) fatal("Can't read");
    uint8_t sum = 0;
    for (uint32_t i = 2; i < s + 2; ++i) sum = static_cast<uint8_t>(sum + h[i]);
    if (sum != h[1]) fatal("Header sum error");
    uint32_t nl = h[21];
    // Name and CRC need nl + 24 bytes; level 1 adds the OS byte and the next-size field, 3 more. A
    // header from add has exactly nl + 27.
    if (nl + 24 > s + 2 || (level == 1 && nl + 27 > s + 2)) fatal("Header sum error");
    m->info.name.assign(reinterpret_cast<char*>(h) + 22, nl);
    m->info.crc = compat::load_le16(h + 22 + nl);
    m->data_size = m->info.packed;
    if (level == 1) {
      // The first extended size sits in the header's last two bytes, at offset S.
      uint64_t ext = skip_ext(in, compat::load_le16(h + s), m, announce);
      if (ext > m->data_size) fatal("Can't read");
      m->data_size -= static_cast<uint32_t>(ext);
    }
  } else if (level == 2) {
    // Level 2 stores the whole header size in bytes 0 and 1, its CRC at 21 and the first extended
    // size at 24.
    uint32_t total = compat::load_le16(h);
    if (total < 26 || in.read(h + 22, 4) != 4) fatal("Can't read");
    m->info.crc = compat::load_le16(h + 21);
    uint64_t ext = skip_ext(in, compat::load_le16(h + 24), m, announce);
    if (ext + 26 != total && ext + 27 != total) fatal("Header sum error");  // one pad byte allowed
    if (ext + 27 == total && in.read(h, 1) != 1) fatal("Can't read");
    m->data_size = m->info.packed;
  } else {
    fatal("Header sum error");
  }
  // The data must fit in what remains of the file before anything is allocated for it.
  if (m->data_size > in.left()) fatal("Can't read");
  return true;
}

// Extracts a member whose header was just read into `out`.
void extract(Source& in, const Member& m, Sink& out, const char* shown) {
  const std::string& method = m.info.method;
  // Window bits: 13 for -lh5-, 12 for -lh4-, 0 for stored, -1 for anything else.
  int dicbit = method == "-lh5-" ? 13 : method == "-lh4-" ? 12 : method == "-lh0-" ? 0 : -1;
  std::vector<uint8_t> data(m.data_size);
  // The data is read even for an unknown method, so the file position still passes the member.
  if (in.read(data.data(), data.size()) != data.size()) fatal("Can't read");
  if (dicbit < 0) {
    // Shows the method's digit, or 0 when that character is not a digit.
    unsigned number =
        method.size() == 5 && method[3] >= '0' && method[3] <= '9' ? unsigned(method[3] - '0') : 0;
    vorn::console_printf("Unknown method: %u\n", number);
    return;
  }
  vorn::console_printf("Extracting %s ", shown);
  uint16_t crc = 0;
  auto put = [&](const uint8_t* p, size_t n) {
    out.write(p, n);
    crc = vorn::lha::crc16(crc, p, n);
    return true;
  };
  // Stored members go out in 8192-byte pieces and may not claim more bytes than were stored.
  if (dicbit == 0) {
    if (m.info.original > data.size()) fatal("Can't read");
    for (size_t at = 0; at < m.info.original; at += 8192)
      put(data.data() + at, std::min<size_t>(8192, m.info.original - at));
  } else if (!vorn::lha::decode(data.data(), data.size(), m.info.original, dicbit, put)) {
    fatal("Bad table");
  }
  // Closing first means the file is complete before the CRC message; for a memory sink it does
  // nothing.
  out.close();
  vorn::console_printf("\n");
  // A CRC mismatch is only reported; the output stays.
  if (crc != m.info.crc) vorn::console_printf("CRC error\n");
}

// Opens the output file, asking for another name at a terminal.
bool open_output(Sink& out, std::string* name) {
  // Keeps asking while stdin is a terminal; an empty line, end of input or a non-terminal stdin
  // gives up.
  for (;;) {
    out.h = CreateFileA(name->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out.h != INVALID_HANDLE_VALUE) return true;
    vorn::console_printf("Can't open %s\nNew filename: ", name->c_str());
    std::fflush(stdout);
    char line[kMaxName + 2] = {};
    if (!isatty(STDIN_FILENO) || !std::fgets(line, sizeof line, stdin)) line[0] = 0;
    line[std::strcspn(line, "\r\n")] = 0;
    if (!line[0]) {
      vorn::console_printf("Not extracted\n");
      return false;
    }
    *name = line;
  }
}

// Packs with -lh5- limited to the input size, so packing that would not shrink stops early;
// otherwise stores with -lh0-. The archive always goes to FILE.TMP.
void add(const char* name) {
  Source src;
  if (!src.open(name)) {
    vorn::console_printf("Can't open %s\n", name);
    return;
  }
  DWORD size = GetFileSize(src.h, nullptr);
  // An unreadable size is taken as an empty file.
  std::vector<uint8_t> data(size == INVALID_FILE_SIZE ? 0 : size);
  data.resize(src.read(data.data(), data.size()));
  vorn::console_printf("Adding %s ", name);
  std::vector<uint8_t> packed;
  bool compressed =
      vorn::lha::encode(data.data(), data.size(), &packed, data.size()) && packed.size() < data.size();
  const std::vector<uint8_t>& body = compressed ? packed : data;
  std::string stored_name = name;
  // Slashes are stored as backslashes, then the name is cut to kMaxName.
  for (char& c : stored_name)
    if (c == '/') c = '\\';
  if (stored_name.size() > kMaxName) stored_name.resize(kMaxName);
  uint8_t nl = static_cast<uint8_t>(stored_name.size());
  compat::ByteWriter h;
  h.u8(static_cast<uint8_t>(nl + 25));                   // 0: S
  h.u8(0);                                               // 1: checksum, below
  h.bytes(compressed ? "-lh5-" : "-lh0-", 5);            // 2: method
  h.u32(static_cast<uint32_t>(body.size()));             // 7
  h.u32(static_cast<uint32_t>(data.size()));             // 11
  h.u16(kDosTime);                                       // 15
  h.u16(kDosDate);                                       // 17
  h.u8(0x20);                                            // 19: attribute
  h.u8(1);                                               // 20: level
  h.u8(nl);                                              // 21
  h.bytes(stored_name.data(), nl);                       // 22
  // The CRC is of the original bytes, as extract checks them after unpacking.
  h.u16(vorn::lha::crc16(0, data.data(), data.size()));  // S - 3
  h.u8(' ');                                             // S - 1
  h.u16(0);                                              // S: no extended header
  uint8_t sum = 0;
  // Sums offsets 2 to S + 1, the S bytes read_header checks, into the placeholder at offset 1.
  for (size_t i = 2; i < h.size(); ++i) sum = static_cast<uint8_t>(sum + h.data()[i]);
  h.data()[1] = sum;
  Sink out;
  out.h = CreateFileA("FILE.TMP", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (out.h == INVALID_HANDLE_VALUE) fatal("Can't write");
  out.write(h.data().data(), h.size());
  out.write(body.data(), body.size());
  // The zero byte ends the archive for read_header.
  uint8_t end = 0;
  out.write(&end, 1);
  if (!CloseHandle(out.h)) {
    out.h = INVALID_HANDLE_VALUE;
    fatal("Can't write");
  }
  out.h = INVALID_HANDLE_VALUE;
  // Per mille of the packed size, e.g. 4000 bytes stored as 1234 give 308, printed " 30.8%".
  uint64_t per_mille = data.empty() ? 0 : uint64_t{body.size()} * 1000 / data.size();
  vorn::console_printf(" %d.%d%%\n", static_cast<int>(per_mille / 10), static_cast<int>(per_mille % 10));
}

// Only the first member is taken; name is the output file name and is not compared with the
// member's.
void extract_first(LPCSTR archive, std::string name, Sink& out) {
  Source in;
  if (!in.open(archive)) fatal("Can't read");
  Member m;
  if (!read_header(in, &m, true)) return;  // an empty archive
  // A memory sink needs no output file.
  if (!out.mem && !open_output(out, &name)) return;
  extract(in, m, out, name.c_str());
}

}  // namespace

namespace vorn::lha {
// Headers are read without messages and each member's data is skipped by seek; a fatal error ends
// the list early with what was found.
std::vector<MemberInfo> list(LPCSTR archive) {
  std::vector<MemberInfo> out;
  try {
    Source in;
    if (!archive || !in.open(archive)) return out;
    Member m;
    while (read_header(in, &m, false)) {
      out.push_back(m.info);
      if (SetFilePointer(in.h, static_cast<LONG>(m.data_size), nullptr, FILE_CURRENT) ==
          INVALID_SET_FILE_POINTER)
        break;
    }
  } catch (const Stop&) {
  }
  return out;
}
}  // namespace vorn::lha

GL_EXPORT int32_t GL_ZipFile(LPCSTR command, LPCSTR name, LPCSTR archive) {
  if (!command || !name) return 0;
  try {
    // Commands are compared upper-cased; anything but A or X does nothing.
    if (vorn::upper_copy(command) == "A") {
      add(name);
    } else if (vorn::upper_copy(command) == "X") {
      Sink out;
      extract_first(archive ? archive : "", name, out);
    }
  } catch (const Stop&) {
  }
  return 0;
}

GL_EXPORT int32_t GL_ArjFile(LPCSTR name, int32_t to_memory, void* buffer, DWORD size) {
  try {
    Sink out;
    if (to_memory) {
      // A missing or empty buffer is fatal before any archive is opened.
      if (!buffer || size == 0) fatal("Unable to write");
      out.mem = static_cast<uint8_t*>(buffer);
      out.cap = size;
    }
    extract_first("f:\\test\\toto.arj", name ? name : "", out);
  } catch (const Stop&) {
  }
  return 0;
}
