// WAV files: opening with extra chunks, the errors, saving, and files that
// sox writes or reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include <compat/bytes.h>

#include <filesystem>

#include "libsvc_testutil.h"
#include "testutil.h"
#include "vorn/gl.h"

namespace {

// A RIFF/WAVE file: format chunk of `fmt_size` bytes (16 or 18), optional
// extra chunk, then the data.
std::vector<uint8_t> make_wav(const std::vector<uint8_t>& data, uint32_t fmt_size = 16, bool extra = false,
                              uint16_t channels = 2, uint32_t rate = 22050) {
  std::vector<uint8_t> w;
  // The fmt chunk is written field by field in little-endian. The RIFF size stays 0 until the
  // whole file is built.
  auto put = [&](const void* p, size_t n) {
    auto* b = static_cast<const uint8_t*>(p);
    w.insert(w.end(), b, b + n);
  };
  auto u32 = [&](uint32_t v) {
    uint8_t b[4];
    compat::store_le32(b, v);
    put(b, 4);
  };
  auto u16 = [&](uint16_t v) {
    uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    put(b, 2);
  };
  put("RIFF", 4);
  u32(0);  // filled below
  put("WAVEfmt ", 8);
  u32(fmt_size);
  u16(1);
  u16(channels);
  u32(rate);
  // Byte rate and block align assume 16-bit samples: 2 bytes per channel.
  u32(rate * channels * 2);
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  // An 18-byte fmt chunk carries a 2-byte extension length, here zero, which a reader must skip.
  if (fmt_size == 18) u16(0);
  // A 10-byte LIST chunk between fmt and data forces the reader to search for the data chunk
  // instead of assuming offset 36 or 38.
  if (extra) {
    put("LIST", 4);
    u32(10);
    put("INFOabcdef", 10);
  }
  put("data", 4);
  u32(static_cast<uint32_t>(data.size()));
  put(data.data(), data.size());
  // The RIFF size counts everything after the 8 bytes of tag and size field.
  compat::store_le32(w.data() + 4, static_cast<uint32_t>(w.size() - 8));
  return w;
}

std::vector<uint8_t> ramp(size_t n) {
  std::vector<uint8_t> d(n);
  // i * 7 + 3 gives bytes 3, 10, 17, … and repeats only every 256, so a read at a wrong offset
  // shows.
  for (size_t i = 0; i < n; ++i) d[i] = static_cast<uint8_t>(i * 7 + 3);
  return d;
}

class Wav : public ::testing::Test {
 protected:
  // In error mode 3 a bad file returns null; the death test below shows that mode 0 ends the
  // process instead.
  void SetUp() override { GL_SetErrorMode(3); }
  kvtest::TempDir dir_;
};

TEST_F(Wav, OpensPastExtraChunksAtTheFirstSample) {
  const auto data = ramp(400);
  // All four layouts must put the handle on the first sample and give the same 400 bytes.
  for (uint32_t fmt : {16u, 18u}) {
    for (bool extra : {false, true}) {
      std::string path = dir_ / "a.wav";
      kvtest::write_file(path, make_wav(data, fmt, extra));
      HANDLE h = GL_OpenWAV(path.c_str());
      ASSERT_NE(h, nullptr);
      uint8_t first[4];
      ASSERT_EQ(GL_FileRead(h, first, 4), 4u);
      EXPECT_EQ(std::memcmp(first, data.data(), 4), 0) << fmt << extra;
      GL_CloseWAV(h);
      std::vector<uint8_t> buf(400);
      EXPECT_EQ(GL_LoadWAV(path.c_str(), buf.data()), 400u);
      EXPECT_EQ(buf, data);
    }
  }
}

TEST_F(Wav, NotAWavAndNoDataAreReported) {
  std::string bad = dir_ / "bad.wav";
  kvtest::write_file(bad, std::string(60, 'x'));
  EXPECT_EQ(GL_OpenWAV(bad.c_str()), nullptr);
  auto nodata = make_wav(ramp(8));
  // With a 16-byte fmt chunk and no extra chunk, the data tag sits at 12 + 8 + 16 = 36; writing it
  // in capitals leaves no data chunk.
  std::memcpy(nodata.data() + 36, "DATA", 4);  // no lower-case tag anywhere
  std::string nd = dir_ / "nodata.wav";
  kvtest::write_file(nd, nodata);
  EXPECT_EQ(GL_OpenWAV(nd.c_str()), nullptr);
  std::string tiny = dir_ / "tiny.wav";
  // A 4-byte file is shorter than any header.
  kvtest::write_file(tiny, std::string("RIFF"));
  EXPECT_EQ(GL_OpenWAV(tiny.c_str()), nullptr);
}

TEST(WavDeath, NotAWavEndsTheProcessWithItsName) {
  kvtest::TempDir dir;
  std::string bad = dir / "bad.wav";
  kvtest::write_file(bad, std::string(60, 'x'));
  // The message goes to stdout. Flushing first and pointing stdout at stderr lets EXPECT_EXIT,
  // which matches stderr, see it exactly once.
  EXPECT_EXIT(
      {
        GL_SetErrorMode(0);
        std::fflush(stdout);
        dup2(2, 1);
        GL_OpenWAV(bad.c_str());
      },
      ::testing::ExitedWithCode(1), "ERREUR OpenWav\nle fichier : .*bad.wav n'est pas un WAV !\n");
}

TEST_F(Wav, SaveWritesACanonicalHeaderAndTheDataRead) {
  const auto data = ramp(1000);
  std::string in = dir_ / "in.wav", out = dir_ / "out.wav";
  kvtest::write_file(in, make_wav(data, 18, true));
  HANDLE h = GL_OpenWAV(in.c_str());
  ASSERT_NE(h, nullptr);
  GL_CloseWAV(h);
  // SaveWAV takes no length, yet writes 1000 bytes with a 2-channel 16-bit header. Length and
  // format come from the WAV opened just before, so that open must come first.
  EXPECT_EQ(GL_SaveWAV(out.c_str(), data.data()), 1000u);
  auto saved = kvtest::read_file(out);
  ASSERT_EQ(saved.size(), 44u + 1000u);
  EXPECT_EQ(saved, make_wav(data, 16, false));
}

bool have_sox() { return std::system("sox --version > /dev/null 2>&1") == 0; }

TEST_F(Wav, SoxReadsOursAndWeReadSox) {
  if (!have_sox()) GTEST_SKIP() << "sox is not installed";
  // Ours, read by sox.
  const auto data = ramp(22050 * 4 / 10);
  std::string in = dir_ / "in.wav", ours = dir_ / "ours.wav", back = dir_ / "back.raw";
  kvtest::write_file(in, make_wav(data, 18, true));
  // Opening and closing sets the format and length the save then uses.
  GL_CloseWAV(GL_OpenWAV(in.c_str()));
  GL_SaveWAV(ours.c_str(), data.data());
  // Converting to headerless raw lets the samples sox read be compared byte for byte.
  std::string cmd = "sox -V1 '" + ours + "' -t raw '" + back + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(kvtest::read_file(back), data);
  // Sox's, read by ours.
  std::string theirs = dir_ / "sox.wav";
  // 0.1 s at 22050 Hz is 2205 frames of 4 bytes. The data chunk ends the file, so its samples are
  // its last 8820 bytes.
  cmd = "sox -V1 -n -r 22050 -c 2 -b 16 '" + theirs + "' synth 0.1 sine 440 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::vector<uint8_t> buf(22050 * 4);
  EXPECT_EQ(GL_LoadWAV(theirs.c_str(), buf.data()), 2205u * 4);
  auto file = kvtest::read_file(theirs);
  EXPECT_EQ(std::memcmp(buf.data(), file.data() + file.size() - 2205 * 4, 2205 * 4), 0);
}

}  // namespace

