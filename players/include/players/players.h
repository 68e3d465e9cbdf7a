// The two demo players the installer's demo browser starts: `ubbplayer`
// plays one RVF video full screen with a caption, `tgaplayer` shows 640 x
// 480 pictures one after the other.  Both link the game library `vorn`.
#pragma once

#include <string>

#include <compat/win32.h>

namespace players {

// The window title of both players.
inline constexpr const char* kTitle = "Kalvenor";
// The caption's bound, trailing blank included.
inline constexpr size_t kCaptionMax = 127;
// How long a picture stays without input.
inline constexpr int32_t kPictureMs = 5000;

// The player window (class "GAMELIB"): a width x height client area,
// centred on the screen; null when it cannot be made.
HWND CreatePlayerWindow(int width, int height, HINSTANCE instance, WNDPROC procedure);

// The player window's messages after the library's own: WM_PAINT is
// `paint`'s, WM_CLOSE closes the sound card and ends the program.
LRESULT PlayerWindowMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, void (*paint)(HWND));

// The program's command line from its arguments: the arguments joined by
// one blank, in CP1252.
std::string CommandLine(int argc, char** argv);

// A player program: --help prints `usage`, --version the program's name and
// `version`; a file name with a blank among the first `names` arguments
// (0: all of them) is refused, exit code 2: the command line is split at
// blanks, and the player would look for another file.  So is a command
// line without a word when the program needs one (`needed` names it; null
// when none is needed).  Else `entry` runs on the command line.
int PlayerProgram(int argc, char** argv, const char* name, const char* usage, const char* version, int names,
                  const char* needed, int (*entry)(HINSTANCE, char*));

// The caption from the words after the file name (GL_GetNextArg): each
// word followed by one blank, cut at kCaptionMax characters.
std::string CaptionFromNextArgs();

// The programs' entries.
int UbbPlayerMain(HINSTANCE instance, char* command_line);
int TgaPlayerMain(HINSTANCE instance, char* command_line);

// `tgaplayer` shows a picture only when it is 640 x 480 at 16 bits.
bool IsSlide(const char* name);

}  // namespace players
