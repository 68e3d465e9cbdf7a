// The demo players: their command lines, the slide check, and the real
// programs run headless on clips and slides with input scripts (a time
// limit, Escape, a held key), their screens saved and looked at.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <compat/bytes.h>
#include <compat/detail/host.h>
#include <compat/mmsystem.h>
#include <compat/testing.h>

#include "mkdata/clips.h"
#include "mkdata/slides.h"
#include "players/players.h"
#include "testutil.h"
#include "vorn/gl.h"

namespace {

// ---- files ----

void put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
  put16(v, static_cast<uint16_t>(x));
  put16(v, static_cast<uint16_t>(x >> 16));
}

// A top-down TGA of one RGB555 colour, with a white square at (100, 100).
std::vector<uint8_t> tga(int w, int h, int depth, uint16_t colour) {
  std::vector<uint8_t> f{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  put16(f, static_cast<uint16_t>(w));
  put16(f, static_cast<uint16_t>(h));
  f.push_back(static_cast<uint8_t>(depth));
  f.push_back(0x20);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool square = x >= 100 && x < 140 && y >= 100 && y < 140;
      const uint16_t c = square ? 0x7FFF : colour;
      if (depth == 16) put16(f, c);
      else f.insert(f.end(), {static_cast<uint8_t>((c & 31) << 3), static_cast<uint8_t>(((c >> 5) & 31) << 3),
                              static_cast<uint8_t>(((c >> 10) & 31) << 3)});
    }
  return f;
}

void chunk(std::vector<uint8_t>& block, const char tag[2], const std::vector<uint8_t>& data) {
  put32(block, static_cast<uint32_t>(8 + data.size()));
  block.push_back(static_cast<uint8_t>(tag[0]));
  block.push_back(static_cast<uint8_t>(tag[1]));
  put16(block, 0);
  block.insert(block.end(), data.begin(), data.end());
  while (block.size() % 4) block.push_back(0);
}

// A 320 x 240 UBB2 clip without sound: `frames` flat frames of palette
// entries 1, 2, 3... (entry k is the colour (8 k, 0, 63 - k) in 6 bits).
std::vector<uint8_t> clip(int frames) {
  std::vector<uint8_t> file{'U', 'B', 'B', '2', 0, 0, 0x20, 0};
  put16(file, 320);
  put16(file, 240);
  file.resize(64, 0);
  uint32_t largest = 0;
  for (int f = 0; f < frames; ++f) {
    std::vector<uint8_t> block(4, 0);
    if (f == 0) {
      std::vector<uint8_t> pal{0, 0};
      for (int i = 0; i < 256; ++i)
        pal.insert(pal.end(), {static_cast<uint8_t>(std::min(63, 8 * i)), 0, static_cast<uint8_t>(std::max(0, 63 - i))});
      chunk(block, "PL", pal);
    }
    std::vector<uint8_t> picture{0, 7};
    const auto c = static_cast<uint8_t>(f % 6 + 1);
    for (int strip = 0; strip < 60; ++strip) {
      picture.insert(picture.end(), {0xE0, 0x00, 0xFF, c, 0xE0, 0x00, 0x3F, c, 0xE0});
      picture.push_back(strip < 59 ? 7 : 1);
    }
    chunk(block, "IV", picture);
    for (int i = 0; i < 4; ++i) block[i] = static_cast<uint8_t>(block.size() >> (8 * i));
    largest = std::max<uint32_t>(largest, static_cast<uint32_t>(block.size()));
    file.insert(file.end(), block.begin(), block.end());
  }
  auto set32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  set32(12, static_cast<uint32_t>(file.size()));
  set32(16, static_cast<uint32_t>(frames - 1));
  set32(28, largest);
  return file;
}

// ---- screenshots ----

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0x00RRGGBB, top-down
  uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

