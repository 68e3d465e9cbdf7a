// LHA archiver: round trips of every kind of data, the written header,
// broken archives, memory output, and archives of other programs.
#include <cstdio>
#include <cstdlib>

#include "compat/bytes.h"
#include "compat/paths.h"
#include "libsvc_testutil.h"

namespace {

using libsvc::str;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Each test runs in WorkDir's fresh folder; TearDown first clears the drive-letter mappings made
// with set_drive (the F drive of the ArjFile test), then lets WorkDir restore the previous folder.
class Lha : public libsvc::WorkDir {
 protected:
  void TearDown() override {
    compat::clear_drive_overrides();
    WorkDir::TearDown();
  }
  // Writes data as source.bin, adds it with "a", then extracts it again as back.bin with "X". The
  // bytes of back.bin are returned, and when log is given so is the captured stdout of both calls.
  // Each call overwrites source.bin and FILE.TMP, so a listing taken afterwards sees only this
  // data.
  std::vector<uint8_t> round_trip(const std::vector<uint8_t>& data, std::string* log = nullptr) {
    kvtest::write_file(dir / "source.bin", data);
    CaptureStdout();
    // The extraction reads FILE.TMP, so the add is expected to write there whatever archive name
    // it is passed.
    GL_ZipFile("a", "source.bin", "ignored.lzh");
    GL_ZipFile("X", "back.bin", "FILE.TMP");
    std::string out = GetCapturedStdout();
    if (log) *log = out;
    return kvtest::read_file(dir / "back.bin");
  }
};

// Succeeds only when the shell finds the tool on its path, since `command -v` exits 0 only then.
// Its output is discarded.
bool have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Each case must come back unchanged with no CRC error, the log must show the add and extract
// lines, and the listing must show exactly one member. Compressible data must use -lh5-; noise,
// one byte and empty input are stored as -lh0-.
TEST_F(Lha, EveryKindOfDataRoundTrips) {
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    const char* method;
  } cases[] = {
      {"text, several blocks", libsvc::text_like(300000), "-lh5-"},
      {"binary", libsvc::binary_like(100000), "-lh5-"},
      {"one long run", std::vector<uint8_t>(200000, 'a'), "-lh5-"},
      {"noise", libsvc::noise(5000), "-lh0-"},
      {"one byte", {42}, "-lh0-"},
      {"empty", {}, "-lh0-"},
  };
  for (auto& c : cases) {
    std::string log;
    EXPECT_EQ(round_trip(c.data, &log), c.data) << c.what;
    EXPECT_EQ(log.find("CRC error"), std::string::npos) << c.what;
    EXPECT_NE(log.find("Adding source.bin "), std::string::npos) << log;
    // The expected log line keeps a space before the newline.
    EXPECT_NE(log.find("Extracting back.bin \n"), std::string::npos) << log;
    auto list = vorn::lha::list("FILE.TMP");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].method, c.method) << c.what;
    EXPECT_EQ(list[0].original, c.data.size());
    // A stored member's packed size equals its original size. A -lh5- member must pack to under
    // half, so the 300,000 text bytes must take fewer than 150,000.
    if (std::string(c.method) == "-lh0-") {
      EXPECT_EQ(list[0].packed, c.data.size());
    } else {
      EXPECT_LT(list[0].packed, c.data.size() / 2) << c.what;
    }
  }
}

// Level-1 header checked by offset. Byte 0 is the size of the header after its first two bytes: 25
// fixed bytes plus the 5-byte name "a.txt", so 30. Byte 1 is the checksum, bytes 2 to 6 the
// method, byte 20 the level and byte 21 the name length, with the name at 22.
TEST_F(Lha, HeaderIsALevelOneHeaderWithItsChecksum) {
  kvtest::write_file(dir / "a.txt", "bonjour bonjour bonjour bonjour bonjour");
  CaptureStdout();
  GL_ZipFile("A", "a.txt", nullptr);
  std::string log = GetCapturedStdout();
  EXPECT_NE(log.find("Adding a.txt "), std::string::npos);
  auto f = kvtest::read_file(dir / "FILE.TMP");
  ASSERT_GE(f.size(), 33u);
  EXPECT_EQ(f[0], 5 + 25);
  uint8_t sum = 0;
  // The checksum is the sum of bytes 2 through 31, that is the 30 bytes counted by f[0], wrapping
  // modulo 256.
  for (int i = 2; i < 32; ++i) sum = static_cast<uint8_t>(sum + f[i]);
  EXPECT_EQ(f[1], sum);
  EXPECT_EQ(std::string(f.begin() + 2, f.begin() + 7), "-lh5-");
  EXPECT_EQ(f[20], 1);  // level
  EXPECT_EQ(std::string(f.begin() + 22, f.begin() + 27), "a.txt");
  EXPECT_EQ(f[29], ' ');                    // OS byte
  EXPECT_EQ(compat::load_le16(&f[30]), 0);  // no extended header
  EXPECT_EQ(f.back(), 0);                   // end of archive
  // The whole file is 32 header bytes, then the packed data (its size is the little-endian 32-bit
  // value at offset 7), then the single zero byte that ends the archive.
  EXPECT_EQ(f.size(), 32 + compat::load_le32(&f[7]) + 1);
}

