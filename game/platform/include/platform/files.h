// The game's file and memory helpers and its data path prefixes.
//
// Data file names start with a location code that GetExtNameFile turns into
// a full path:
//   "C..."        the data disc root `_txtExtCD` + the name after "C"
//                 (upper case only; "C2x" is a disc name: the "C" test comes
//                 first, so it gives `_txtExtCD` + "2x")
//   "?2..."       the install root `_txtExtDUR` when `_NiveauInstall` is 2,
//                 else the disc root, + the name after two characters
//   "?..."        any other name: `_txtExtDUR` + the name after two
//                 characters ("D1saves\x.sav"; a lower-case "c" lands here)
// A name shorter than its code ("", "D") resolves to "" and is not found.
//
// Errors: LoadFile and LoadFileMem store a message (`_pLastError`, a format
// with one %s) and the file name (`_pLastFile`) for the caller to show later
// with PrintLastError; every other helper shows its message at once through
// MessageError, in a box captioned "Kalvenor: ERREUR!".  The file name is
// copied into a buffer of this module, so a later GetExtNameFile does not
// change the name an error shows.  A helper that fails on an open handle
// closes it: the caller must not close it again.
//
// On failure paths:
// - LoadFile is told the caller's buffer size and refuses a larger file.
// - LoadInFile fails on a short read (model loads rely on it); ReadInFile
//   still accepts one.
// - The line readers take the buffer size and never write past it: a
//   longer line fails as a failed read does, after `size` bytes (a huge file
//   without line ends is not read to its end).  LoadLineInFile fails at the
//   end of the file ("Erreur dans %s à la ligne %d", the line number written
//   into the message before it is shown) instead of reading empty lines for
//   ever, and after a number of skipped lines that the caller may bound.
//
// The handles that OpenFileErr, CreateFileErr and OpenFileUpdate give are
// buffered (compat::SetFileBuffered): a line read byte by byte or a record
// written field by field costs no system call.  A write that fails when the
// buffer goes to the disk is reported by the function that wrote last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "compat/host_files.h"
#include "compat/wintypes.h"

// ---- module state -----------------------------------------------------------
extern const char* _pLastError;  // stored message (a format with one %s), or null
extern const char* _pLastFile;   // the name for that %s, or null: message shown as it stands
extern char _txtBufLine[5000];   // shared text buffer (line reads, PrintLastError)
extern int32_t _NumLine;         // lines read by the two line readers
extern char _txtBufName[1024];   // the full path built by GetExtNameFile
extern char _txtExtCD[257];      // data disc root, ending with '\' (or '/')
extern char _txtExtDUR[512];     // install root, ending with '\' (or '/')
extern int32_t _NiveauInstall;   // install level: 2 when the music is installed

// ---- names ------------------------------------------------------------------
// Full path of a coded name, in `_txtBufName` (overwritten by the next call).
// "" when the name is shorter than its code or the path does not fit.
char* GetExtNameFile(const char* name);

// ---- whole files (coded names; errors stored) -------------------------------
// Every file opens through compat::OpenFileBounded: a device, a FIFO or a
// file larger than its kind can be is refused at once, its message saying
// why (OpenErrorFormat).
// Reads the whole file into buffer, which holds size bytes; a file larger than
// that is refused ("%s a un problème de lecture!" and why).  The bytes read go
// to *loaded when given.  1/0.
int32_t LoadFile(const char* name, void* buffer, uint32_t size, uint32_t* loaded = nullptr);
template <typename T, size_t N>
int32_t LoadFile(const char* name, T (&buffer)[N], uint32_t* loaded = nullptr) {
  return LoadFile(name, buffer, static_cast<uint32_t>(sizeof buffer), loaded);
}
// Reads the whole file, of at most `max` bytes (the most its kind can
// hold), into a new block of its size (free with FreeMemoire); its size goes
// to *size when given.  Null on failure.
void* LoadFileMem(const char* name, uint32_t* size, uint32_t max);