bool read_bmp(const std::string& path, Picture* out) {
  if (!kvtest::file_exists(path)) return false;
  const auto f = kvtest::read_file(path);
  if (f.size() < 54 || f[0] != 'B' || f[1] != 'M' || compat::load_le16(&f[28]) != 24) return false;
  const uint32_t offset = compat::load_le32(&f[10]);
  const int w = static_cast<int>(compat::load_le32(&f[18])), h = static_cast<int>(compat::load_le32(&f[22]));
  const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
  if (w <= 0 || h <= 0 || offset + stride * h > f.size()) return false;
  out->width = w;
  out->height = h;
  out->rgb.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &f[offset + stride * (h - 1 - y) + 3 * x];
      out->rgb[static_cast<size_t>(y) * w + x] = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    }
  return true;
}

// Components at 5 bits, as the 16-bit screen holds them.
uint32_t to555(uint32_t rgb) { return ((rgb >> 19) & 31) << 10 | ((rgb >> 11) & 31) << 5 | ((rgb >> 3) & 31); }

// ---- running a player ----

struct Outcome {
  int code = -1;
  std::string err;  // standard error
};

// A player's run on the virtual clock: its times are the same however busy
// the machine.
Outcome run(const std::string& program, const std::string& args, const std::string& env) {
  const char* bin = std::getenv("KV_BINARY_DIR");
  kvtest::TempDir dir("player-run");
  const std::string cmd = "COMPAT_CLOCK=virtual " + env + " " + std::string(bin ? bin : ".") + "/players/" + program +
                          " " + args + " 2> '" + (dir / "err") + "'";
  const int status = std::system(cmd.c_str());
  Outcome r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = kvtest::read_text(dir / "err");
  return r;
}

// The program ended by the bounded run's close, not by its watch.
bool closed_in_time(const Outcome& r) { return r.err.find("still running") == std::string::npos; }

class Players : public ::testing::Test {
 protected:
  std::string file(const std::string& name, const std::vector<uint8_t>& bytes) {
    kvtest::write_file(dir_ / name, bytes);
    return dir_ / name;
  }
  std::string script(const std::string& text) {
    kvtest::write_file(dir_ / "input.txt", text);
    return dir_ / "input.txt";
  }
  kvtest::TempDir dir_;
};

// ---- in the test process ----

TEST_F(Players, TheCaptionIsTheWordsAfterTheFileEachWithABlankAndBounded) {
  struct Case {
    const char* line;
    const char* file;
    std::string caption;
  };
  const std::string long_words = std::string(100, 'a') + " " + std::string(100, 'b');
  const Case cases[] = {
      {"Demos\\Kalvenor.rvf", "Demos\\Kalvenor.rvf", ""},
      {"clip.rvf (c) Vorn", "clip.rvf", "(c) Vorn "},
      {"clip.rvf   deux    blancs ", "clip.rvf", "deux blancs "},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    const char* first = GL_GetFirstArg(line.data());
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, c.file);
    EXPECT_EQ(players::CaptionFromNextArgs(), c.caption) << c.line;
  }
  std::string line = "clip.rvf " + long_words;
  GL_GetFirstArg(line.data());
  const std::string caption = players::CaptionFromNextArgs();
  EXPECT_EQ(caption.size(), players::kCaptionMax);
  EXPECT_EQ(caption, (std::string(100, 'a') + " " + std::string(100, 'b')).substr(0, 127));
}

TEST_F(Players, TheCommandLineJoinsTheArgumentsInCp1252) {
  // The arguments are UTF-8 ("Démos", "Игры"): CP1252 where it has the
  // letter, the lossless form of names elsewhere.
  const char* argv[] = {"tgaplayer", "D\xC3\xA9mos/Diapo01.tga", "x.tga", "\xD0\x98.tga"};
  EXPECT_EQ(players::CommandLine(3, const_cast<char**>(argv)), "D\xE9mos/Diapo01.tga x.tga");
  EXPECT_EQ(players::CommandLine(4, const_cast<char**>(argv)), "D\xE9mos/Diapo01.tga x.tga \2010418.tga");
  EXPECT_EQ(players::CommandLine(1, const_cast<char**>(argv)), "");
}