// The command is taken upper-cased ("a" adds, "x" extracts); the caller's
// text itself is left as it is (it may be constant).  Any other command
// does nothing.
TEST_F(Lha, CommandsAnyCaseOthersDoNothing) {
  // Only a one-letter a or A adds. A different letter, an empty command or the two letters "AX"
  // write no archive.
  kvtest::write_file(dir / "a.txt", "bonjour bonjour bonjour bonjour bonjour");
  struct Case {
    const char* command;
    bool adds;
  } cases[] = {{"a", true}, {"A", true}, {"b", false}, {"", false}, {"AX", false}};
  for (const auto& c : cases) {
    // The archive is removed first, so its existence afterwards shows only what this command did.
    std::filesystem::remove(dir / "FILE.TMP");
    // The command goes through a writable copy, so the check below sees whether the function
    // upper-cased the caller's text in place.
    char command[8];
    std::snprintf(command, sizeof command, "%s", c.command);
    CaptureStdout();
    GL_ZipFile(command, "a.txt", nullptr);
    GetCapturedStdout();
    EXPECT_EQ(kvtest::file_exists(dir / "FILE.TMP"), c.adds) << '"' << c.command << '"';
    EXPECT_STREQ(command, c.command);
  }
  // Rebuilds the archive, which the last case left missing, for the extraction checks.
  GL_ZipFile("A", "a.txt", nullptr);
  CaptureStdout();
  GL_ZipFile("x", "back.txt", "FILE.TMP");
  // A two-letter command extracts nothing even though it begins with x.
  GL_ZipFile("xx", "none.txt", "FILE.TMP");
  GetCapturedStdout();
  EXPECT_EQ(kvtest::read_text(dir / "back.txt"), "bonjour bonjour bonjour bonjour bonjour");
  EXPECT_FALSE(kvtest::file_exists(dir / "none.txt"));
}

// Noise is stored as -lh0-, so a byte 10 from the end lies inside the member's data. The header
// still reads correctly and the damage only shows as a CRC error. Each later case then changes one
// header byte.
TEST_F(Lha, CorruptedDataIsACrcErrorAndBadHeadersStop) {
  auto data = libsvc::noise(3000);
  round_trip(data);
  auto good = kvtest::read_file(dir / "FILE.TMP");
  auto bad = good;
  bad[good.size() - 10] ^= 0x55;  // inside the stored data
  kvtest::write_file(dir / "bad.lzh", bad);
  CaptureStdout();
  GL_ZipFile("X", "out.bin", "bad.lzh");
  EXPECT_NE(GetCapturedStdout().find("CRC error\n"), std::string::npos);

  struct Case {
    const char* what;
    size_t offset;
    uint8_t value;
    const char* error;
  } cases[] = {
      {"checksum", 1, 0, "Header sum error"},
      {"name longer than the header", 21, 200, "Header sum error"},
      {"packed size past the end", 10, 0x7F, "Can't read"},
      {"header level", 20, 9, "Header sum error"},
  };
  for (auto& c : cases) {
    bad = good;
    bad[c.offset] = c.value;
    // Every case except the checksum case recomputes the checksum, so only the intended fault is
    // seen. The sum covers bad[0] bytes from offset 2.
    if (c.offset != 1) {  // keep the checksum right
      uint8_t sum = 0;
      for (size_t i = 2; i < size_t{bad[0]} + 2; ++i) sum = static_cast<uint8_t>(sum + bad[i]);
      bad[1] = sum;
    }
    kvtest::write_file(dir / "bad.lzh", bad);
    // Stdout is flushed before the death test forks, so buffered output is not repeated in the
    // child.
    std::fflush(stdout);
    // In error mode 0 the fault ends the process with code 1. In the child, stdout is redirected
    // onto stderr, the stream EXPECT_EXIT matches, so the printed "ARJ Error" line and the case's
    // message can be found there.
    EXPECT_EXIT(
        {
          dup2(2, 1);
          GL_ZipFile("X", "out2.bin", "bad.lzh");
        },
        ::testing::ExitedWithCode(1), std::string("ARJ Error\n") + c.error)
        << c.what;
    // Error mode 3 turns the same fault into a return, and no output file may be created.
    GL_SetErrorMode(3);
    GL_ZipFile("X", "out3.bin", "bad.lzh");  // returns, nothing written
    EXPECT_FALSE(kvtest::file_exists(dir / "out3.bin")) << c.what;
    GL_SetErrorMode(0);
  }
  // An archive that begins with its end byte holds nothing.
  kvtest::write_file(dir / "empty.lzh", std::string(1, '\0'));
  // A one-byte archive holding only the end byte yields no member and no file.
  GL_ZipFile("X", "none.bin", "empty.lzh");
  EXPECT_FALSE(kvtest::file_exists(dir / "none.bin"));
}