namespace {

// The installer loads its sounds from an archive: the data-chunk scan steps
// back inside a member, packed or not.
class WavInArchive : public libsvc::WorkDir {};

TEST_F(WavInArchive, OpensAMemberPastExtraChunks) {
  GL_SetErrorMode(3);
  const auto data = ramp(3000);
  // The COMPRESS word packs bouton.wav only. The loose files are removed so each load has to come
  // from Sons.big.
  kvtest::write_file(dir / "voix.wav", make_wav(data, 18, true));
  kvtest::write_file(dir / "bouton.wav", make_wav(data, 16, false));
  kvtest::write_file(dir / "list.txt", "voix.wav\r\nbouton.wav COMPRESS\r\n");
  ASSERT_EQ(GL_CreateBigFile("Sons.big", "list.txt"), 1);
  std::filesystem::remove(dir / "voix.wav");
  std::filesystem::remove(dir / "bouton.wav");
  ASSERT_NE(GL_OpenBigFile("Sons.big"), nullptr);
  for (const char* name : {"voix.wav", "bouton.wav"}) {
    std::vector<uint8_t> buf(3000);
    EXPECT_EQ(GL_LoadWAV(name, buf.data()), 3000u) << name;
    EXPECT_EQ(buf, data) << name;
  }
  GL_CloseBigFile();
}

}  // namespace