// ---- plain paths (errors shown at once) -------------------------------------
int32_t SaveFile(const char* path, const void* bytes, uint32_t count);
// An existing file of at most `max` bytes, reading; null on failure.
HANDLE OpenFileErr(const char* path, uint64_t max = compat::kLargestFile);
HANDLE CreateFileErr(const char* path);   // created or truncated, read/write
HANDLE OpenFileUpdate(const char* path);  // read/write, created when missing, at its end

// ---- open handles -----------------------------------------------------------
int32_t ReadInFile(HANDLE h, void* buffer, uint32_t count);  // a short read is success
int32_t LoadInFile(HANDLE h, void* buffer, uint32_t count);  // a short read fails
int32_t SaveInFile(HANDLE h, const void* buffer, uint32_t count);

// Line readers, lines ended by CR LF (the byte after a CR is consumed whatever
// it is; a last line without CR LF is returned whole).  The line goes into
// line[0..size-1] with its terminating zero; a line that does not fit there
// is a failed read.  Each line read adds 1 to `_NumLine`.
//
// LoadLineInFile skips empty lines and lines beginning with ';' (at most
// maxSkipped of them before the line it returns) and returns 1 with the
// first other line; at the end of the file, after too many skipped lines or
// when a read fails, it shows "Erreur dans %s à la ligne %d", closes the
// handle and returns 0.
int32_t LoadLineInFile(HANDLE h, char* line, uint32_t size, uint32_t maxSkipped = UINT32_MAX);
// LoadLineInFile2 reads the next line whatever it holds: 1 when it holds a
// character, 0 when it is empty or the file has ended (handle left open);
// a failing read closes the handle and returns 0 without a message.
int32_t LoadLineInFile2(HANDLE h, char* line, uint32_t size);
template <size_t N>
int32_t LoadLineInFile(HANDLE h, char (&line)[N]) {
  return LoadLineInFile(h, line, static_cast<uint32_t>(N));
}
template <size_t N>
int32_t LoadLineInFile2(HANDLE h, char (&line)[N]) {
  return LoadLineInFile2(h, line, static_cast<uint32_t>(N));
}

// ---- errors -----------------------------------------------------------------
// Stores the text (or format) and shows it at once.
void MessageError(const char* text);
// The same with the file name for the format's %s (copied: the name may be
// a temporary).
void MessageErrorFile(const char* format, const char* path);
// Why a change to a file failed, from the system's error (GetLastError),
// as the end of a sentence: "le disque est plein".
const char* SystemErrorText(DWORD code);
// The message format of a file `path` that could not be opened for
// reading, from the system's error: "%s est introuvable!" for a missing
// file or folder (or a folder under its name), else "%s a un problème de
// lecture!" with the reason on a line of its own (the access refused, not
// a regular file...).
const char* OpenErrorFormat(const char* path, DWORD code);
// A path as the messages show it, with one kind of separator: '/' in a
// host path ("/home/x/saves\a.sav" is "/home/x/saves/a.sav"), '\' in a
// path on a drive letter.
std::string OneStylePath(const char* path);
// For a name on a drive letter, the line that says which folder the drive
// stands for: "\n(D: est le dossier /media/cd)"; empty for another name.
std::string DriveFolderLine(const char* path);
// Beeps and shows the stored error (formatted with `_pLastFile`, in one
// style, when that is not null; only "%s" and "%%" are expanded) in
// `_txtBufLine`, with the drive's folder line of the name, then clears
// `_pLastError`.  Nothing pending: nothing shown.
void PrintLastError();

// ---- memory -----------------------------------------------------------------
// Moveable global blocks, locked for their whole life.  Failures call
// BreakDebug; nothing is shown.
void* GetMemoire(uint32_t bytes);
void* ReallocMemoire(void* p, uint32_t bytes);  // null stays null; on failure the old block stays
void FreeMemoire(void* p);
