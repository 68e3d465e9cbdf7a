// Registry, processes, process snapshots, modules and named mappings of
// the platform layer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "compat/cp1252.h"
#include "compat/paths.h"
#include "compat/tlhelp32.h"
#include "compat/win32.h"
#include "testutil.h"

namespace {

// Writes a text default value, a DWORD and a binary value, reopens the key with the path in other
// letter cases, and reads each value back. This shows that key and value names match without
// regard to case, that nullptr and "" both name the default value, that a size-only query works,
// and that a missing name gives ERROR_FILE_NOT_FOUND.
TEST(Registry, ValuesOfEveryTypeRoundTripThroughTheFile) {
  HKEY k;
  DWORD disp = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Essai\\Sous", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &k, &disp),
            ERROR_SUCCESS);
  // REG_CREATED_NEW_KEY holds only if the registry does not yet hold this key when the test
  // starts.
  EXPECT_EQ(disp, REG_CREATED_NEW_KEY);
  // The text contains a newline, an '=', a '%' and brackets. All of these could clash with the
  // file's line layout ("[key]" lines, then "name=type:value" lines).
  const char* text = "ligne=1\n%100 [x]";
  DWORD d = 0xDEADBEEF;
  const BYTE bin[] = {0, 1, 2, 255};
  // strlen leaves out the NUL, yet the size read back is strlen + 1: one NUL is added on the way
  // out.
  ASSERT_EQ(RegSetValueExA(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), strlen(text)),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(k, "Nombre", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&d), 4), ERROR_SUCCESS);
  // The '=' inside the name must survive the "name=type:value" line that stores it.
  ASSERT_EQ(RegSetValueExA(k, "Bloc=", 0, REG_BINARY, bin, 4), ERROR_SUCCESS);
  RegCloseKey(k);

  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\essai\\sous", 0, KEY_READ, &k), ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  ASSERT_EQ(RegQueryValueExA(k, nullptr, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, strlen(text) + 1);
  // The text is 16 characters, so it needs 17 bytes with its NUL. Four bytes are too few, which
  // gives ERROR_MORE_DATA.
  char small[4];
  size = sizeof small;
  EXPECT_EQ(RegQueryValueExA(k, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(small), &size),
            ERROR_MORE_DATA);
  char buf[64];
  size = sizeof buf;
  ASSERT_EQ(RegQueryValueExA(k, "", nullptr, &type, reinterpret_cast<LPBYTE>(buf), &size), ERROR_SUCCESS);
  EXPECT_STREQ(buf, text);
  DWORD back = 0;
  size = 4;
  ASSERT_EQ(RegQueryValueExA(k, "nombre", nullptr, &type, reinterpret_cast<LPBYTE>(&back), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(back, d);
  EXPECT_EQ(type, REG_DWORD);
  BYTE b[8];
  size = sizeof b;
  ASSERT_EQ(RegQueryValueExA(k, "BLOC=", nullptr, &type, b, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(std::memcmp(b, bin, 4), 0);
  EXPECT_EQ(RegQueryValueExA(k, "Absent", nullptr, &type, b, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(k);
  // Nothing but the file itself is left in the folder (no temporary file).
  for (auto& e : std::filesystem::directory_iterator(compat::config_dir()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos);
}

// A path that CP1252 cannot hold is kept and given back whole, and the
// file holds it as the host writes it (UTF-8), in one encoding both ways.
TEST(Registry, PathsOfAnyLettersAreKeptWhole) {
  // A host path in UTF-8 whose letters CP1252 lacks.
  const std::string folder = "/home/jos\xC3\xA9/\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B/\xE9\x81\x8A\xE6\x88\xB2";
  // The round trip host_to_cp1252 followed by cp1252_to_utf8 must give back folder byte for byte.
  // The converted value therefore carries those letters in a form the layer can undo.
  const std::string value = compat::host_to_cp1252(folder);
  HKEY k;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Vorn\\Kalvenor\\GameDirectory", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  // Unlike the first test, this size includes the NUL. The stored text is the same either way.
  ASSERT_EQ(RegSetValueExA(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>(value.size() + 1)),
            ERROR_SUCCESS);
  RegCloseKey(k);
  // The file is read directly: the default value is stored as "@=sz:", then the path in the host's
  // UTF-8, then a newline.
  const std::string file = kvtest::read_text(compat::config_dir() + "/registry.txt");
  EXPECT_NE(file.find("@=sz:" + folder + "\n"), std::string::npos) << file;
  char back[512] = {};
  DWORD size = sizeof back, type = 0;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Vorn\\Kalvenor\\GameDirectory", 0, KEY_READ, &k),
            ERROR_SUCCESS);
  ASSERT_EQ(RegQueryValueExA(k, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(back), &size), ERROR_SUCCESS);
  RegCloseKey(k);
  // The read returns the same bytes that were written, not the UTF-8 held in the file.
  EXPECT_EQ(std::string(back), value);
  EXPECT_EQ(compat::cp1252_to_utf8(back), folder);
}

// RegDeleteKeyA refuses a key that still has subkeys, and RegDeleteTreeA removes the whole branch,
// matched here through a lower-case "a". The sibling "A-B" starts with the same letter as "A" but
// survives, so the delete works on whole path components and not on a prefix of the string.
TEST(Registry, DeletingAKeyWithSubkeysNeedsTheTreeCall) {
  HKEY k;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\A\\B\\C", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &k, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(k);
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\A-B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                            nullptr),
            ERROR_SUCCESS);
  RegCloseKey(k);
  // "A" still holds "B", so the plain delete gives ERROR_ACCESS_DENIED.
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\A"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\A\\B\\C"), ERROR_SUCCESS);
  // Only "A" and "B" remain after the leaf "C" is gone, and the tree call removes both of them.
  EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\a"), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\A\\B", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\A-B", 0, KEY_READ, &k), ERROR_SUCCESS);
  RegCloseKey(k);
}

// The file is written directly. Under X, "N=dword:zz" holds a number that cannot be read and
// "M=inconnu:1" an unknown type. Those lines are dropped while loading goes on, and Y's default
// value still loads.
TEST(Registry, ADamagedLineIsDroppedAndTheRestKept) {
  kvtest::write_file(compat::config_dir() + "/registry.txt",
                     "[Software\\X]\n@=sz:bon\nN=dword:zz\nM=inconnu:1\n[Software\\Y]\n@=sz:aussi\n");
  HKEY k;
  char buf[16];
  DWORD size = sizeof buf, type;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Y", 0, KEY_READ, &k), ERROR_SUCCESS);
  ASSERT_EQ(RegQueryValueExA(k, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(buf), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(buf, "aussi");
  EXPECT_EQ(RegQueryValueExA(k, "N", nullptr, &type, reinterpret_cast<LPBYTE>(buf), &size),
            ERROR_FILE_NOT_FOUND);
  RegCloseKey(k);
}

// The size of each value as written and as read back: a text keeps what
// stands before its first NUL and reads back with one NUL, a number takes
// exactly 4 bytes, bytes are kept as they are.  A read into too small a
// room fails, gives the size needed and leaves the room as it was; a read
// into just enough room (or with no room, for the size alone) succeeds.
TEST(Registry, ValueSizesWrittenAndReadBack) {
  // Each case holds a type, the bytes written, the answer the write must give, and the bytes
  // expected back. For example, REG_SZ "ab\0cd" keeps only "ab" and reads back as "ab\0" (3
  // bytes). A REG_DWORD of 3 or 5 bytes is refused with ERROR_INVALID_PARAMETER.
  const struct {
    DWORD type;
    std::string written;
    LONG set;           // what the write answers
    std::string back;   // the bytes read back, when it succeeded
  } cases[] = {
      {REG_SZ, "abc", ERROR_SUCCESS, std::string("abc\0", 4)},
      {REG_SZ, std::string("abc\0", 4), ERROR_SUCCESS, std::string("abc\0", 4)},
      {REG_SZ, std::string("ab\0cd", 5), ERROR_SUCCESS, std::string("ab\0", 3)},
      {REG_SZ, "", ERROR_SUCCESS, std::string("\0", 1)},
      {REG_DWORD, std::string("\x78\x56\x34\x12", 4), ERROR_SUCCESS, std::string("\x78\x56\x34\x12", 4)},
      {REG_DWORD, std::string("\0\0\0", 3), ERROR_INVALID_PARAMETER, ""},
      {REG_DWORD, std::string("\0\0\0\0\0", 5), ERROR_INVALID_PARAMETER, ""},
      {REG_BINARY, std::string("\0\1\xFF", 3), ERROR_SUCCESS, std::string("\0\1\xFF", 3)},
      {REG_BINARY, "", ERROR_SUCCESS, ""},
  };
  HKEY k;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Tailles", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                            nullptr),
            ERROR_SUCCESS);
  int n = 0;
  for (const auto& c : cases) {
    // Each case writes its own name, V0 to V8, so a refused write can be shown to leave no value
    // instead of reading an earlier one.
    const std::string name = "V" + std::to_string(n++);
    SCOPED_TRACE(name + " of type " + std::to_string(c.type));
    ASSERT_EQ(RegSetValueExA(k, name.c_str(), 0, c.type, reinterpret_cast<const BYTE*>(c.written.data()),
                             static_cast<DWORD>(c.written.size())),
              c.set);
    DWORD type = 0, size = 0;
    // A refused write must create nothing: even a size-only query answers ERROR_FILE_NOT_FOUND.
    if (c.set != ERROR_SUCCESS) {
      EXPECT_EQ(RegQueryValueExA(k, name.c_str(), nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
      continue;
    }
    const DWORD need = static_cast<DWORD>(c.back.size());
    ASSERT_EQ(RegQueryValueExA(k, name.c_str(), nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, need);
    EXPECT_EQ(type, c.type);
    // The room is two bytes larger than needed and filled with '#', so any byte written past the
    // reported size shows up.
    std::string room(need + 2, '#');
    // An empty value, the empty binary case, has no shorter room to try. need - 1 would also wrap
    // the DWORD to its largest value.
    if (need > 0) {
      // One byte short, for example 3 bytes offered for "abc\0": the read must give
      // ERROR_MORE_DATA, set size to 4, and copy nothing at all.
      size = need - 1;
      EXPECT_EQ(RegQueryValueExA(k, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(room.data()), &size),
                ERROR_MORE_DATA);
      EXPECT_EQ(size, need);
      EXPECT_EQ(room, std::string(need + 2, '#'));
    }
    // The exact size and a room two bytes larger both succeed and report need as the size. The
    // trailing "##" proves that nothing is written beyond it.
    for (const DWORD offered : {need, need + 2}) {
      room.assign(need + 2, '#');
      size = offered;
      EXPECT_EQ(RegQueryValueExA(k, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(room.data()), &size),
                ERROR_SUCCESS);
      EXPECT_EQ(size, need);
      EXPECT_EQ(room, c.back + "##");
    }
    // A data buffer given without a size pointer is refused.
    EXPECT_EQ(RegQueryValueExA(k, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(room.data()), nullptr),
              ERROR_INVALID_PARAMETER);
  }
  RegCloseKey(k);
}

TEST(Process, ExitCodesWaitsAndTermination) {
  // The double quotes group "exit 3" into a single argument for sh, whose exit status comes back
  // through the process handle.
  char line[] = "/bin/sh -c \"exit 3\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, 3u);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);

  char sleeper[] = "sleep 30";
  ASSERT_TRUE(CreateProcessA(nullptr, sleeper, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  // sleep runs for 30 seconds, so a 20 ms wait times out and the exit code reads STILL_ACTIVE.
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 20), WAIT_TIMEOUT);
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  // The exit code afterwards is the 9 passed here. Waiting on the thread handle also returns once
  // the process has ended.
  EXPECT_TRUE(TerminateProcess(pi.hProcess, 9));
  EXPECT_EQ(WaitForSingleObject(pi.hThread, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, 9u);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);

  // A Windows path to no file: the call fails and sets ERROR_FILE_NOT_FOUND for GetLastError.
  char missing[] = "C:\\nulle\\part.exe";
  EXPECT_FALSE(CreateProcessA(nullptr, missing, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // WinExec answers 2 when the program is missing. Values above 31 mean it started.
  EXPECT_EQ(WinExec("introuvable_kv_prog", SW_SHOWNORMAL), 2u);
  EXPECT_GT(WinExec("true.exe", SW_SHOWNORMAL), 31u);  // ".exe" dropped, found in PATH
}

TEST(Process, SnapshotsListThisProcessWithItsModuleAndThreads) {
  // GetProcAddress looks up "Kernel32.dll" and yields the layer's own CreateToolhelp32Snapshot.
  // "KERNEL32", with no extension and in other case, names the same module, and an unknown export
  // yields nullptr.
  auto snap = reinterpret_cast<decltype(&CreateToolhelp32Snapshot)>(
      GetProcAddress(GetModuleHandleA("Kernel32.dll"), "CreateToolhelp32Snapshot"));
  ASSERT_EQ(snap, &CreateToolhelp32Snapshot);
  EXPECT_EQ(GetProcAddress(GetModuleHandleA("KERNEL32"), "NoSuchCall"), nullptr);
  HANDLE h = snap(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 pe{};
  pe.dwSize = sizeof pe;
  bool found = false;
  // The walk goes until Process32Next fails, but only this process's entry is checked. Its name
  // carries no directory or extension.
  for (BOOL ok = Process32First(h, &pe); ok; ok = Process32Next(h, &pe)) {
    if (pe.th32ProcessID != GetCurrentProcessId()) continue;
    found = true;
    EXPECT_STREQ(pe.szExeFile, "test_compat");
    EXPECT_GE(pe.cntThreads, 1u);
    EXPECT_EQ(pe.th32ModuleID, 1u);
  }
  EXPECT_TRUE(found);
  CloseHandle(h);
  h = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0);
  MODULEENTRY32 me{};
  me.dwSize = sizeof me;
  ASSERT_TRUE(Module32First(h, &me));
  EXPECT_STREQ(me.szModule, "test_compat");
  // This process is listed as a single module, so there is no second entry.
  EXPECT_FALSE(Module32Next(h, &me));
  CloseHandle(h);
  // The entry size must match the structure: a dwSize of 12 makes Module32First fail.
  me.dwSize = 12;  // a wrong entry size is refused
  h = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0);
  EXPECT_FALSE(Module32First(h, &me));
  CloseHandle(h);
}

// A second creation under the same name reports ERROR_ALREADY_EXISTS. Once all three handles are
// closed the name is gone: opening fails, and a new creation reports success again.
TEST(Mapping, ASecondHolderOfTheNameSeesItExists) {
  HANDLE a = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, 32, "Essai");
  ASSERT_NE(a, nullptr);
  // A fresh creation sets ERROR_SUCCESS itself instead of leaving an earlier error in place.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE b = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, 32, "Essai");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  HANDLE o = OpenFileMappingA(FILE_MAP_WRITE, FALSE, "Essai");
  EXPECT_NE(o, nullptr);
  CloseHandle(a);
  CloseHandle(b);
  CloseHandle(o);
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_WRITE, FALSE, "Essai"), nullptr);
  HANDLE c = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, 32, "Essai");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(c);
}

}  // namespace
