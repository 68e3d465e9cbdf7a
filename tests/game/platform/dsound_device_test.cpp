// CDirectSound: devices, handle numbers, methods on empty handles, and the
// error codes with their boxes.
#include <gtest/gtest.h>

#include <thread>

#include <compat/testing.h>

#include "platform/dsound_device.h"

namespace {

// Each test starts from an initialized CDirectSound with a null window. The record of message
// boxes is emptied first, so last_box sees only the boxes raised by that test.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    compat::testing::clear_message_boxes();
    ds_.DS_InitDirectSound(nullptr);
  }
  // Joins the newest box as "caption|text", for example "DSound ERROR|erreur Set Format". It
  // returns an empty string when no box was raised.
  static std::string last_box() {
    auto b = compat::testing::message_boxes();
    return b.empty() ? "" : b.back().caption + "|" + b.back().text;
  }
  CDirectSound ds_;
};

// Only index 0 exists, so index 1 or 16 is refused with 1057. A 24-bit format gets past the index
// check but fails when the format is set, giving 1056.
TEST_F(DeviceTest, OneDeviceWithItsNames) {
  EXPECT_EQ(ds_.NumDevices(), 1);
  char name[256], desc[256];
  EXPECT_EQ(ds_.DS_GetSoundCardInfo(0, name, desc), 0);
  EXPECT_STREQ(desc, "Primary Sound Driver");
  EXPECT_EQ(ds_.DS_InitSoundCard(0, 22050, 16, 2), 0);
  EXPECT_EQ(ds_.DS_GetSoundCardInfo(1, name, desc), 1057);
  EXPECT_EQ(last_box(), "GetSoundCardInfo ERROR|NumSoundCard too High");
  EXPECT_EQ(ds_.DS_InitSoundCard(16, 22050, 16, 2), 1057);
  EXPECT_EQ(last_box(), "InitSoundCard ERROR|NumSoundCard too High");
  EXPECT_EQ(ds_.DS_InitSoundCard(0, 22050, 24, 2), 1056);
  EXPECT_EQ(last_box(), "DSound ERROR|erreur Set Format");
}

// With 0 as the first argument, free numbers are handed out from 1 up to 255. The 256th request
// fails. A nonzero first argument claims that exact number: it succeeds once 17 is released, then
// fails again once 17 is taken.
TEST_F(DeviceTest, HandlesAreBounded) {
  int32_t h = 0;
  for (int i = 1; i <= 255; ++i) {
    ASSERT_EQ(ds_.GetSoundBufferHandle(0, &h), 0);
    EXPECT_EQ(h, i);
  }
  EXPECT_EQ(ds_.GetSoundBufferHandle(0, &h), 1054);
  EXPECT_EQ(last_box(), "GetSoundBufferHandle error|too many handle opened!");
  ds_.ReleaseSoundBufferHandle(17);
  EXPECT_EQ(ds_.GetSoundBufferHandle(17, nullptr), 0);
  // Negative numbers, numbers above 255 and numbers already held are all refused with the same
  // code.
  for (int32_t bad : {-1, 256, 100000, 17}) EXPECT_EQ(ds_.GetSoundBufferHandle(bad, nullptr), 1054) << bad;
  ds_.ReleaseSoundBufferHandle(-5);   // nothing
  ds_.ReleaseSoundBufferHandle(999);  // nothing
}

// Every buffer method on a handle that holds no buffer returns 0 and leaves its outputs alone. The
// one exception is the status, which reads -1.
TEST_F(DeviceTest, EmptyHandlesDoNothing) {
  int32_t status = 0, play = 7, write = 7;
  void* p = nullptr;
  for (int32_t h : {0, 5, 255, 256, -3}) {
    EXPECT_EQ(ds_.DSB_LockSoundBuffer(h, 0, 4, &p, nullptr), 0);
    EXPECT_EQ(ds_.DSB_UnlockSoundBuffer(h), 0);
    EXPECT_EQ(ds_.DSB_PlaySound(h, 1), 0);
    EXPECT_EQ(ds_.DSB_SetSoundVolume(h, -100), 0);
    EXPECT_EQ(ds_.DSB_GetSoundPosition(h, &play, &write), 0);
    EXPECT_EQ(ds_.DSB_GetSoundStatus(h, &status), 0);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(ds_.DSB_ReleaseSoundBuffer(h), 0);
  }
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(play, 7);
  EXPECT_TRUE(compat::testing::message_boxes().empty());
}

