// The installer and demo launcher `setup`: its state and operations.
//
// The disc describes everything in Setup.ini (setup/ini.h); the program
// installs the game (install.cpp, dialogs.cpp), hands over to its installed
// copy, and as that copy shows the picture-button menu (menu.cpp) and the
// demo browser (demos.cpp).  Library services come from the installer's
// static build of the game library.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <compat/win32.h>

#include "setup/ini.h"

namespace setup {

constexpr int kButtons = 32;

// A button picture of one state: the screen slot that holds it and its place
// in the background.
struct ButtonPicture {
  void* pixels = nullptr;
  int x = -1, y = 0, width = 0, height = 0, depth = 0;
};

struct State {
  // Setup.ini values by key ("[AppName]" -> text).
  std::vector<std::pair<std::string, std::string>> keys;
  WORD language = 0;
  HINSTANCE instance = nullptr;
  HWND window = nullptr;
  std::string install_folder;  // from the registry, at most 255 characters
  std::string player_ubb, player_tga;
  // Installation choices.
  bool maxi = false;
  int drive_index = 0;
  std::string target;
  std::string necessary, recommended;  // decimal texts of the chosen size
  // Menu and demos.
  std::vector<DemoRecord> demos;
  int current_demo = 0;
  DemoTexts texts;
  int width = 0, height = 0, depth = 0;
  void* screen0 = nullptr;
  void* screen1 = nullptr;
  ButtonPicture buttons[kButtons][2];
  int paint_flag = 0;
  int hover = -1, action = -1;
  // The opener of the document a button opened last, while it runs.
  HANDLE opener = nullptr;
  std::string opened;
};
State& state();
// Forgets everything (tests).
void reset_state();

// Reads keys into the state, in the order given.
void read_keys(std::initializer_list<const char*> keys);
// A kept value ("" when never read).
const std::string& key(const char* name);
// "Vorn\" + AppName, and its GameDirectory subkey.
std::string registry_key();
std::string registry_value_key();

// Message box in the user's language.
int Box(HWND owner, const std::string& text, const std::string& caption, UINT type);

// ---- installation (install.cpp, journal.cpp) ----------------------------------
// What one installation attempt changes, each change written down before it
// is made in a file kept between runs (Journal::path), so that a roll-back
// removes exactly what the attempt made and puts back what it replaced,
// in this run or at the next start after the process was killed.
class Journal {
 public:
  enum class Kind {
    Folder,  // path: a folder about to be created
    File,    // path: a file about to be created where none was
    Aside,   // path: a file about to be replaced, moved first to `other`
    Key,     // path: a registry key about to be created
    Value,   // path: a registry key whose value is about to be set; its old value in `other`
  };
  struct Change {
    Kind kind = Kind::File;
    std::string path;   // host paths (CP1252), or registry paths
    std::string other;  // the kept-aside copy, or the old value
    bool had_value = false;
  };
  Journal() = default;
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;
  ~Journal();
  static std::string path();
  // Writes the change down; false when it cannot be written (it must then
  // not be made).
  bool note(Change change);
  bool empty() const { return changes_.empty(); }
  const std::vector<Change>& changes() const { return changes_; }
  // The attempt is complete: the kept-aside files go, then the journal.
  // False when the commit cannot be written.
  bool commit();
  // Undoes every change, newest first, and removes the journal.  1 when
  // every folder the attempt made went.
  int roll_back();
  // At start: finishes the commit, or rolls back the attempt, that an
  // earlier run left.  1 unless a folder it made cannot be removed.  It
  // touches only what an attempt of this installer could have made: the
  // journal's install folder and AppName must be one of `folders` (host
  // paths, as the journal names them) and `app`; then below that folder (or
  // the folder and its parents), the desktop entry of the game and its
  // folders, the game's registry keys.  Any other journal is set aside
  // (renamed), said in a box ("Install Journal"), and nothing is undone.
  int recover(const std::vector<std::string>& folders, const std::string& app);
  // Takes a journal's bytes as recover takes them from its file: the
  // install folder and AppName, the changes (a line cut short, or of a
  // kind it does not know, is left out) and whether it was committed.
  void read(const std::string& bytes);
  // The first change that lies outside what the attempt could have made
  // ("file /x"), or "".
  std::string outside() const;