// Flips one byte in every 97, from offset 32 up to just before the final end byte, with errors
// returning (mode 3). Whatever the damage, the extracted file must never be longer than the
// original 20,000 bytes.
TEST_F(Lha, BrokenPackedStreamsNeverOverrun) {
  auto data = libsvc::text_like(20000);
  round_trip(data);
  auto good = kvtest::read_file(dir / "FILE.TMP");
  GL_SetErrorMode(3);
  for (size_t at = 32; at < good.size() - 1; at += 97) {
    auto bad = good;
    bad[at] ^= 0xA5;
    kvtest::write_file(dir / "bad.lzh", bad);
    CaptureStdout();
    GL_ZipFile("X", "out.bin", "bad.lzh");
    GetCapturedStdout();
    EXPECT_LE(kvtest::read_file(dir / "out.bin").size(), data.size());
  }
}

// The archive is copied to F/test/toto.arj with drive F mapped to the work folder, and GL_ArjFile
// is expected to read it there. With flag 1 it unpacks into the caller's memory; the buffer has 16
// spare bytes filled with 0xEE, and the first of them must survive, so nothing is written past the
// member.
TEST_F(Lha, ArjFileExtractsIntoTheCallersMemoryWithinItsSize) {
  auto data = libsvc::text_like(10000);
  round_trip(data);
  std::filesystem::create_directories(dir / "F/test");
  std::filesystem::copy_file(dir / "FILE.TMP", dir / "F/test/toto.arj");
  compat::set_drive('F', dir / "F");
  std::vector<uint8_t> mem(data.size() + 16, 0xEE);
  CaptureStdout();
  GL_ArjFile("membre", 1, mem.data(), static_cast<DWORD>(mem.size()));
  GetCapturedStdout();
  EXPECT_TRUE(std::equal(data.begin(), data.end(), mem.begin()));
  EXPECT_EQ(mem[data.size()], 0xEE);
  GL_SetErrorMode(3);
  std::vector<uint8_t> small(100 + 16, 0xEE);
  CaptureStdout();
  // Only 100 bytes are allowed this time, with errors returning, and byte 100 must stay 0xEE: the
  // given size is a hard limit.
  GL_ArjFile("membre", 1, small.data(), 100);
  GetCapturedStdout();
  EXPECT_EQ(small[100], 0xEE);
  GL_SetErrorMode(0);
  CaptureStdout();
  // With flag 0 and no buffer, the member goes to disk under the given name.
  GL_ArjFile("to_disk.txt", 0, nullptr);
  GetCapturedStdout();
  EXPECT_EQ(kvtest::read_file(dir / "to_disk.txt"), data);
}

// Interoperability: lhasa must test our archive without error and extract it to the same bytes.
// The input is removed before extraction, so the comparison reads lhasa's own output.
TEST_F(Lha, ArchivesWeWriteAreTestedAndExtractedByLhasa) {
  if (!have("lha")) GTEST_SKIP() << "lhasa missing";
  for (auto data : {libsvc::text_like(150000), libsvc::binary_like(70000), libsvc::noise(4000),
                    std::vector<uint8_t>(50000, 'z')}) {  // (lhasa leaves trailing zeros as a hole)
    kvtest::write_file(dir / "membre.dat", data);
    CaptureStdout();
    GL_ZipFile("A", "membre.dat", nullptr);
    GetCapturedStdout();
    std::filesystem::remove(dir / "membre.dat");
    std::filesystem::rename(dir / "FILE.TMP", dir / "ours.lzh");
    EXPECT_EQ(std::system(("cd " + dir.path() + " && lha t ours.lzh >/dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(std::system(("cd " + dir.path() + " && lha xq ours.lzh >/dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(kvtest::read_file(dir / "membre.dat"), data);
  }
}

// jlha builds archives at header levels 0, 1 and 2. Our listing must report the name, -lh5-, the
// level and the size, and extraction must give the data back without a CRC error.
TEST_F(Lha, ArchivesOfJlhaAreListedAndExtracted) {
  if (!have("jlha")) GTEST_SKIP() << "jlha-utils missing";
  auto data = libsvc::text_like(60000, 4);
  kvtest::write_file(dir / "doc.txt", data);
  for (const char* level : {"0", "1", "2"}) {
    std::string lzh = std::string("j") + level + ".lzh";
    std::string cmd = "cd " + dir.path() + " && jlha a" + level + "o5 " + lzh + " doc.txt >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto list = vorn::lha::list(lzh.c_str());
    ASSERT_EQ(list.size(), 1u) << level;
    EXPECT_EQ(list[0].name, "doc.txt");
    EXPECT_EQ(list[0].method, "-lh5-");
    EXPECT_EQ(list[0].level, level[0] - '0');
    EXPECT_EQ(list[0].original, data.size());
    CaptureStdout();
    GL_ZipFile("X", "back.txt", lzh.c_str());
    std::string log = GetCapturedStdout();
    EXPECT_EQ(log.find("CRC error"), std::string::npos) << level;
    EXPECT_EQ(kvtest::read_file(dir / "back.txt"), data) << level;
  }
}

}  // namespace
