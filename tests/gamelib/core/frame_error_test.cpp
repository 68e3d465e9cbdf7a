// Error modes and the quit path of the library frame (death tests: these
// calls end the process).
#include <compat/testing.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "vorn/gl.h"

namespace {

// Runs fn in the death-test child with standard output sent to standard
// error, so the expected text can be matched.
template <typename Fn>
void with_stdout_on_stderr(Fn fn) {
  // Flushed first so that text buffered before the switch is not written later through the new
  // descriptor. Descriptor 1 then refers to standard error, which is the stream the death test's
  // pattern is matched against.
  std::fflush(stdout);
  dup2(2, 1);
  fn();
}

// A non-null handle built from a fixed number, used only for comparison and as the frame's window.
// In mode 2, having a window set sends an error to a message box instead of the console.
HWND fake_window() { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234)); }

class FrameError : public ::testing::Test {
 protected:
  // Threadsafe death tests start the child afresh. Resetting the error mode and the window here
  // and in TearDown keeps the library's shared settings from carrying over between tests.
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GL_SetErrorMode(0);
    GL_SetHwnd(nullptr);
  }
  void TearDown() override {
    GL_SetErrorMode(0);
    GL_SetHwnd(nullptr);
  }
};

TEST_F(FrameError, ConsoleModesPrintCaptionAndTextAndExitWithOne) {
  for (int mode : {0, 1, 4, 2}) {  // 2 without a window also goes to the console
    GL_SetErrorMode(mode);
    EXPECT_EXIT(with_stdout_on_stderr([] { GL_QuitWithError("Erreur", "hBitmap return error !"); }),
                ::testing::ExitedWithCode(1), "^Erreur\nhBitmap return error !\n$")
        << "mode " << mode;
  }
}

TEST_F(FrameError, SilentModeReturnsZeroAndGoesOn) {
  EXPECT_EQ(GL_SetErrorMode(3), 3);
  EXPECT_EQ(GL_QuitWithError("Erreur", "texte"), 0);
  EXPECT_EQ(GL_QuitWithError("Erreur", "texte"), 0);
}

TEST_F(FrameError, BoxModeShowsTheTextOnTheWindowAndExitsWithOne) {
  GL_SetErrorMode(2);
  GL_SetHwnd(fake_window());
  // The box is recorded in the child; report it from an exit handler.
  EXPECT_EXIT(
      {
        std::atexit([] {
          // The record of boxes exists only in the child, so an exit handler checks it and reports
          // on standard error.
          auto boxes = compat::testing::message_boxes();
          if (boxes.size() == 1 && boxes[0].caption == "DDRAW ERROR" && boxes[0].text == "erreur blt")
            std::fputs("box ok", stderr);
        });
        GL_QuitWithError("DDRAW ERROR", "erreur blt");
      },
      ::testing::ExitedWithCode(1), "box ok");
}

TEST_F(FrameError, ErrorCodeNamesTheResult) {
  struct Case {
    int32_t result;
    const char* expected;
  };
  // An unknown result still gets the " : " separator, followed by an empty name.
  const Case cases[] = {
      {static_cast<int32_t>(0x887601C2u), "^erreur lock Ecran : DDERR_SURFACELOST$"},
      {static_cast<int32_t>(0x800401F0u), "^erreur lock Ecran : DDERR_NOTINITIALIZED$"},
      {static_cast<int32_t>(0x80070057u), "^erreur lock Ecran : DDERR_INVALIDPARAMS$"},
      {12345, "^erreur lock Ecran : $"},
  };
  for (const auto& c : cases) {
    for (int mode : {0, 3}) {  // whatever the mode
      GL_SetErrorMode(mode);
      EXPECT_EXIT(
          with_stdout_on_stderr([&] { GL_QuitWithErrorCode("DDRAW ERROR", "erreur lock Ecran", c.result); }),
          ::testing::ExitedWithCode(1), c.expected);
    }
  }
}

// The whole line, text and " : name" alike, is cut at 255 characters. So 400 x's come out as
// exactly 255, and the name is never reached.
TEST_F(FrameError, ErrorCodeTextIsBounded) {
  const std::string long_text(400, 'x');
  EXPECT_EXIT(with_stdout_on_stderr([&] {
                GL_QuitWithErrorCode("DDRAW ERROR", long_text.c_str(), static_cast<int32_t>(0x887601C2u));
              }),
              ::testing::ExitedWithCode(1), "^x{255}$");
}

// Returns 0 in modes 0, 1 and 3. Only mode 2 with a window set ends the process, with code 0.
TEST_F(FrameError, QuitWithoutErrorEndsOnlyInBoxMode) {
  for (int mode : {0, 1, 3}) {
    GL_SetErrorMode(mode);
    EXPECT_EQ(GL_QuitWithoutError(), 0);
  }
  GL_SetErrorMode(2);
  GL_SetHwnd(fake_window());
  EXPECT_EXIT(GL_QuitWithoutError(), ::testing::ExitedWithCode(0), "");
}

// The variable is set inside the child, so the parent's environment stays as it was. 4294967295
// checks that the value is printed unsigned, followed by a space and a newline.
TEST_F(FrameError, OutValWritesTextThenDecimalValue) {
  EXPECT_EXIT(
      {
        setenv("COMPAT_DEBUG_OUTPUT", "1", 1);
        GL_OutVal("Video Mem  : ", 4294967295u);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "Video Mem  : 4294967295 \n");
}

TEST_F(FrameError, SettersReturnTheirValue) {
  EXPECT_EQ(GL_SetDebugFlag(2), 2);
  EXPECT_EQ(GL_SetDebugFlag(0), 0);
  EXPECT_EQ(GL_SetHwnd(fake_window()), fake_window());
  auto inst = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000));
  EXPECT_EQ(GL_SethInstance(inst), inst);
}

}  // namespace