TEST_F(Players, OnlySlidesOf640By480At16BitsAreShown) {
  GL_SetErrorMode(3);
  EXPECT_TRUE(players::IsSlide(file("a.tga", tga(640, 480, 16, 0x1234)).c_str()));
  EXPECT_FALSE(players::IsSlide(file("b.tga", tga(800, 600, 16, 0x1234)).c_str()));
  EXPECT_FALSE(players::IsSlide(file("c.tga", tga(640, 480, 24, 0x1234)).c_str()));
  EXPECT_FALSE(players::IsSlide(file("d.tga", tga(320, 240, 16, 0x1234)).c_str()));
  EXPECT_FALSE(players::IsSlide((dir_ / "missing.tga").c_str()));
  GL_SetErrorMode(0);
}

TEST_F(Players, WithoutInputEachSlideStaysFiveSeconds) {
  compat::testing::use_manual_clock(true);
  const std::string a = file("a.tga", tga(640, 480, 16, 0x001F)), b = file("b.tga", tga(800, 600, 16, 0)),
                    c = file("c.tga", tga(640, 480, 16, 0x7C00));
  std::string line = a + " " + b + " " + c + " ";  // the picture of another size is skipped
  const int32_t t0 = GL_GetTime();
  EXPECT_EQ(players::TgaPlayerMain(nullptr, line.data()), 0);
  const int32_t took = GL_GetTime() - t0;
  EXPECT_GE(took, 2 * players::kPictureMs);
  EXPECT_LT(took, 2 * players::kPictureMs + 100);
  std::string none;
  const int32_t t1 = GL_GetTime();
  EXPECT_EQ(players::TgaPlayerMain(nullptr, none.data()), 0);  // no argument: no picture
  EXPECT_LT(GL_GetTime() - t1, 100);
  compat::testing::use_manual_clock(false);
}

// ---- the programs ----

TEST_F(Players, UbbPlayerShowsTheVideoWithItsCaptionUntilTheTimeLimit) {
  const std::string video = file("clip.rvf", clip(200));  // 16 s at 12.5 frames a second
  const std::string shot = dir_ / "ubb.bmp";
  const Outcome r = run("ubbplayer", video + " Copyright Vorn 1998",
                        "COMPAT_RUN_MS=2000 COMPAT_SCREENSHOT_AT=1500 COMPAT_SCREENSHOT=" + shot);
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(closed_in_time(r)) << r.err;
  Picture p;
  ASSERT_TRUE(read_bmp(dir_ / "ubb-1500.bmp", &p));
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 480);
  // The 320 x 240 picture in the middle of the black screen, a frame of
  // entry 1 to 6 (red 8 k, blue 63 - k in 6 bits), the caption in white.
  EXPECT_EQ(p.at(20, 20), 0u);
  const uint32_t mid = to555(p.at(320, 240));
  const int k = static_cast<int>((mid >> 10) & 31) * 63 / 31 / 8;
  EXPECT_GE(k, 1);
  EXPECT_LE(k, 6);
  EXPECT_EQ(to555(p.at(170, 130)), mid);
  EXPECT_EQ(to555(p.at(150, 240)), 0u);
  int white = 0;
  for (int y = 448; y < 470; ++y)
    for (int x = 10; x < 140; ++x) white += p.at(x, y) == 0xFFFFFF;
  EXPECT_GT(white, 30) << "the caption";
}

// (A picture asked for after the stop is never taken: the player is gone.)
TEST_F(Players, UbbPlayerStopsOnEscapeOrAKeyHeldFromTheStart) {
  const std::string video = file("clip.rvf", clip(200));  // 16 s
  const std::string shot = dir_ / "stop.bmp", later = dir_ / "stop-7000.bmp";
  const std::string escape_input = script("500 keydown Escape\n2500 keyup Escape\n");
  const Outcome escape = run("ubbplayer", video,
                             "COMPAT_RUN_MS=9000 COMPAT_SCREENSHOT_AT=7000 COMPAT_SCREENSHOT=" + shot +
                                 " COMPAT_INPUT=" + escape_input);
  EXPECT_EQ(escape.code, 0);
  EXPECT_FALSE(kvtest::file_exists(later));
  // A key held from the start stops the video once released.
  const std::string held_input = script("0 keydown A\n2000 keyup A\n");
  const Outcome held = run("ubbplayer", video,
                           "COMPAT_RUN_MS=9000 COMPAT_SCREENSHOT_AT=7000 COMPAT_SCREENSHOT=" + shot +
                               " COMPAT_INPUT=" + held_input);
  EXPECT_EQ(held.code, 0);
  EXPECT_FALSE(kvtest::file_exists(later));
}

