// Big-file archives through the file layer: building from a list file,
// member reads and seeks (packed members too), replacement, bad archives.
#include <algorithm>
#include <cstring>

#include "compat/bytes.h"
#include "compat/testing.h"
#include "file_dialog.h"
#include "libsvc_testutil.h"

namespace {

using libsvc::str;

class BigFile : public libsvc::WorkDir {
 protected:
  // Three members, the second packed.
  void make_archive(const char* list = "one.txt\r\nDeux.bin COMPRESS\r\nthree.dat\r\n") {
    // The list names one member per line, with an optional COMPRESS word, and building must return
    // 1. The default list packs only Deux.bin, so one.txt's 1000 bytes are stored first in the
    // data; later tests use that to find Deux.bin's stream.
    kvtest::write_file(dir / "one.txt", one);
    kvtest::write_file(dir / "Deux.bin", two);
    kvtest::write_file(dir / "three.dat", three);
    kvtest::write_file(dir / "list.txt", list);
    ASSERT_EQ(GL_CreateBigFile("Test.big", "list.txt"), 1);
  }
  std::vector<uint8_t> one = libsvc::text_like(1000, 1);
  std::vector<uint8_t> two = libsvc::text_like(40000, 2);
  std::vector<uint8_t> three = libsvc::binary_like(3000, 3);

  // Reads a member through the plain file layer in pieces of `chunk` bytes until a read returns 0.
  // This checks that each read continues where the last one stopped.
  std::vector<uint8_t> read_member(const char* name, DWORD chunk = 4096) {
    HANDLE h = GL_FileOpen(name, GL_FILE_READ);
    std::vector<uint8_t> out;
    std::vector<uint8_t> buf(chunk);
    for (;;) {
      DWORD n = GL_FileRead(h, buf.data(), chunk);
      if (!n) break;
      out.insert(out.end(), buf.begin(), buf.begin() + n);
    }
    GL_FileClose(h);
    return out;
  }
  // Flags of directory entry i of the archive file.
  uint32_t entry_field(int i, int field) {
    // After the 32-byte header, each entry is 32 bytes of little-endian fields followed by its
    // name. The name's length, NUL included, is the entry's first field, so the walk adds 32 plus
    // that length per entry. The fields used here are 4, kept zero; 8, the unpacked length; 16,
    // the stored length; 20, the flags; 24, the data offset; and 28, whether another entry
    // follows.
    auto b = kvtest::read_file(dir / "Test.big");
    size_t at = 32;
    for (int k = 0; k < i; ++k) at += 32 + compat::load_le32(&b[at]);
    return compat::load_le32(&b[at + field]);
  }
};

// Deleting the disk copies makes every read come from the archive. The archive and member names
// are given in other cases. Piece sizes from 1 byte up to more than a whole member must give back
// the same bytes, packed or stored.
TEST_F(BigFile, MembersReadBackByteForByteInAnyPieces) {
  make_archive();
  EXPECT_EQ(entry_field(1, 20), static_cast<uint32_t>(GL_BIGFILE_COMPRESS));
  EXPECT_LT(entry_field(1, 16), two.size());  // packed
  std::filesystem::remove(dir / "one.txt");   // must come from the archive
  std::filesystem::remove(dir / "Deux.bin");
  ASSERT_NE(GL_OpenBigFile("test.BIG"), INVALID_HANDLE_VALUE);
  for (DWORD chunk : {1u, 7u, 512u, 100000u}) {
    EXPECT_EQ(read_member("ONE.TXT", chunk), one) << chunk;
    EXPECT_EQ(read_member("deux.bin", chunk), two) << chunk;
    EXPECT_EQ(read_member("Three.Dat", chunk), three) << chunk;
  }
}

// Building twice must give identical bytes. The header is 16 bytes of padded magic, the entry
// count at 16, and 0 at 28. At 24 is the header length: 32 + 3 × 32 + names of 8, 9 and 10 bytes,
// which is 155. Data offsets count from the end of the header: the first member at 0, the third at
// 1000 plus Deux.bin's packed length.
TEST_F(BigFile, ArchiveIsReproducibleWithZeroPointersAndNextOne) {
  make_archive();
  auto first = kvtest::read_file(dir / "Test.big");
  ASSERT_EQ(GL_CreateBigFile("Test.big", "list.txt"), 1);
  EXPECT_EQ(kvtest::read_file(dir / "Test.big"), first);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(first.data()), 16), std::string("BigFile 1.00\0\0\0\0", 16));
  EXPECT_EQ(compat::load_le32(&first[16]), 3u);
  EXPECT_EQ(compat::load_le32(&first[24]), 32u + 3 * 32 + 8 + 9 + 10);
  EXPECT_EQ(compat::load_le32(&first[28]), 0u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(entry_field(i, 4), 0u);
    // The next-entry flag is 1 on every entry but the last.
    EXPECT_EQ(entry_field(i, 28), i < 2 ? 1u : 0u);
  }
  EXPECT_EQ(entry_field(0, 24), 0u);
  EXPECT_EQ(entry_field(2, 24), 1000u + entry_field(1, 16));
}