  // The attempt's install folder (a host path, as the journal names paths)
  // and AppName: the journal's first line, written with its first change.
  void begin(const std::string& install_folder, const std::string& app);
  // Why the journal could not be written ("ERROR: <journal> cannot be
  // written: <why>"), or "".
  const std::string& failure() const { return failure_; }
  // After a roll-back that left a folder it made: which and why ("ERROR:
  // <folder> cannot be removed: it holds files the installation did not
  // write"), else "".
  const std::string& kept_folder() const { return kept_folder_; }

 private:
  static const char* kind_name(Kind kind);
  bool append(const std::string& line);
  bool load();
  void finish();
  std::vector<Change> changes_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
  bool committed_ = false;
  std::string folder_, app_;  // begin's
  std::string failure_;
  std::string kept_folder_;
};

// A path of the program as an absolute host path (CP1252): as the journal
// keeps it, so that a roll-back at a later start finds it whatever the
// drive letters then point to, and as the boxes name it.
std::string HostPath(const std::string& path);
// "ERROR: <file> cannot be <done>: <why>", the file named as a host path
// and the reason taken from GetLastError's code, in English ("the disk is
// full", "it is a folder" when read or written...).
std::string FileFailure(const std::string& path, const char* done, DWORD error);
// The program `name` ("KV.EXE", "setup.exe") of a folder as the folder
// holds it: that name when a file has it, else the name without ".exe"
// (the disc's programs are named so here).
std::string InstalledProgram(const std::string& folder, const std::string& name);

// The list headers of the chosen size.
const char* DirectoryList();
const char* FileList();

// 1 when the folder's attributes are exactly the directory attribute.
int IsDirectory(const char* path);
// Creates each level of the path; each level it creates is first written
// to the journal, when one is given.
int CreateDirectoryChain(const char* path, Journal* journal = nullptr);
// 1 when every entry of the chosen file list is a file below the folder,
// of the size the disc's file has (when the disc holds it).
int TestInstalledFiles(const char* folder);
// Bytes of the chosen file list, each file taken up to whole 2048-byte
// pieces; 0 after a source that cannot be opened, told in a "Read Failed"
// box that names it and why (its text also in `told`, when given).
uint64_t GetInstallSize(std::string* told = nullptr);
// Free bytes of a drive root ("C:\"), 64 bits.
uint64_t GetDriveFreeBytes(const char* root);
// The drives an installation may go to (fixed or removable), in letter order.
std::vector<char> InstallDrives();
// Why no drive can be installed on: each mapped drive, its folder and why.
std::string NoWritableDriveText();
// The options dialog and its checks, then the target folder.  1 when a
// target was accepted; 0 when the user quit; -1 when no drive can be
// written or the journal cannot be (said in a box).
int RunInstallOptions(Journal& journal);
// Why the folder of `target` (a path of the program) cannot be the install
// folder ("ERROR: <folder> cannot be the install folder: <why>"), or "":
// the registry holds it on one line, read back in GL_KEY_VALUE_MAX bytes,
// and the game joins names to it with backslashes (compat::unfit_folder).
std::string InstallFolderProblem(const std::string& target);
enum class CopyResult {
  Done,
  Failed,       // a file could not be read or written
  Cancelled,    // the progress window was closed
  Interrupted,  // a signal asked the installer to stop
};
// Copies the chosen lists with the progress window.  A file of the same
// name in the target is kept aside until the installation completes.  On
// a failure, `why` (when given) says which file and why ("ERROR: <file>
// cannot be written: the disk is full"), or is empty when the size's
// "Read Failed" box has said it already.
CopyResult CopyInstallFiles(Journal& journal, std::string* why = nullptr);
// Once every file is complete: the install folder in the registry.  False
// when it cannot be written; `why` (when given) then names the registry's
// file and why, unless the journal failed (its own failure says it).
bool RecordInstallation(Journal& journal, std::string* why = nullptr);
// The desktop entry that starts the installed game.  False when it cannot
// be written.
bool AddDesktopEntry(Journal& journal);
// Options, copy, record, and roll-back on failure or cancel, until the game
// is installed (1), the user quits (0) or the installation fails (-1, said
// in a box: no drive to write, the journal or the registry not written).  SIGINT, SIGTERM and SIGHUP during
// an attempt roll it back before the installer ends by the signal (at
// other times they close its windows: compat/stop.h).
int InstallLoop();
// The install folders this installer would use, as host paths: the
// registry's, and Setup.ini's [GET DIR] on each drive it offers.
std::vector<std::string> InstallFolders();
// At start: what an installer killed during an attempt left is undone, when
// it was an attempt in one of InstallFolders (Journal::recover).
void RecoverInterruptedInstallation();

// Failures the tests inject into the installation, each firing once at its
// n-th occurrence (1 = the first).
enum class Fault {
  CreateFolder,   // a level of the target or of the folder list
  RegistryKey,    // creating a key
  RegistryValue,  // writing the install folder
  DesktopEntry,   // the desktop entry
  Signal,         // a stop signal arrives (SIGTERM) as a piece is copied
  OpenSource,     // opening a file of the disc
  CreateTarget,   // creating a copied file
  Read,           // reading a piece
  Write,          // writing a piece
  ShortWrite,     // writing only part of a piece
};
void inject_fault(Fault fault, int occurrence = 1);
void clear_faults();
bool fault_fires(Fault fault);

// ---- dialogs (dialogs.cpp) --------------------------------------------------
// Dialog resources 112 (options), 102 (progress), 117 (yes/no text) and 118
// (text with OK).
void RegisterDialogs();
// The install folder the options offer on a drive: [GET DIR] with the
// drive's letter first, in upper case as its field shows it.
std::string FolderOnDrive(char letter);
// Dialog 112, modal: 0 for OK, 1 for quit.
int ShowInstallOptions();
// 0 for the confirming button; 1 for the refusing one or an error.
int ShowTextOkCancel(const char* file);
int ShowTextOk(const char* file);
// The progress window (dialog 102) and its bar; closing it (or Escape)
// asks the copy to stop.
HWND CreateProgressWindow();
bool ProgressCancelled();
// Called once each dialog is initialised, with its resource number: tests
// and scripted runs answer the dialogs through it.
using DialogHook = std::function<void(HWND dialog, int resource)>;
void set_dialog_hook(DialogHook hook);

// ---- menu (menu.cpp) ----------------------------------------------------------
LRESULT CALLBACK SetupWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
HWND CreateSetupWindow(int offset, int width, int height, HINSTANCE instance);
void LoadMainScreen();
int LoadButtonImage(int button, const char* file, int state);
void DrawButton(int button, int state);
int HitTestButtons();
// One pass of the menu and browser loops over button b (-1: none) with the
// mouse buttons k: a button newly under the mouse is lit (after 100 ms,
// with the hover sound), a button pressed is drawn sunk and becomes the
// action; the window is redrawn whole or in the band y0..y1.
void TrackButton(int b, int k, int y0 = 0, int y1 = 0);
void WaitMouseRelease();
void LoadButtonSounds();
// Copies the clean background back into the shown screen.
void RestoreScreen();
// Invalidates and updates the window (whole, or the band y0..y1).
void Redraw(int y0 = 0, int y1 = 0);
// 0 when the menu ended normally (leave), as the loop does on a two-button press.
void MenuLoop();
// A button's document or folder, opened with the desktop's opener.  Mend:
// the opening's result was ignored, so a button that no program could open
// did nothing at all; an "Open Failed" box says so now, at once or, through
// WatchOpener (each pass of the menu and browser loops), once the opener
// has ended with a failure, as the game's help does.
void OpenDocument(const std::string& file);
void WatchOpener();
// Leaving: big file, sound, window, then the exit code.
[[noreturn]] void Leave(int code = 0);
// Makes the install folder current (its drive, then the folder).
void EnterInstallFolder();

// ---- demo browser (demos.cpp) -------------------------------------------------
void DemoBrowser();
int LoadDemoScreen(int n);
void DrawSetupTexts(HDC dc);
// The TGA command line: the file lines up to the first empty one, each
// followed by a blank, within 511 characters (whole names only).
std::string TgaCommandLine(const DemoRecord& record);
std::string UbbCommandLine(const DemoRecord& record);
// Starts a demo player with its command line and waits for it to end,
// pumping messages; the process list (module name) serves only when no
// process handle came back.  false when it could not be started.
bool RunPlayer(const std::string& program, const std::string& arguments, const std::string& module);

// ---- start-up (main.cpp) ------------------------------------------------------
int SetupMain(HINSTANCE instance);

}  // namespace setup
