/*
 * Checks three services of the platform layer: movable global memory blocks and how they are
 * looked up from a pointer, a manual test clock that drives every time counter at once, and
 * message boxes that are logged and answered from a script instead of shown.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "compat/testing.h"
#include "compat/win32.h"

TEST(GlobalMemory, AllocLockReallocFree) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
  ASSERT_NE(h, nullptr);
  auto* p = static_cast<char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0);
  std::memcpy(p, "abcdefghijklmnop", 16);
  EXPECT_EQ(GlobalHandle(p), h);
  EXPECT_EQ(GlobalHandle(p + 1), nullptr);  // not the start of a block
  GlobalUnlock(h);
  // Growing the block to 1 MiB keeps its first 16 bytes, and GlobalSize then reports the new size
  // exactly.
  HGLOBAL h2 = GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE);
  ASSERT_NE(h2, nullptr);
  EXPECT_EQ(std::memcmp(GlobalLock(h2), "abcdefghijklmnop", 16), 0);
  EXPECT_EQ(GlobalSize(h2), 1u << 20);
  EXPECT_EQ(GlobalFree(h2), nullptr);
  int local = 0;
  EXPECT_EQ(GlobalHandle(&local), nullptr);
  // GlobalFree answers nullptr on success and hands back the pointer it was given when it refuses.
  EXPECT_EQ(GlobalFree(&local), static_cast<HGLOBAL>(&local));  // refused
}

TEST(Clock, ManualClockDrivesEveryCounter) {
  compat::testing::use_manual_clock(true);
  LARGE_INTEGER f, a, b;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&a);
  DWORD t0 = GetTickCount();
  // Under the manual clock, this Sleep moves time on by 250 ms and the advance adds 750 ms, so
  // each counter shows exactly one second: the tick count 1000, the performance counter one full
  // frequency.
  Sleep(250);
  compat::testing::advance_clock_ns(750'000'000);
  QueryPerformanceCounter(&b);
  EXPECT_EQ(b.QuadPart - a.QuadPart, f.QuadPart);  // one second
  EXPECT_EQ(GetTickCount() - t0, 1000u);
  compat::testing::use_manual_clock(false);
}

TEST(MessageBoxLog, RecordsBoxesAndAnswersFromTheScript) {
  compat::testing::clear_message_boxes();
  // The script holds a single answer, which only the first box uses.
  compat::testing::script_message_box_answers({IDCANCEL});
  EXPECT_EQ(MessageBoxA(nullptr, "texte \xE9", "Titre", MB_OKCANCEL | MB_SYSTEMMODAL), IDCANCEL);
  EXPECT_EQ(MessageBoxA(nullptr, "deux", "Titre", MB_YESNO), IDYES);  // script empty: first button
  auto boxes = compat::testing::message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "Titre");
  EXPECT_EQ(boxes[0].text, "texte \xE9");
  EXPECT_EQ(boxes[0].answer, IDCANCEL);
  EXPECT_EQ(boxes[1].answer, IDYES);
}
