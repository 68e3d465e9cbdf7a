// Small classes over the window, file and error services, and their flat
// interface on one global instance of each.
//
// CFiles and CErrors report every failure in an OK/Cancel system-modal box;
// Cancel ends the process at once with exit code 1 (an error is never
// reported as success).  CFiles methods return 0 or an error code
// (1024-1031) and give their results through out-parameters.
//
// Names in error texts: "Sur le fichier : " + name is built in 128 bytes and
// the name kept by FileOpen in 128 bytes; a name too long for either is
// shortened to "..." followed by its end (the end names the file).
//
// FileBrowse shows the layer's common open (mode 1) or save (mode 2) dialog.
#pragma once

#include <cstdint>

#include "compat/win32.h"

// Nothing in the game makes a CWindow (its waits are the library's): it
// serves the flat interface below.
class CWindow {
 public:
  // 1 when hwnd is the foreground window, else 0.
  int32_t IsWindowActive(HWND hwnd);
  // Dispatches one waiting message of hwnd: 0 when none was waiting (never
  // blocks), else the dispatch result.
  LRESULT GetWindowMessages(HWND hwnd);
  // Sleeps and pumps messages while hwnd is minimised; 0.
  int32_t WaitForActiveApp(HWND hwnd);
};

class CErrors {
 public:
  // The text, then the number as "%u \n", to the debugger output.
  void OutDebug(const char* text, uint32_t number);
  // OK/Cancel box owned by the active window; Cancel ends the process with
  // exit code 1, OK returns.
  void Error(const char* caption, const char* text);
};

// The music streamer uses FileOpen and FileRead; the other methods serve the
// flat interface below.
class CFiles {
 public:
  static constexpr int32_t kErrOpen = 1024;
  static constexpr int32_t kErrRead = 1025;
  static constexpr int32_t kErrWrite = 1026;
  static constexpr int32_t kErrClose = 1027;
  static constexpr int32_t kErrGetLen = 1028;
  static constexpr int32_t kErrMove = 1029;
  static constexpr int32_t kErrRelativeMove = 1030;
  static constexpr int32_t kErrBrowse = 1031;
  static constexpr int32_t kModeRead = 1;   // an existing file, for reading
  static constexpr int32_t kModeWrite = 2;  // created or truncated, for writing

  CFiles();
  ~CFiles();
  CFiles(const CFiles&) = delete;
  CFiles& operator=(const CFiles&) = delete;

  // *handle is INVALID_HANDLE_VALUE (-1) first; a mode other than 1 or 2
  // opens nothing and fails.
  int32_t FileOpen(const char* name, int32_t mode, HANDLE* handle);
  // Reads in pieces of 512 bytes until count bytes, a failed read or the end
  // of the file; *read gets the total (end of file is not an error).
  int32_t FileRead(HANDLE h, void* buffer, uint32_t count, uint32_t* read);
  // One write; a write of fewer bytes than asked fails as well.
  int32_t FileWrite(HANDLE h, const void* buffer, uint32_t count, uint32_t* written);
  int32_t FileClose(HANDLE h);
  int32_t FileGetLen(HANDLE h, uint32_t* length);
  // Copies the rest of source to destination in pieces of 2,048 bytes,
  // ending after the read (and write) of 0 bytes; 0 (the reads and writes
  // report their own errors).
  int32_t FileCopy(HANDLE destination, HANDLE source);
  // Absolute and relative moves; *position gets the new position.  No box.
  int32_t FileMoveIn(HANDLE h, int32_t position, uint32_t* newPosition);
  int32_t FileRelativeMoveIn(HANDLE h, int32_t distance, uint32_t* newPosition);
  // 1 when the file exists, else 0.
  int32_t IsFileExist(const char* name);
  // The open (mode 1: the file must exist) or save (mode 2: a file that
  // does not exist is created after a question) dialog owned by owner: 0
  // with the chosen path in path (256 bytes), else 1031 (cancelled, or
  // another mode) with path untouched.
  int32_t FileBrowse(HWND owner, const char* title, const char* defaultExtension,
                     const char* filter, int32_t mode, char* path);

  const char* GetFileName() const { return fileName_; }

 private:
  void Report(const char* caption, const char* name);

  char fileName_[128];  // the name last opened, for later error texts
  CErrors* errors_;
};

// ---- flat interface ---------------------------------------------------------
// Each create function makes the global object; each delete function
// destroys it and clears the pointer.  Without the object, the forwarding
// functions do nothing and return -1.  Nothing in the game calls them (the
// music streamer uses a CFiles of its own, and no CWindow): they are the
// helpers' interface for a caller written in C.
extern CWindow* _pCWindow;
extern CFiles* _pCFiles;
extern CErrors* _pCErrors;

void C_CreateWindowObject();
void C_DeleteWindowObject();
int32_t C_IsWindowActive(HWND hwnd);
LRESULT C_GetWindowMessages(HWND hwnd);
int32_t C_WaitForActiveApp(HWND hwnd);

void C_CreateFilesObj();
void C_DeleteFilesObj();
int32_t C_FileOpen(const char* name, int32_t mode, HANDLE* handle);
int32_t C_FileRead(HANDLE h, void* buffer, uint32_t count, uint32_t* read);
int32_t C_FileWrite(HANDLE h, const void* buffer, uint32_t count, uint32_t* written);
int32_t C_FileClose(HANDLE h);
int32_t C_FileGetLen(HANDLE h, uint32_t* length);
int32_t C_FileCopy(HANDLE destination, HANDLE source);
int32_t C_FileMoveIn(HANDLE h, int32_t position, uint32_t* newPosition);
int32_t C_FileRelativeMoveIn(HANDLE h, int32_t distance, uint32_t* newPosition);
int32_t C_IsFileExist(const char* name);
int32_t C_FileBrowse(HWND owner, const char* title, const char* defaultExtension, const char* filter,
                     int32_t mode, char* path);

void C_CreateErrorsObj();
void C_DeleteErrorsObj();
int32_t C_OutDebug(const char* text, uint32_t number);  // 0, or -1 without the object
int32_t C_Erreur(const char* caption, const char* text);