TEST_F(BigFile, ListLinesWithTabsCrLfAndAnyCaseOfCompress) {
  // The list uses a tab as separator, LF alone, a 0x08 byte before the space, mixed-case COMPRESS
  // and a trailing blank line. The first two members must come out packed and the third stored.
  make_archive("one.txt\tcompress\nDeux.bin\x08 Compress\r\nthree.dat\r\n\r\n");
  EXPECT_EQ(entry_field(0, 20), static_cast<uint32_t>(GL_BIGFILE_COMPRESS));
  EXPECT_EQ(entry_field(1, 20), static_cast<uint32_t>(GL_BIGFILE_COMPRESS));
  EXPECT_EQ(entry_field(2, 20), 0u);
}

// When a member marked COMPRESS can't be made smaller, it is stored as is. Its flag is cleared and
// its stored length equals the input's 5000 bytes. It still reads back after the disk copy is
// deleted.
TEST_F(BigFile, UnpackableCompressMemberIsStoredWithItsFlagCleared) {
  kvtest::write_file(dir / "noise.bin", libsvc::noise(5000));
  kvtest::write_file(dir / "list.txt", "noise.bin COMPRESS\n");
  ASSERT_EQ(GL_CreateBigFile("Test.big", "list.txt"), 1);
  EXPECT_EQ(entry_field(0, 20), 0u);
  EXPECT_EQ(entry_field(0, 16), 5000u);
  GL_OpenBigFile("Test.big");
  std::filesystem::remove(dir / "noise.bin");
  EXPECT_EQ(read_member("NOISE.BIN"), libsvc::noise(5000));
}

// one.txt on disk now differs from the archived copy, and READ mode takes the member. Member
// handles are expected to be 0x100000 plus a slot number from 1, and disk handles below 0x40000,
// which is how the test tells the two sources apart. The lookup ignores case but does not rewrite
// the caller's buffer.
TEST_F(BigFile, OpensTakeMembersFirstAndLeaveTheCallersNameAlone) {
  make_archive();
  kvtest::write_file(dir / "one.txt", "disk copy");
  GL_OpenBigFile("Test.big");
  char name[] = "oNe.txt";
  HANDLE h = GL_FileOpen(name, GL_FILE_READ);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(h), 0x100001u);
  EXPECT_STREQ(name, "oNe.txt");
  HANDLE d = GL_FileOpen(name, GL_FILE_READDISK);  // mode 5: the disk file
  EXPECT_LT(reinterpret_cast<uintptr_t>(d), 0x40000u);
  char buf[32] = {};
  EXPECT_EQ(GL_FileRead(d, buf, sizeof buf), 9u);
  EXPECT_STREQ(buf, "disk copy");
  GL_FileClose(d);
  SetBigFileDebug(1);  // disk first
  HANDLE d2 = GL_FileOpen("one.txt", GL_FILE_READ);
  EXPECT_LT(reinterpret_cast<uintptr_t>(d2), 0x40000u);
  GL_FileClose(d2);
  // With disk first, three.dat comes from disk while it exists and falls back to its member once
  // deleted. It gets slot 2 because h still holds slot 1.
  HANDLE m = GL_FileOpen("three.dat", GL_FILE_READ);  // also on disk
  EXPECT_LT(reinterpret_cast<uintptr_t>(m), 0x40000u);
  GL_FileClose(m);
  std::filesystem::remove(dir / "three.dat");
  m = GL_FileOpen("three.dat", GL_FILE_READ);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(m), 0x100002u);
  GL_FileClose(m);
  // Absent from both: 0, nothing reported (mode 0 would have ended the process).
  EXPECT_EQ(GL_FileOpen("absent.txt", GL_FILE_READ), nullptr);
  GL_FileClose(h);
}