// The buffer is 4000 bytes. A lock from 2000 for 2000 ends exactly at the end and is accepted,
// while 3000 plus 2000 would pass the end.
TEST_F(DeviceTest, BufferLifeAndErrors) {
  int32_t h = 0;
  EXPECT_EQ(ds_.DSB_GetSoundBuffer(0, 22050, 4000, 16, 2, nullptr, 0), 1032);
  ASSERT_EQ(ds_.DSB_GetSoundBuffer(0, 22050, 4000, 16, 2, &h, 0), 0);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(ds_.DSB_GetSoundBuffer(0, 22050, 4000, 16, 2, nullptr, 9), 0);
  void* p = nullptr;
  int32_t n = 0;
  EXPECT_EQ(ds_.DSB_LockSoundBuffer(1, 3000, 2000, &p, &n), 1037);  // wraps: refused
  EXPECT_EQ(last_box(), "DSound ERROR|erreur Lock buffer sound");
  ASSERT_EQ(ds_.DSB_LockSoundBuffer(1, 2000, 2000, &p, &n), 0);
  EXPECT_EQ(n, 2000);
  static_cast<uint8_t*>(p)[0] = 0x7F;
  EXPECT_EQ(ds_.DSB_UnlockSoundBuffer(1), 0);
  EXPECT_EQ(ds_.DSB_ClearSoundBuffer(1, 2000, 4), 0);
  ASSERT_EQ(ds_.DSB_LockSoundBuffer(1, 2000, 4, &p, &n), 0);
  EXPECT_EQ(static_cast<uint8_t*>(p)[0], 0);
  ds_.DSB_UnlockSoundBuffer(1);
  EXPECT_EQ(ds_.DSB_SetSoundVolume(1, 5), 1048);
  EXPECT_EQ(ds_.DSB_SetSoundPan(1, -20000), 1049);
  EXPECT_EQ(ds_.DSB_SetSoundFrequency(1, 1), 1047);
  // A position equal to the buffer size is past its last byte, so 4000 is refused and 400 is
  // accepted.
  EXPECT_EQ(ds_.DSB_SetSoundPosition(1, 4000), 1046);
  EXPECT_EQ(ds_.DSB_SetSoundPosition(1, 400), 0);
  int32_t play = 0, status = 0;
  EXPECT_EQ(ds_.DSB_GetSoundPosition(1, &play, nullptr), 0);
  EXPECT_EQ(play, 400);
  EXPECT_EQ(ds_.DSB_PlaySound(9, 1), 0);
  EXPECT_EQ(ds_.DSB_GetSoundStatus(9, &status), 0);
  EXPECT_EQ(status, static_cast<int32_t>(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
  // The zero-size create claims handle 2 and gives it back on failure, so the next request
  // receives 2 again.
  EXPECT_EQ(ds_.DSB_GetSoundBuffer(0, 22050, 0, 16, 2, &h, 0), 1033);
  EXPECT_EQ(last_box(), "DSound ERROR|erreur create buffer sound");
  EXPECT_EQ(ds_.GetSoundBufferHandle(0, &h), 0);
  EXPECT_EQ(h, 2);  // the failed create gave its handle back
  EXPECT_EQ(ds_.DSB_ReleaseSoundBuffer(9), 0);
  EXPECT_EQ(ds_.DSB_GetSoundStatus(9, &status), 0);
  EXPECT_EQ(status, -1);
  // Closing drops the device and every buffer, so handle 1 then reads as empty.
  ds_.DS_CloseDirectSound();
  EXPECT_EQ(ds_.NumDevices(), 0);
  EXPECT_EQ(ds_.DSB_GetSoundStatus(1, &status), 0);
  EXPECT_EQ(status, -1);
}

// The flat functions work on one global object. Before it is created and after it is deleted they
// do nothing and return 0.
TEST(DeviceFlat, CallsWithoutTheObjectReturnZero) {
  int32_t status = 5;
  EXPECT_EQ(C_DSB_GetSoundStatus(1, &status), 0);
  C_CreateDirectSoundObject();
  C_DS_InitDirectSound(nullptr);
  int32_t h = 0;
  EXPECT_EQ(C_DSB_GetSoundBuffer(0, 11025, 100, 8, 1, &h, 0), 0);
  EXPECT_EQ(C_DSB_PlaySound(h, 0), 0);
  C_DeleteDirectSoundObject();
  EXPECT_EQ(C_DSB_PlaySound(h, 0), 0);  // the global is gone, not dangling
}

// The scripted Cancel answer ends the process with code 1 inside DS_InitSoundCard, before exit(5)
// can run.
TEST(DeviceCancel, CancelEndsTheProcessAsAFailure) {
  EXPECT_EXIT(
      {
        compat::testing::script_message_box_answers({IDCANCEL});
        CDirectSound ds;
        ds.DS_InitDirectSound(nullptr);
        ds.DS_InitSoundCard(3, 22050, 16, 2);
        std::exit(5);
      },
      ::testing::ExitedWithCode(1), "");
}

// A report from another thread (the music timer) waits for the main
// thread: no box, no exit there.
TEST(DeviceCancel, ReportsOfOtherThreadsAreShownByTheMainThread) {
  // Exit 5 would mean the worker thread showed the box itself. The deferred error appears only in
  // ShowPendingErrors, where Cancel exits with 1 before exit(6).
  EXPECT_EXIT(
      {
        compat::testing::clear_message_boxes();
        compat::testing::script_message_box_answers({IDCANCEL});
        std::thread([] { CDirectSound::Error("DSound ERROR", "erreur Lock buffer sound"); }).join();
        if (!compat::testing::message_boxes().empty()) std::exit(5);
        CDirectSound::ShowPendingErrors();
        std::exit(6);
      },
      ::testing::ExitedWithCode(1), "");
}

}  // namespace