// A clip that could not be played: the library's error, in a box, then
// exit code 1 (a caller waiting on the player learns it failed); a clip
// cut short ends as its last whole frame does.
TEST_F(Players, UbbPlayerEndsWithCodeOneOnAClipItCouldNotPlay) {
  const std::vector<uint8_t> good = clip(40);
  const size_t second = 64 + (compat::load_le32(&good[64]) & 0xFFFFFF);
  auto bad_block = [&](size_t at) {
    std::vector<uint8_t> f = good;
    f[at] = 0xF0;
    f[at + 1] = 0xFF;  // past the header's largest block
    return f;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;  // none: no file
    int code;
    const char* box;
  };
  const Case cases[] = {
      {"no such file", {}, 1, "ERREUR OpenFile lecture: Sur le fichier : "},
      {"a bad first block", bad_block(64), 1, "Erreur Rvf: Bloc incorrect"},
      {"a bad block after a frame", bad_block(second), 1, "Erreur Rvf: Bloc incorrect"},
      {"cut in a frame", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(second + 20)), 0,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string video = c.bytes.empty() ? std::string(dir_ / "none.rvf") : file("clip.rvf", c.bytes);
    const Outcome r = run("ubbplayer", video, "COMPAT_MSGBOX=log COMPAT_RUN_MS=9000");
    EXPECT_EQ(r.code, c.code) << r.err;
    if (*c.box) EXPECT_NE(r.err.find(std::string("[message box] ") + c.box), std::string::npos) << r.err;
    else EXPECT_EQ(r.err.find("[message box]"), std::string::npos) << r.err;
  }
}

// In the test process on the manual clock, so that the script's times are
// the player's own however busy the machine.
TEST_F(Players, TgaPlayerMovesOnWithAKeyWaitsForItsReleaseAndEndsOnEscape) {
  const std::string a = file("a.tga", tga(640, 480, 16, 0x001F)), b = file("b.tga", tga(640, 480, 16, 0x03E0)),
                    c = file("c.tga", tga(640, 480, 16, 0x7C00)), d = file("d.tga", tga(640, 480, 16, 0x7FE0));
  compat::testing::use_manual_clock(true);
  const uint32_t t0 = timeGetTime();
  auto at = [t0](int ms) { return std::to_string(t0 + static_cast<uint32_t>(ms)); };
  // A key held over the first picture: the second waits for its release;
  // a key moves to the third; Escape ends the show before the fourth.
  const std::string input = script(at(300) + " keydown Space\n" + at(1200) + " keyup Space\n" + at(1800) +
                                   " keydown A\n" + at(2000) + " keyup A\n" + at(2500) + " keydown Escape\n");
  const std::string shot = dir_ / "tga.bmp";
  setenv("COMPAT_INPUT", input.c_str(), 1);
  setenv("COMPAT_SCREENSHOT", shot.c_str(), 1);
  setenv("COMPAT_SCREENSHOT_AT", (at(900) + "," + at(1500) + "," + at(2300)).c_str(), 1);
  compat::host::reload_environment();
  std::string line = a + " " + b + " " + c + " " + d + " ";
  EXPECT_EQ(players::TgaPlayerMain(nullptr, line.data()), 0);
  const uint32_t took = timeGetTime() - t0;
  unsetenv("COMPAT_INPUT");
  unsetenv("COMPAT_SCREENSHOT");
  unsetenv("COMPAT_SCREENSHOT_AT");
  compat::host::reload_environment();
  compat::testing::use_manual_clock(false);
  EXPECT_GE(took, 2500u);
  EXPECT_LT(took, 2600u);
  const struct {
    int at;
    uint32_t colour;
  } expected[] = {{900, 0x001F}, {1500, 0x03E0}, {2300, 0x7C00}};
  for (const auto& e : expected) {
    Picture p;
    ASSERT_TRUE(read_bmp(dir_ / ("tga-" + at(e.at) + ".bmp"), &p)) << e.at;
    ASSERT_EQ(p.width, 640);
    EXPECT_EQ(to555(p.at(10, 10)), e.colour) << e.at;
    EXPECT_EQ(to555(p.at(120, 120)), 0x7FFFu) << e.at;
    EXPECT_EQ(to555(p.at(639, 479)), e.colour) << e.at;
  }
}

