// Codec libraries bound by name: which library and entry for which video,
// re-binding, a missing library and a missing entry.
#include <unistd.h>

#include <cstdio>

#include "streaming_testutil.h"

namespace {

using streamtest::Host;

// Adds nothing to Host; the tests use Host's clip, painted, paints, on_paint and hwnd_ helpers
// through TEST_F.
class Codecs : public Host {};

// Builds a one-frame RVF6 file, 408 high, whose only chunk is a four-byte zero RC chunk, so that
// opening it binds a library by width alone.
std::vector<uint8_t> rvf6_header_only(int width) {
  rvfenc::RvfWriter w("RVF6", width, 408);
  w.chunk("RC", 0, {0, 0, 0, 0});
  w.end_frame();
  return w.finish();
}

TEST_F(Codecs, EachVideoBindsTheLibraryOfItsKindAndWidth) {
  // A zero rvf5_width with a false rvf5_entry means no RVF5 binding, and an empty rvf6 name means
  // no RVF6 library was bound.
  struct Case {
    std::vector<uint8_t> file;
    int rvf5_width;
    bool rvf5_entry;
    const char* rvf6;
  };
  // An RVF6 width of 320 binds rvf6_640.so just as 640 does, while 512 binds its own library.
  const Case cases[] = {
      {streamtest::ubb2_clip(1, 320), 320, true, ""},
      {streamtest::ubb2_clip(1, 500), 500, true, ""},
      {streamtest::ubb2_clip(1, 640), 640, true, ""},
      {streamtest::ubb2_clip(1, 400), 0, false, ""},  // no library for this width
      {rvf6_header_only(512), 0, false, "rvf6_512.so"},
      {rvf6_header_only(640), 0, false, "rvf6_640.so"},
      {rvf6_header_only(320), 0, false, "rvf6_640.so"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The trace shows n before the ++ on the next line, so it is the current case's index, and
    // each case gets its own file name: c0.rvf, c1.rvf and so on.
    SCOPED_TRACE(n);
    uint8_t header[RVF_HEADER_SIZE];
    ASSERT_NE(GL_OpenRvf(header, clip(c.file, "c" + std::to_string(n++) + ".rvf").c_str(), 16), nullptr);
    const auto v = vorn::stream::codec_view();
    EXPECT_EQ(v.rvf5_width, c.rvf5_width);
    EXPECT_EQ(v.rvf5_entry, c.rvf5_entry);
    EXPECT_EQ(v.rvf6_library, c.rvf6);
    // Where an RVF6 library is expected, all four of its entries must be bound.
    if (*c.rvf6) {
      EXPECT_TRUE(v.rvf6_entries[0] && v.rvf6_entries[1] && v.rvf6_entries[2] && v.rvf6_entries[3]);
    }
    // Each case releases the video and both codec bindings, so the next case's view reflects only
    // its own file.
    GL_CloseRvf();
    GL_FreeRvf5Codec();
    GL_CloseRvf6();
  }
  // The 400-wide clip, which has no library, must also pass without any message box.
  EXPECT_TRUE(compat::testing::message_boxes().empty());
}

TEST_F(Codecs, AnotherWidthRebindsAndTheSameKeepsTheLibrary) {
  GL_LoadRvf5Codec(320);
  EXPECT_EQ(vorn::stream::codec_view().rvf5_width, 320);
  GL_LoadRvf5Codec(640);  // without freeing: re-bound
  EXPECT_EQ(vorn::stream::codec_view().rvf5_width, 640);
  EXPECT_TRUE(vorn::stream::codec_view().rvf5_entry);
  // A second init at the same width keeps rvf6_512.so bound.
  GL_InitRvf6(512);
  GL_InitRvf6(512);
  EXPECT_EQ(vorn::stream::codec_view().rvf6_library, "rvf6_512.so");
  GL_InitRvf6(640);
  EXPECT_EQ(vorn::stream::codec_view().rvf6_library, "rvf6_640.so");
  GL_InitWarp();  // shares the loaded flag: nothing changes
  EXPECT_EQ(vorn::stream::codec_view().rvf6_library, "rvf6_640.so");
  // Closing warp clears the RVF6 library, and the next InitWarp binds the last chosen library
  // again, 640.
  GL_CloseWarp();
  EXPECT_EQ(vorn::stream::codec_view().rvf6_library, "");
  GL_InitWarp();
  EXPECT_EQ(vorn::stream::codec_view().rvf6_library, "rvf6_640.so");
}

TEST_F(Codecs, AVideoDecodesThroughItsBoundLibrary) {
  // A 640-pixel UBB2 clip, then an RVF6 clip, in one process.
  GL_PlayRvfGDI(clip(streamtest::ubb2_clip(3, 640)).c_str(), 1, 16);
  // A three-block UBB2 clip gives two paints, showing frames 1 and 2.
  EXPECT_EQ(painted(), (std::vector<int>{1, 2}));
  rvfenc::Rvf6Encoder enc(70);
  rvfenc::RvfWriter w("RVF6", RVF6_WIDTH, RVF6_HEIGHT);
  rvfenc::Picture pic(RVF6_WIDTH * RVF6_HEIGHT);
  std::vector<std::vector<uint16_t>> decoded;
  for (int frame = 0; frame < 3; ++frame) {
    for (int i = 0; i < RVF6_WIDTH * RVF6_HEIGHT; ++i)
      pic[i] = {static_cast<uint8_t>(i % 512 / 2), static_cast<uint8_t>(40 * frame), static_cast<uint8_t>(i / 512 / 2)};
    w.picture(frame == 0 ? enc.intra(pic) : enc.inter(pic));
    w.end_frame();
    decoded.push_back(enc.decoded());
  }
  // Each paint shows the frame decoded before the last, as the encoder's
  // own decoder made it (RGB565).
  std::vector<bool> same;
  // same.size() is the index of the current paint, so paint k is compared with decoded[k]. The
  // pixels are uint16_t, so the byte count is size*2, and a null shown counts as a mismatch.
  on_paint() = [&] {
    const auto v = vorn::rvf::view();
    const auto& want = decoded[same.size()];
    same.push_back(v.shown && std::memcmp(v.shown, want.data(), want.size() * 2) == 0);
  };
  paints().clear();
  GL_PlayRvfGDI(clip(w.finish(), "six.rvf").c_str(), 1, 16);
  EXPECT_EQ(same, (std::vector<bool>{true, true}));
  EXPECT_TRUE(compat::testing::message_boxes().empty());
}

// A failure to bind in the console error mode: the report, then exit 1.
void bind_in_console_mode(const std::string& folder, int what) {
  // Sends stdout to stderr, the stream EXPECT_EXIT matches, so the console report reaches the
  // pattern.
  dup2(2, 1);
  vorn::stream::set_codec_folder(folder);
  GL_SetHwnd(nullptr);
  GL_SetErrorMode(0);
  if (what == 5) GL_LoadRvf5Codec(320);
  else GL_InitRvf6(512);
  std::fflush(stdout);
  // Reached only if binding did not end the process: exit code 0 then fails ExitedWithCode(1). The
  // flush comes first because _Exit does not flush stdio.
  std::_Exit(0);
}

TEST_F(Codecs, AMissingLibraryOrEntryIsReportedByName) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  kvtest::TempDir empty;
  // A folder whose libraries load but lack entries, as the expected GetProcAddress reports show.
  const std::string broken = std::string(std::getenv("KV_BINARY_DIR")) + "/codecs_broken";
  EXPECT_EXIT(bind_in_console_mode(empty.path(), 5), ::testing::ExitedWithCode(1), "LoadLibrary failed.\nrvf5_320.so");
  EXPECT_EXIT(bind_in_console_mode(empty.path(), 6), ::testing::ExitedWithCode(1), "LoadLibrary failed.\nrvf6_512.so");
  // The RVF5 missing-entry report ends with an empty line, while the RVF6 report names the entry.
  EXPECT_EXIT(bind_in_console_mode(broken, 5), ::testing::ExitedWithCode(1), "GetProcAddress failed.\n\n");
  EXPECT_EXIT(bind_in_console_mode(broken, 6), ::testing::ExitedWithCode(1),
              "GetProcAddress failed.\n_RVF6_Decompression_Warp");
}

TEST_F(Codecs, ACodecThatFailedToBindIsNeverCalled) {
  // The silent error mode goes on after the reports: nothing is decoded.
  GL_SetErrorMode(3);
  kvtest::TempDir empty;
  const std::string broken = std::string(std::getenv("KV_BINARY_DIR")) + "/codecs_broken";
  for (const std::string& folder : {empty.path(), broken}) {
    vorn::stream::set_codec_folder(folder);
    paints().clear();
    GL_PlayRvfGDI(clip(streamtest::ubb2_clip(4, 320)).c_str(), 1, 16);
    // The four-block clip still paints three times, but every paint shows frame 0 because nothing
    // is decoded.
    EXPECT_EQ(painted(), (std::vector<int>{0, 0, 0})) << folder;
    GL_InitRvf6(512);
    const auto v = vorn::stream::codec_view();
    // Entry 3 stays unbound after each failing init.
    EXPECT_FALSE(v.rvf6_entries[3]);
    GL_CloseRvf6();
  }
}

}  // namespace