TEST_F(BigFile, SeeksAndPartialReadsInsidePackedAndStoredMembers) {
  make_archive();
  GL_OpenBigFile("Test.big");
  for (auto [name, data] : {std::pair{"DEUX.BIN", &two}, std::pair{"THREE.DAT", &three}}) {
    HANDLE h = GL_CreateFile(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    const DWORD L = static_cast<DWORD>(data->size());
    EXPECT_EQ(GL_GetFileSize(h, nullptr), L);
    uint8_t small[36];
    DWORD got = 0;
    ASSERT_TRUE(GL_ReadFile(h, small, sizeof small, &got, nullptr));
    ASSERT_EQ(got, 36u) << name;  // never more than asked
    EXPECT_EQ(std::memcmp(small, data->data(), 36), 0);
    struct Seek {
      LONG dist;
      DWORD method;
    } seeks[] = {{100, FILE_BEGIN},
                 {-50, FILE_CURRENT},
                 {-500, FILE_CURRENT},
                 {0, FILE_END},
                 {10, FILE_END},
                 {100, FILE_CURRENT},
                 {static_cast<LONG>(L) + 5, FILE_BEGIN},
                 {1234, FILE_BEGIN},
                 {-1, FILE_BEGIN}};
    int64_t pos = 36;  // the model: clamped to 0..L, counted back from the end for FILE_END
    // Each member is first read 36 bytes in. After every seek, 16 bytes are read and checked
    // against the model position. FILE_END counts the distance back from the end, so {10,
    // FILE_END} lands 10 bytes before it. Every result is clamped to 0..L: L + 5 gives L and -1
    // gives 0, and near the end a read returns only what remains.
    for (auto& s : seeks) {
      pos = s.method == FILE_BEGIN ? s.dist : s.method == FILE_CURRENT ? pos + s.dist : int64_t{L} - s.dist;
      pos = std::clamp<int64_t>(pos, 0, L);
      ASSERT_EQ(GL_SetFilePointer(h, s.dist, nullptr, s.method), static_cast<DWORD>(pos))
          << name << " " << s.dist;
      uint8_t buf[16];
      DWORD want = pos + 16 <= L ? 16 : static_cast<DWORD>(L - pos);
      ASSERT_TRUE(GL_ReadFile(h, buf, 16, &got, nullptr));
      ASSERT_EQ(got, want);
      EXPECT_EQ(std::memcmp(buf, data->data() + pos, got), 0);
      pos += got;
    }
    // The file layer's own seeks reach members too.
    EXPECT_EQ(GL_FileMoveIn(h, 20), 20u);
    EXPECT_EQ(GL_FileRelatifMoveIn(h, 5), 25u);
    uint8_t b;
    EXPECT_EQ(GL_FileRead(h, &b, 1), 1u);
    EXPECT_EQ(b, (*data)[25]);
    // A read crossing the end is cut; past the end gives 0.
    GL_FileMoveIn(h, static_cast<int32_t>(L - 3));
    uint8_t tail[10];
    // The big-file read takes the handle as a DWORD and returns the bytes read: 3 of the 10 asked
    // for from L - 3, then 0.
    EXPECT_EQ(GL_ReadFileBigFile(static_cast<DWORD>(reinterpret_cast<uintptr_t>(h)), tail, 10), 3);
    EXPECT_EQ(GL_ReadFileBigFile(static_cast<DWORD>(reinterpret_cast<uintptr_t>(h)), tail, 10), 0);
    GL_CloseHandle(h);
  }
}

// The member table has 255 slots, 0x100001 to 0x1000FF, and the 256th open returns 0. Closing
// returns the slot freed, 5 for 0x100005, and the next open takes that slot. 0x100100 lies outside
// the table; closing it or 12 returns 0, and reading 0x100100 returns -1.
TEST_F(BigFile, TheTwoHundredFiftySixthHandleIsRefused) {
  make_archive();
  GL_OpenBigFile("Test.big");
  std::vector<DWORD> hs;
  for (int i = 0; i < 255; ++i) hs.push_back(GL_OpenFileBigFile("one.txt"));
  EXPECT_EQ(hs.front(), 0x100001u);
  EXPECT_EQ(hs.back(), 0x1000FFu);
  EXPECT_EQ(GL_OpenFileBigFile("one.txt"), 0u);
  EXPECT_EQ(GL_CloseFileBigFile(0x100005), 5u);
  EXPECT_EQ(GL_OpenFileBigFile("one.txt"), 0x100005u);
  EXPECT_EQ(GL_CloseFileBigFile(0x100100), 0u);  // out of the table
  EXPECT_EQ(GL_CloseFileBigFile(12), 0u);
  EXPECT_EQ(GL_ReadFileBigFile(0x100100, nullptr, 1), -1);
  // An absent member opens as 0. Once the archive is closed, a handle it gave out reads as -1.
  EXPECT_EQ(GL_OpenFileBigFile("absent"), 0u);
  GL_CloseBigFile();
  EXPECT_EQ(GL_ReadFileBigFile(0x100001, nullptr, 1), -1);
}

// Replacing from a source file that doesn't exist returns -1 and leaves the archive byte for byte
// as it was. A success returns 0. one.txt shrinks from 1000 to 700 stored bytes, and Deux.bin,
// named in other case, becomes 9000 packed bytes. All three members, including the untouched
// three.dat, must read back from the archive alone.
TEST_F(BigFile, ReplacingMembersTwiceKeepsEveryMemberReadable) {
  make_archive();
  auto before = kvtest::read_file(dir / "Test.big");
  EXPECT_EQ(GL_ReplaceFileBigFile("Test.big", "absent.txt", 0), -1);
  EXPECT_EQ(kvtest::read_file(dir / "Test.big"), before);
  auto v1 = libsvc::text_like(700, 9);
  kvtest::write_file(dir / "one.txt", v1);
  EXPECT_EQ(GL_ReplaceFileBigFile("Test.big", "one.txt", 0), 0);
  auto v2 = libsvc::text_like(9000, 10);
  kvtest::write_file(dir / "Deux.bin", v2);
  EXPECT_EQ(GL_ReplaceFileBigFile("Test.big", "DEUX.bin", GL_BIGFILE_COMPRESS), 0);
  std::filesystem::remove(dir / "one.txt");
  std::filesystem::remove(dir / "Deux.bin");
  std::filesystem::remove(dir / "three.dat");
  ASSERT_NE(GL_OpenBigFile("Test.big"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(read_member("one.txt"), v1);
  EXPECT_EQ(read_member("deux.bin"), v2);
  EXPECT_EQ(read_member("three.dat"), three);
}

// Copying from an empty source returns 0 and leaves the new file empty.
TEST_F(BigFile, FileCopyOfAnEmptySourceWritesNothing) {
  kvtest::write_file(dir / "empty", "");
  HANDLE s = GL_FileOpen("empty", GL_FILE_READ);
  HANDLE d = GL_FileOpen("out", GL_FILE_CREATE);
  EXPECT_EQ(GL_FileCopy(d, s), 0);
  GL_FileClose(s);
  GL_FileClose(d);
  EXPECT_EQ(kvtest::read_file(dir / "out").size(), 0u);
}

// CREATE writes "abcdef" and APPEND adds "gh". WRITEOVER writes from the start without truncating,
// so "XY" replaces only the first two bytes, leaving 8 bytes. IsFileExist is expected to find
// w.txt under "W.TXT" and to return 0 for a missing name.
TEST_F(BigFile, WriteModesCreateAppendAndWriteOver) {
  HANDLE h = GL_FileOpen("w.txt", GL_FILE_CREATE);
  GL_FileWrite(h, "abcdef", 6);
  GL_FileClose(h);
  h = GL_FileOpen("w.txt", GL_FILE_APPEND);
  GL_FileWrite(h, "gh", 2);
  GL_FileClose(h);
  h = GL_FileOpen("w.txt", GL_FILE_WRITEOVER);
  GL_FileWrite(h, "XY", 2);
  GL_FileClose(h);
  EXPECT_EQ(kvtest::read_text(dir / "w.txt"), "XYcdefgh");
  h = GL_FileOpen("w.txt", GL_FILE_READ);
  EXPECT_EQ(GL_FileGetLen(h), 8u);
  GL_FileClose(h);
  EXPECT_EQ(GL_IsFileExist("W.TXT"), 1);
  EXPECT_EQ(GL_IsFileExist("nothing"), 0);
}

// The common dialogs in the working directory: the path picked or typed,
// null when cancelled, refused, or of another kind.
class Browse : public libsvc::WorkDir {};

TEST_F(Browse, FileBrowseGivesThePathPickedInTheCommonDialogs) {
  using kvtest::ClickLine;
  using kvtest::Key;
  using kvtest::Type;
  // The dialogs run on the virtual clock, which is switched off again at the end. Each case
  // scripts the dialog titled "Image" before browsing. With kind 2, a typed name gets the tga
  // extension. With kind 1, typing a new name and then Return and Escape gives null. Kind 3 gives
  // null, and each result path is the current directory, a slash and the name.
  compat::testing::use_virtual_clock(true);
  kvtest::write_file(dir / "Carte.tga", "c");
  kvtest::write_file(dir / "notes.txt", "n");
  char here[512];
  GetCurrentDirectoryA(sizeof here, here);
  const char filter[] = "Images TGA\0*.tga\0";
  const struct {
    int32_t kind;
    std::vector<kvtest::DialogStep> steps;
    const char* file;  // null: no path
  } cases[] = {
      {1, {ClickLine(1), Key(VK_RETURN)}, "Carte.tga"},
      {2, {Type("neuve"), Key(VK_RETURN)}, "neuve.tga"},  // created after the question (Yes)
      {1, {Type("neuve"), Key(VK_RETURN), Key(VK_ESCAPE)}, nullptr},
      {2, {Key(VK_ESCAPE)}, nullptr},
  };
  for (const auto& c : cases) {
    kvtest::play_in_file_dialog("Image", c.steps);
    const char* got = GL_FileBrowse("Image", "tga", filter, c.kind);
    EXPECT_EQ(got ? std::string(got) : "null", c.file ? std::string(here) + "/" + c.file : "null");
  }
  EXPECT_EQ(GL_FileBrowse("Image", "tga", filter, 3), nullptr);
  compat::testing::use_virtual_clock(false);
}

// In error mode 3, a failed read, create or append open returns INVALID_HANDLE_VALUE. In mode 0
// the failure ends the process with code 1 and a message naming the file. stdout is flushed first,
// and the child copies stderr onto stdout so the message reaches the stream EXPECT_EXIT matches.
TEST_F(BigFile, FailuresNameTheFile) {
  GL_SetErrorMode(3);
  EXPECT_EQ(GL_FileOpen("missing.txt", GL_FILE_READ), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GL_CreateFile("missing.txt", 0, 0, nullptr, 0, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GL_FileOpen("missing.txt", GL_FILE_APPEND), INVALID_HANDLE_VALUE);
  GL_SetErrorMode(0);
  std::fflush(stdout);
  EXPECT_EXIT(
      {
        dup2(2, 1);
        GL_FileOpen("missing.txt", GL_FILE_READ);
      },
      ::testing::ExitedWithCode(1), "ERREUR OpenFile lecture\nSur le fichier : missing.txt");
}

// Members of no length leave no data after the directory: the header is as
// long as the file, and the archive is whole.  One byte less is not.
TEST_F(BigFile, AHeaderAsLongAsTheFileIsWhole) {
  // Two empty members leave no data after the directory, so the header length at 24 equals the
  // file size. One extra byte still opens, and one byte less is refused. The members must open
  // exactly when the archive did. Mode 3 keeps refusals from ending the process, and the archive
  // is closed after each case.
  kvtest::write_file(dir / "vide.txt", "");
  kvtest::write_file(dir / "rien.dat", "");
  kvtest::write_file(dir / "list.txt", "vide.txt\r\nrien.dat\r\n");
  ASSERT_EQ(GL_CreateBigFile("Test.big", "list.txt"), 1);
  std::filesystem::remove(dir / "vide.txt");
  std::filesystem::remove(dir / "rien.dat");
  const auto whole = kvtest::read_file(dir / "Test.big");
  ASSERT_EQ(compat::load_le32(&whole[24]), whole.size());
  GL_SetErrorMode(3);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    bool opens;
  } cases[] = {
      {"header as long as the file", whole, true},
      {"one byte after the header", [&] { auto b = whole; b.push_back(0); return b; }(), true},
      {"one byte short of the header", {whole.begin(), whole.end() - 1}, false},
  };
  for (const auto& c : cases) {
    kvtest::write_file(dir / "arch.big", c.bytes);
    EXPECT_EQ(GL_OpenBigFile("arch.big") != INVALID_HANDLE_VALUE, c.opens) << c.what;
    for (const char* member : {"VIDE.TXT", "rien.dat"}) {
      const DWORD h = GL_OpenFileBigFile(member);
      EXPECT_EQ(h != 0, c.opens) << c.what << ": " << member;
      if (h) GL_CloseFileBigFile(h);
    }
    GL_CloseBigFile();
  }
  GL_SetErrorMode(0);
}

TEST_F(BigFile, BrokenArchivesAreRefused) {
  make_archive();
  auto good = kvtest::read_file(dir / "Test.big");
  // Each case damages a copy of the good archive, either by cutting it to `cut` bytes or by
  // writing one little-endian field. Entry 0 sits at 32, entry 1 at 32 + 40 (its fields plus
  // "one.txt" with NUL), and entry 2 at 32 + 40 + 41. Every damaged archive must fail to open,
  // after which no member opens.
  struct Case {
    const char* what;
    size_t offset;
    uint32_t value;
    size_t cut;  // keep only this many bytes (0: all)
  } cases[] = {
      {"truncated header", 0, 0, 20},
      {"truncated directory", 0, 0, 60},
      {"header length past the end", 24, 0xFFFFFF, 0},
      {"count too large", 16, 1000, 0},
      {"name length huge", 32, 0xFFFFFFF0, 0},
      {"name length zero", 32, 0, 0},
      {"name without NUL", 32, 4, 0},
      {"last entry says more follow", 32 + 40 + 41 + 28, 1, 0},
      {"early last entry", 32 + 28, 0, 0},
      {"data offset past the end", 32 + 24, 0x7FFFFFF0, 0},
      {"stored length past the end", 32 + 40 + 16, 0x7FFFFFF0, 0},
      {"unpacked length absurd", 32 + 40 + 8, 0x7FFFFFF0, 0},
      {"truncated data", 0, 0, 500},
  };
  GL_SetErrorMode(3);
  for (auto& c : cases) {
    auto bad = good;
    if (c.cut)
      bad.resize(c.cut);
    else
      compat::store_le32(&bad[c.offset], c.value);
    kvtest::write_file(dir / "bad.big", bad);
    EXPECT_EQ(GL_OpenBigFile("bad.big"), INVALID_HANDLE_VALUE) << c.what;
    EXPECT_EQ(GL_OpenFileBigFile("one.txt"), 0u) << c.what;
  }
  // A packed member whose stream is damaged reads as an error, not garbage.
  auto bad = good;
  // Data offsets count from the end of the header, and one.txt's 1000 stored bytes come first, so
  // data + 1000 lands inside Deux.bin's packed stream. With three of its bytes flipped, a full
  // read must return 0 or bytes that differ from the original.
  size_t data = compat::load_le32(&good[24]);
  bad[data + 1000 + 5] ^= 0xFF;
  bad[data + 1000 + 9] ^= 0xFF;
  bad[data + 1000 + 40] ^= 0xFF;
  kvtest::write_file(dir / "bad.big", bad);
  ASSERT_NE(GL_OpenBigFile("bad.big"), INVALID_HANDLE_VALUE);
  HANDLE h = GL_FileOpen("DEUX.BIN", GL_FILE_READ);
  std::vector<uint8_t> buf(two.size());
  DWORD n = GL_FileRead(h, buf.data(), static_cast<DWORD>(buf.size()));
  EXPECT_TRUE(n == 0 || buf != two);
  GL_SetErrorMode(0);
  // In mode 0, a 40-byte archive, cut inside its first entry, ends the process with code 1 and
  // "ERREUR OpenBigFile".
  kvtest::write_file(dir / "bad.big", std::vector<uint8_t>(good.begin(), good.begin() + 40));
  std::fflush(stdout);
  EXPECT_EXIT(
      {
        dup2(2, 1);
        GL_OpenBigFile("bad.big");
      },
      ::testing::ExitedWithCode(1), "ERREUR OpenBigFile");
}

}  // namespace