TEST_F(Players, TgaPlayerProgramShowsTheSlidesUntilEscape) {
  const std::string a = file("a.tga", tga(640, 480, 16, 0x001F)), b = file("b.tga", tga(640, 480, 16, 0x03E0));
  const std::string input = script("2000 keydown Escape\n");
  const std::string shot = dir_ / "tga.bmp";
  const Outcome r = run("tgaplayer", a + " " + b,
                        "COMPAT_RUN_MS=9000 COMPAT_INPUT=" + input +
                            " COMPAT_SCREENSHOT_AT=1200,4900 COMPAT_SCREENSHOT=" + shot);
  EXPECT_EQ(r.code, 0);
  EXPECT_FALSE(kvtest::file_exists(dir_ / "tga-4900.bmp"));  // ended before the first picture's 5 seconds
  Picture p;
  ASSERT_TRUE(read_bmp(dir_ / "tga-1200.bmp", &p));
  ASSERT_EQ(p.width, 640);
  EXPECT_EQ(to555(p.at(10, 10)), 0x001Fu);
  EXPECT_EQ(to555(p.at(120, 120)), 0x7FFFu);
}

// The sample disc's demos as the demo browser starts them: the clip with
// the copyright line (not the RVF6 one: it takes seconds to encode under
// the sanitizers), the slides until Escape.
TEST_F(Players, TheSampleDiscsClipPlaysWithItsCaption) {
  const std::string video = file("Planete.rvf", mkdata::demo_ubb2());
  const std::string shot = dir_ / "demo.bmp";
  const Outcome r = run("ubbplayer", video + " Copyright 1998 Vorn Interactive",
                        "COMPAT_RUN_MS=3000 COMPAT_SCREENSHOT_AT=1500 COMPAT_SCREENSHOT=" + shot);
  EXPECT_EQ(r.code, 0);
  Picture p;
  ASSERT_TRUE(read_bmp(dir_ / "demo-1500.bmp", &p));
  ASSERT_EQ(p.width, 640);
  // A picture in the middle of the black screen, the caption under it.
  EXPECT_EQ(p.at(5, 5), 0u);
  int lit = 0, white = 0;
  for (int y = 100; y < 380; y += 4)
    for (int x = 160; x < 480; x += 4) lit += p.at(x, y) != 0;
  for (int y = 448; y < 470; ++y)
    for (int x = 10; x < 200; ++x) white += p.at(x, y) == 0xFFFFFF;
  EXPECT_GT(lit, 2000);
  EXPECT_GT(white, 60);
}

TEST_F(Players, TheSampleDiscsSlidesShowUntilEscape) {
  std::string line;
  for (size_t i = 0; i < mkdata::slide_names().size(); ++i)
    line += file("Diapo0" + std::to_string(i + 1) + ".tga", images::EncodeTGA(mkdata::slide_picture(i))) + " ";
  const std::string shot = dir_ / "slides.bmp";
  const Outcome r = run("tgaplayer", line,
                        "COMPAT_RUN_MS=9000 COMPAT_INPUT=" + script("3500 keydown Escape\n") +
                            " COMPAT_SCREENSHOT_AT=2500,4000 COMPAT_SCREENSHOT=" + shot);
  EXPECT_EQ(r.code, 0);
  // Escape ends the show within the first slide's 5 seconds.
  EXPECT_FALSE(kvtest::file_exists(dir_ / "slides-4000.bmp"));
  Picture p;
  ASSERT_TRUE(read_bmp(dir_ / "slides-2500.bmp", &p));
  const images::Picture16 first = mkdata::slide_picture(0);
  int same = 0;
  for (int y = 0; y < 480; y += 8)
    for (int x = 0; x < 640; x += 8) same += to555(p.at(x, y)) == (first.pixels[static_cast<size_t>(y) * 640 + x] & 0x7FFF);
  EXPECT_EQ(same, 80 * 60);
}

}  // namespace
