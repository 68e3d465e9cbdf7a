// The display-mode decision at start: which desktops are switched, which
// modes are accepted and which one is asked for.
#include "shell/display.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each row is desktop depth, width, height and whether the start switches it: at 16 bits, 640 x
// 480, 800 x 600, 1024 x 768 and 1152 x 864 are kept, and any other depth or size listed is
// switched.
TEST(Display, DesktopsThatAreSwitched) {
  struct Case {
    int bits, w, h;
    bool switched;
  };
  const Case cases[] = {
      {16, 1024, 768, false}, {16, 800, 600, false},  {16, 640, 480, false}, {16, 1152, 864, false},
      {32, 1024, 768, true},  {24, 800, 600, true},   {15, 1024, 768, true}, {16, 1280, 1024, true},
      {16, 1280, 960, true},  {16, 1280, 800, true},  {16, 1440, 900, true}, {16, 1024, 600, true},
      {16, 1200, 1024, true}, {16, 1920, 1080, true},
  };
  // ModeASwitcher takes the depth first, unlike ModeAccepte; the streamed size names a failing
  // row.
  for (const auto& c : cases)
    EXPECT_EQ(ModeASwitcher(c.bits, c.w, c.h), c.switched) << c.w << "x" << c.h << "x" << c.bits;
}

// The table accepts only 15- or 16-bit modes at sizes from 640 x 480 to 1152 x 864, refusing 8 or
// 32 bits and the smaller or larger sizes.
TEST(Display, ModesThatAreAccepted) {
  struct Case {
    int w, h, bits;
    bool accepted;
  };
  const Case cases[] = {
      {640, 480, 16, true},   {800, 600, 15, true},  {1024, 768, 16, true},  {1152, 864, 16, true},
      {640, 480, 8, false},   {800, 600, 32, false}, {1280, 960, 16, false}, {1280, 1024, 16, false},
      {1280, 800, 16, false}, {320, 240, 16, false}, {512, 384, 16, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ModeAccepte(c.w, c.h, c.bits), c.accepted) << c.w << "x" << c.h << "x" << c.bits;
}

TEST(Display, ChosenMode) {
  const std::vector<MODEVIDEO> all = {{640, 480, 16}, {800, 600, 15}, {800, 600, 16}, {1024, 768, 16}};
  const std::vector<MODEVIDEO> small = {{640, 480, 16}};
  const std::vector<MODEVIDEO> none = {};
  struct Case {
    const std::vector<MODEVIDEO>* list;
    int w, h;
    bool found;
    MODEVIDEO mode;
  };
  // The rows trace the choice: an exact size in the list wins, taking its first entry, so 800 x
  // 600 gives depth 15 rather than 16; any other size falls back to 800 x 600, then to 640 x 480
  // when 800 x 600 is absent; an empty list returns false.
  const Case cases[] = {
      {&all, 1024, 768, true, {1024, 768, 16}},  // same size when listed
      {&all, 800, 600, true, {800, 600, 15}},    // the first entry of that size
      {&all, 1280, 1024, true, {800, 600, 15}},  // too large: 800 x 600
      {&all, 1920, 1080, true, {800, 600, 15}},
      {&all, 1280, 800, true, {800, 600, 15}},    // 16:10
      {&all, 1152, 864, true, {800, 600, 15}},    // not listed: lowered
      {&small, 1024, 768, true, {640, 480, 16}},  // 800 x 600 missing too: 640 x 480
      {&small, 800, 600, true, {640, 480, 16}},
      {&none, 1024, 768, false, {}},
      {&none, 640, 480, false, {}},
  };
  for (const auto& c : cases) {
    // Value-initialised, and compared only when a mode is expected, since a false result leaves it
    // unchecked.
    MODEVIDEO got{};
    EXPECT_EQ(ChoisirMode(c.list->data(), static_cast<int32_t>(c.list->size()), c.w, c.h, &got), c.found)
        << c.w << "x" << c.h;
    if (c.found) {
      EXPECT_EQ(got, c.mode) << c.w << "x" << c.h;
    }
  }
}

}  // namespace
