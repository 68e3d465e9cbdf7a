#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "compat/cp1252.h"
#include "compat/paths.h"
#include "compat/testing.h"
#include "compat/win32.h"
#include "testutil.h"

namespace {

class Files : public ::testing::Test {
 protected:
  void SetUp() override { compat::set_drive('D', dir.path()); }
  void TearDown() override { compat::clear_drive_overrides(); }
  kvtest::TempDir dir;
};

std::string read_all(const char* name) {
  HANDLE h = CreateFileA(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  char buf[256];
  DWORD n = 0;
  ReadFile(h, buf, sizeof buf, &n, nullptr);
  CloseHandle(h);
  return std::string(buf, n);
}

}  // namespace

TEST_F(Files, DriveLetterAndBackslashesResolveWithoutRegardToCase) {
  kvtest::write_file(dir / "saves/x.sav", "hello");
  EXPECT_EQ(read_all("D:\\SAVES\\X.SAV"), "hello");
  EXPECT_EQ(read_all("d:/Saves/x.Sav"), "hello");
  EXPECT_EQ(read_all("E:\\saves\\x.sav"), "<missing>");  // unmapped drive
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(Files, AccentedNamesMatchTheirUtf8SpellingOnDisk) {
  kvtest::write_file(dir / "\xC3\xA9t\xC3\xA9.txt", "summer");  // "été.txt" in UTF-8
  EXPECT_EQ(read_all("D:\\\xC9T\xC9.TXT"), "summer");         // "ÉTÉ.TXT" in CP1252
}

TEST_F(Files, CreateWriteSeekAndSize) {
  HANDLE h = CreateFileA("D:\\New.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "0123456789", 10, &n, nullptr));
  EXPECT_EQ(n, 10u);
  EXPECT_EQ(GetFileSize(h, nullptr), 10u);
  EXPECT_EQ(SetFilePointer(h, 4, nullptr, FILE_BEGIN), 4u);
  EXPECT_EQ(SetFilePointer(h, -2, nullptr, FILE_CURRENT), 2u);
  EXPECT_EQ(SetFilePointer(h, -3, nullptr, FILE_END), 7u);
  EXPECT_EQ(SetFilePointer(h, -30, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  char c[4] = {};
  ASSERT_TRUE(ReadFile(h, c, 4, &n, nullptr));
  EXPECT_EQ(n, 3u);  // short at end of file, not an error
  EXPECT_STREQ(c, "789");
  ASSERT_TRUE(ReadFile(h, c, 4, &n, nullptr));
  EXPECT_EQ(n, 0u);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_TRUE(kvtest::file_exists(dir / "New.bin"));
}

TEST_F(Files, HandlesStayBelowTheArchiveMemberRange) {
  HANDLE h = CreateFileA("D:\\a", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_LT(reinterpret_cast<uintptr_t>(h), 0x100000u);
  CloseHandle(h);
}

TEST_F(Files, DispositionsAndErrors) {
  EXPECT_EQ(CreateFileA("D:\\none", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(CreateFileA("D:\\nodir\\x", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  kvtest::write_file(dir / "old.txt", "old");
  HANDLE h = CreateFileA("D:\\OLD.TXT", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  // CREATE_ALWAYS on a differently-cased existing name truncates that file.
  h = CreateFileA("D:\\OLD.TXT", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_EQ(kvtest::read_text(dir / "old.txt"), "");
  EXPECT_FALSE(kvtest::file_exists(dir / "OLD.TXT"));
  // A folder is not a file.
  CreateDirectoryA("D:\\Sub", nullptr);
  EXPECT_EQ(CreateFileA("D:\\sub", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileAttributesA("D:\\SUB"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetFileAttributesA("D:\\nothing"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Files, FindFilesMatchesWildcardsWithoutRegardToCase) {
  for (const char* n : {"a.SAV", "B.sav", "c.txt", "dsav"}) kvtest::write_file(dir / std::string("saves/") + n, "x");
  WIN32_FIND_DATAA fd;
  std::set<std::string> names;
  HANDLE h = FindFirstFileA("D:\\SAVES\\*.sav", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  do names.insert(fd.cFileName);
  while (FindNextFileA(h, &fd));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  FindClose(h);
  EXPECT_EQ(names, (std::set<std::string>{"a.SAV", "B.sav"}));
  EXPECT_EQ(FindFirstFileA("D:\\saves\\*.zip", &fd), INVALID_HANDLE_VALUE);
  EXPECT_EQ(FindFirstFileA("D:\\nope\\*.*", &fd), INVALID_HANDLE_VALUE);
}

TEST(Wildcards, MatchLikeTheOriginalSystem) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "noext", true},   {"*.sav", "A.SAV", true}, {"*.sav", "a.sa", false},
      {"?.txt", "a.txt", true}, {"?.txt", "ab.txt", false}, {"music*.apc", "Music1.APC", true},
      {"*", "x.y", true},       {"a*b*c", "aXbYc", true}, {"a*b*c", "aXbY", false},
  };
  for (const auto& c : cases) EXPECT_EQ(compat::wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(Files, DrivesPersistInTheConfigurationFile) {
  compat::clear_drive_overrides();
  EXPECT_FALSE(compat::drive_folder('Q'));
  compat::set_drive('q', dir.path(), true);
  compat::clear_drive_overrides();
  ASSERT_TRUE(compat::drive_folder('Q'));
  EXPECT_EQ(*compat::drive_folder('Q'), dir.path());
}

TEST_F(Files, MoveCopyDeleteAndDirectories) {
  kvtest::write_file(dir / "a.tmp", "data");
  EXPECT_TRUE(CopyFileA("D:\\A.TMP", "D:\\b.tmp", TRUE));
  EXPECT_FALSE(CopyFileA("D:\\A.TMP", "D:\\b.tmp", TRUE));
  EXPECT_FALSE(MoveFileA("D:\\a.tmp", "D:\\B.TMP"));  // never replaces
  EXPECT_TRUE(DeleteFileA("D:\\B.TMP"));
  EXPECT_TRUE(MoveFileA("D:\\a.tmp", "D:\\c.tmp"));
  EXPECT_EQ(kvtest::read_text(dir / "c.tmp"), "data");
  EXPECT_TRUE(CreateDirectoryA("D:\\Folder", nullptr));
  EXPECT_FALSE(CreateDirectoryA("D:\\FOLDER", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(RemoveDirectoryA("D:\\folder"));
}

// MoveFileExA replaces a file (never a folder); a stop injected in the file
// layer leaves the disk as it was at that step.
TEST_F(Files, ReplacingRenameAndInterruptedChanges) {
  kvtest::write_file(dir / "new.tmp", "new");
  kvtest::write_file(dir / "save", "old");
  EXPECT_TRUE(MoveFileExA("D:\\new.tmp", "D:\\SAVE", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  EXPECT_EQ(kvtest::read_text(dir / "save"), "new");
  EXPECT_FALSE(kvtest::file_exists(dir / "new.tmp"));
  kvtest::write_file(dir / "x", "x");
  EXPECT_TRUE(CreateDirectoryA("D:\\folder", nullptr));
  EXPECT_FALSE(MoveFileExA("D:\\x", "D:\\folder", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(kvtest::read_text(dir / "x"), "x");

  compat::testing::stop_file_changes_after(2);
  HANDLE h = CreateFileA("D:\\y", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  EXPECT_TRUE(WriteFile(h, "ab", 2, &n, nullptr));
  EXPECT_FALSE(FlushFileBuffers(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WRITE_FAULT));
  EXPECT_FALSE(WriteFile(h, "cd", 2, &n, nullptr));
  CloseHandle(h);
  EXPECT_FALSE(MoveFileExA("D:\\y", "D:\\save", MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(DeleteFileA("D:\\x"));
  EXPECT_EQ(compat::testing::file_changes(), (std::vector<std::string>{"create", "write"}));
  compat::testing::stop_file_changes_after(-1);
  EXPECT_EQ(kvtest::read_text(dir / "y"), "ab");
  EXPECT_EQ(kvtest::read_text(dir / "save"), "new");
  EXPECT_TRUE(DeleteFileA("D:\\x"));
}

// ".." never climbs above the root of the folder mapped to a drive.
// Only a regular file, or a link to one, opens by name: a FIFO or a device
// is refused at once whatever the access (a FIFO kept the reader waiting
// for its other end, a device was read for ever), and is never replaced
// by a rename; a file larger than its kind can be is refused before a
// read, and one of exactly that size is read.
TEST_F(Files, OnlyARegularFileOpensByName) {
  ASSERT_EQ(::mkfifo((dir / "tube").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", (dir / "zero").c_str()), 0);
  kvtest::write_file(dir / "neuf.txt", "nouveau");
  for (const char* name : {"D:\\tube", "D:\\zero"}) {
    SCOPED_TRACE(name);
    for (DWORD access : {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE})
      for (DWORD disposition : {OPEN_EXISTING, CREATE_ALWAYS, OPEN_ALWAYS}) {
        EXPECT_EQ(CreateFileA(name, access, 0, nullptr, disposition, 0, nullptr), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FILE_TYPE));
      }
    EXPECT_EQ(compat::OpenFileBounded(name, 100), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FILE_TYPE));
    EXPECT_FALSE(MoveFileExA("D:\\neuf.txt", name, MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FILE_TYPE));
  }
  struct stat st {};
  EXPECT_TRUE(::stat((dir / "tube").c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
  EXPECT_TRUE(::lstat((dir / "zero").c_str(), &st) == 0 && S_ISLNK(st.st_mode));
  EXPECT_EQ(kvtest::read_text(dir / "neuf.txt"), "nouveau");

  kvtest::write_file(dir / "cent.bin", std::string(100, 'x'));
  HANDLE h = compat::OpenFileBounded("D:\\cent.bin", 100);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_EQ(compat::OpenFileBounded("D:\\cent.bin", 99), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_TOO_LARGE));
  ASSERT_EQ(::symlink((dir / "cent.bin").c_str(), (dir / "lien.bin").c_str()), 0);
  h = compat::OpenFileBounded("D:\\lien.bin", 100);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
}

TEST_F(Files, DotDotStopsAtTheDrivesRoot) {
  kvtest::write_file(dir / "saves/x.sav", "inside");
  kvtest::write_file(dir / "x.sav", "root");
  EXPECT_EQ(read_all("D:\\..\\..\\x.sav"), "root");
  EXPECT_EQ(read_all("D:\\saves\\..\\..\\..\\saves\\x.sav"), "inside");
  EXPECT_EQ(read_all("D:\\saves\\..\\x.sav"), "root");
  auto p = compat::resolve_path("D:\\..\\..\\etc\\passwd");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->path.rfind(dir.path(), 0), 0u) << p->path;
  auto racine = compat::resolve_path("\\..\\..\\tmp");
  ASSERT_TRUE(racine);
  EXPECT_EQ(racine->path, "/tmp");
}

// The drives file is read again only when it changed.
TEST_F(Files, TheDrivesFileIsReadAgainWhenItChanges) {
  compat::clear_drive_overrides();
  const std::string ini = compat::config_dir() + "/drives.ini";
  kvtest::write_file(ini, "R: = " + (dir / "un") + "\n");
  ASSERT_TRUE(compat::drive_folder('R'));
  EXPECT_EQ(*compat::drive_folder('R'), dir / "un");
  kvtest::write_file(ini, "R: = " + (dir / "deux-plus-long") + "\n");
  EXPECT_EQ(*compat::drive_folder('R'), dir / "deux-plus-long");
  std::remove(ini.c_str());
  EXPECT_FALSE(compat::drive_folder('R'));
}

// Only a regular file (or a link to one) of at most 256 KB is read as the
// drives file: a device or a FIFO in its place is not read (it was read,
// or waited on, for ever), nor is a huge file; each says why, and none is
// rewritten.
TEST_F(Files, TheDrivesFileIsARegularFileReadWithABound) {
  compat::clear_drive_overrides();
  const std::string ini = compat::config_dir() + "/drives.ini";
  std::remove(ini.c_str());
  EXPECT_EQ(compat::drives_file().error, 0);  // missing: no drive, no fault
  ASSERT_EQ(::symlink("/dev/zero", ini.c_str()), 0);
  EXPECT_FALSE(compat::drive_folder('R'));
  EXPECT_EQ(compat::drives_file().error, ENODEV);
  std::remove(ini.c_str());
  ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0);
  EXPECT_FALSE(compat::drive_folder('R'));
  EXPECT_EQ(compat::drives_file().error, ENODEV);
  errno = 0;
  EXPECT_FALSE(compat::set_drive('S', dir / "s", true));
  EXPECT_EQ(errno, ENODEV);
  std::remove(ini.c_str());

  kvtest::write_file(ini, "R: = " + (dir / "r") + "\nCDROM = R\n");
  ASSERT_TRUE(compat::drive_folder('R'));
  std::filesystem::resize_file(ini, std::uintmax_t{1} << 30);  // then zeros
  const kvtest::ThreadIo before = kvtest::thread_io();
  EXPECT_FALSE(compat::drive_folder('R'));
  EXPECT_EQ(compat::drives_file().error, EFBIG);
  EXPECT_LE(kvtest::thread_io_since(before).bytes_read, 256 * 1024);
  errno = 0;
  EXPECT_FALSE(compat::set_drive('S', dir / "s", true));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_EQ(std::filesystem::file_size(ini), std::uintmax_t{1} << 30);
  compat::clear_drive_overrides();
  EXPECT_FALSE(compat::drive_folder('S'));
  std::remove(ini.c_str());
}

// Recording a drive rewrites only its own line: the user's comments, blank
// lines, line ends, the CD-ROM line and the other drives stay; a later
// line for the same drive (which would win) goes; a new drive is added at
// the end.  The file keeps its mode, and a link to the user's own file
// stays a link.
TEST_F(Files, RecordingADriveKeepsTheOtherLinesOfTheDrivesFile) {
  compat::clear_drive_overrides();
  const std::string ini = compat::config_dir() + "/drives.ini";
  const struct {
    const char* avant;
    char lecteur;
    const char* apres;
  } cas[] = {
      {"; mes lecteurs\r\nD: = /ancien\r\n\n# le CD\nCDROM = D\nE: = /e\nd:=/doublon\n", 'D',
       "; mes lecteurs\r\nD: = /nouveau\r\n\n# le CD\nCDROM = D\nE: = /e\n"},
      {"; sans fin de ligne\nE: = /e", 'F', "; sans fin de ligne\nE: = /e\nF: = /nouveau\n"},
      {"", 'G', "G: = /nouveau\n"},
      {nullptr, 'H', "H: = /nouveau\n"},  // no file yet
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.apres);
    std::remove(ini.c_str());
    if (c.avant) kvtest::write_file(ini, std::string(c.avant));
    if (c.avant) ::chmod(ini.c_str(), 0600);
    ASSERT_TRUE(compat::set_drive(c.lecteur, "/nouveau", true));
    EXPECT_EQ(kvtest::read_text(ini), c.apres);
    struct stat st {};
    ASSERT_EQ(::stat(ini.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.avant ? 0600u : 0644u);
    compat::clear_drive_overrides();
    EXPECT_EQ(compat::drive_folder(c.lecteur).value_or(""), "/nouveau");
  }
  // The user's own file elsewhere, behind a link.
  std::remove(ini.c_str());
  kvtest::write_file(dir / "mes-lecteurs.ini", std::string("; à moi\nE: = /e\n"));
  ASSERT_EQ(::symlink((dir / "mes-lecteurs.ini").c_str(), ini.c_str()), 0);
  ASSERT_TRUE(compat::set_drive('D', "/nouveau", true));
  EXPECT_TRUE(std::filesystem::is_symlink(ini));
  EXPECT_EQ(kvtest::read_text(dir / "mes-lecteurs.ini"), "; à moi\nE: = /e\nD: = /nouveau\n");
  // Nothing else is left beside them.
  std::remove(ini.c_str());
  for (const auto& e : std::filesystem::directory_iterator(compat::config_dir()))
    EXPECT_EQ(e.path().filename().string().find("drives.ini"), std::string::npos) << e.path();
}

// A rewrite of drives.ini that fails at any step (no room on the disk)
// says so and leaves the file as it was, with nothing beside it; a failure
// after the new file took its place (its folder not put on the disk) is
// told too.
TEST_F(Files, ADrivesFileRewriteThatFailsLeavesTheFileAsItWas) {
  compat::clear_drive_overrides();
  const std::string ini = compat::config_dir() + "/drives.ini";
  const std::string avant = "; mes lecteurs\nD: = /ancien\nCDROM = D\n";
  kvtest::write_file(ini, avant);
  compat::testing::stop_file_changes_after(100);
  ASSERT_TRUE(compat::set_drive('D', "/nouveau", true));
  const std::vector<std::string> etapes = compat::testing::file_changes();
  ASSERT_EQ(etapes, (std::vector<std::string>{"create", "write", "flush", "rename", "flush folder"}));
  for (size_t k = 0; k < etapes.size(); ++k) {
    SCOPED_TRACE(etapes[k]);
    kvtest::write_file(ini, avant);
    compat::testing::stop_file_changes_after(static_cast<int>(k), ERROR_DISK_FULL);
    errno = 0;
    EXPECT_FALSE(compat::set_drive('D', "/nouveau", true));
    compat::testing::stop_file_changes_after(-1);
    EXPECT_EQ(errno, ENOSPC);
    const bool remplace = etapes[k] == "flush folder";
    EXPECT_EQ(kvtest::read_text(ini), remplace ? "; mes lecteurs\nD: = /nouveau\nCDROM = D\n" : avant);
    for (const auto& e : std::filesystem::directory_iterator(compat::config_dir())) {
      if (e.path().filename() != "drives.ini") {
        EXPECT_EQ(e.path().filename().string().find("drives.ini"), std::string::npos) << e.path();
      }
    }
  }
  std::remove(ini.c_str());
  compat::clear_drive_overrides();
}


// A buffered file answers every call as a plain one does (the same
// sequence of reads, writes, seeks, sizes and truncations on both, from a
// seeded generator), with a system call per 64 KB instead of one per call.
TEST_F(Files, ABufferedFileBehavesAsAPlainOne) {
  for (unsigned seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    kvtest::write_file(dir / "plain", std::string(70000, 'p'));
    kvtest::write_file(dir / "buffered", std::string(70000, 'p'));
    HANDLE h[2];
    for (int i = 0; i < 2; ++i) {
      h[i] = CreateFileA(i ? "D:\\buffered" : "D:\\plain", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         0, nullptr);
      ASSERT_NE(h[i], INVALID_HANDLE_VALUE);
    }
    ASSERT_TRUE(compat::SetFileBuffered(h[1]));
    uint32_t state = seed;
    auto next = [&](uint32_t n) {
      state = state * 1103515245u + 12345u;
      return (state >> 8) % n;
    };
    for (int op = 0; op < 2000; ++op) {
      const uint32_t kind = next(100);
      // Mostly small reads and writes, now and then a large one.
      const DWORD count = next(10) == 0 ? next(150000) : next(40);
      DWORD r[2] = {};
      if (kind < 40) {
        std::vector<char> a(count), b(count);
        const BOOL ok0 = ReadFile(h[0], a.data(), count, &r[0], nullptr);
        const BOOL ok1 = ReadFile(h[1], b.data(), count, &r[1], nullptr);
        ASSERT_EQ(ok0, ok1);
        ASSERT_EQ(r[0], r[1]) << op;
        ASSERT_EQ(a, b) << op;
      } else if (kind < 80) {
        std::vector<char> data(count, static_cast<char>('a' + op % 26));
        for (HANDLE x : h) ASSERT_TRUE(WriteFile(x, data.data(), count, &r[0], nullptr));
      } else if (kind < 92) {
        const LONG to = static_cast<LONG>(next(90000));
        const DWORD method = next(3) == 0 ? FILE_BEGIN : next(2) ? FILE_CURRENT : FILE_END;
        const LONG d = method == FILE_BEGIN ? to : to - 45000;
        ASSERT_EQ(SetFilePointer(h[0], d, nullptr, method), SetFilePointer(h[1], d, nullptr, method)) << op;
      } else if (kind < 97) {
        ASSERT_EQ(GetFileSize(h[0], nullptr), GetFileSize(h[1], nullptr)) << op;
      } else if (kind < 99) {
        ASSERT_TRUE(FlushFileBuffers(h[1]));
      } else {
        ASSERT_EQ(SetEndOfFile(h[0]), SetEndOfFile(h[1])) << op;
      }
    }
    for (HANDLE x : h) CloseHandle(x);
    ASSERT_EQ(kvtest::read_text(dir / "plain"), kvtest::read_text(dir / "buffered"));
  }
}

TEST_F(Files, ABufferedFileMakesASystemCallPer64KB) {
  if (kvtest::kSanitizers) GTEST_SKIP() << "the sanitizers make system calls of their own";
  // 10,000 writes of 10 bytes, then as many reads, on a buffered file.
  HANDLE f = CreateFileA("D:\\small", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_TRUE(compat::SetFileBuffered(f));
  const kvtest::ThreadIo before = kvtest::thread_io();
  DWORD n = 0;
  for (int i = 0; i < 10000; ++i) ASSERT_TRUE(WriteFile(f, "0123456789", 10, &n, nullptr));
  ASSERT_EQ(SetFilePointer(f, 0, nullptr, FILE_BEGIN), 0u);
  char ten[10];
  for (int i = 0; i < 10000; ++i) ASSERT_TRUE(ReadFile(f, ten, 10, &n, nullptr) && n == 10);
  const kvtest::ThreadIo io = kvtest::thread_io_since(before);
  CloseHandle(f);
  EXPECT_EQ(io.writes, 2);  // 100,000 bytes: a full buffer, then the rest at the seek
  EXPECT_EQ(io.reads, 2);
}

// A buffered file is written a full buffer at a time whatever the sizes of
// its pieces: n bytes take at most n / 64 KB writes, rounded up.
TEST_F(Files, ABufferedFileFillsItsBufferBeforeEachWrite) {
  if (kvtest::kSanitizers) GTEST_SKIP() << "the sanitizers make system calls of their own";
  struct SCas {
    const char* quoi;
    std::vector<size_t> pieces;
    long writes;
  };
  const SCas cas[] = {
      {"three pieces of 40,000 bytes", {40000, 40000, 40000}, 2},
      {"a few bytes, then a piece past the buffer: its end, then the rest at once", {1000, 140000}, 2},
      {"a piece past the buffer with nothing pending", {70000}, 1},
      {"a piece that ends the buffer", {65536, 10}, 2},
  };
  for (const SCas& c : cas) {
    SCOPED_TRACE(c.quoi);
    HANDLE f = CreateFileA("D:\\pieces", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_TRUE(compat::SetFileBuffered(f));
    std::string attendu;
    const kvtest::ThreadIo before = kvtest::thread_io();
    for (size_t n : c.pieces) {
      const std::string piece(n, static_cast<char>('a' + attendu.size() % 26));
      DWORD fait = 0;
      ASSERT_TRUE(WriteFile(f, piece.data(), static_cast<DWORD>(n), &fait, nullptr));
      EXPECT_EQ(fait, n);
      attendu += piece;
    }
    ASSERT_TRUE(FlushFileBuffers(f));
    const kvtest::ThreadIo io = kvtest::thread_io_since(before);
    CloseHandle(f);
    EXPECT_EQ(io.writes, c.writes);
    EXPECT_EQ(kvtest::read_text(dir / "pieces"), attendu);
  }
}

// A write that fails when the buffer goes to the file is reported by that
// call, FlushFileBuffers or CloseHandle at the latest; nothing of it is
// taken as written.
TEST_F(Files, ABufferedFileReportsAFailedWriteAtTheFlush) {
  HANDLE h = CreateFileA("D:\\f", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_TRUE(compat::SetFileBuffered(h));
  compat::testing::stop_file_changes_after(0);
  DWORD n = 0;
  EXPECT_TRUE(WriteFile(h, "abc", 3, &n, nullptr));  // in the buffer
  EXPECT_FALSE(FlushFileBuffers(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WRITE_FAULT));
  compat::testing::stop_file_changes_after(-1);
  CloseHandle(h);
  EXPECT_EQ(kvtest::read_text(dir / "f"), "");
  // Nor is a write that failed in a call that reports nothing (the size
  // counts what was written): the flush reports it.
  h = CreateFileA("D:\\g", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_TRUE(compat::SetFileBuffered(h));
  EXPECT_TRUE(WriteFile(h, "abc", 3, &n, nullptr));
  compat::testing::stop_file_changes_after(0);
  EXPECT_EQ(GetFileSize(h, nullptr), 0u);
  compat::testing::stop_file_changes_after(-1);
  EXPECT_FALSE(FlushFileBuffers(h));
  EXPECT_FALSE(CloseHandle(h));  // still lost
  // Writes left in the buffer go at the close, which reports their failure
  // (a disk full there) and closes the handle all the same.
  h = CreateFileA("D:\\h", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_TRUE(compat::SetFileBuffered(h));
  EXPECT_TRUE(WriteFile(h, "abc", 3, &n, nullptr));
  compat::testing::stop_file_changes_after(0, ERROR_DISK_FULL);
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  compat::testing::stop_file_changes_after(-1);
  EXPECT_EQ(kvtest::read_text(dir / "h"), "");
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // And once they are made, the close is clean.
  h = CreateFileA("D:\\h", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_TRUE(compat::SetFileBuffered(h));
  EXPECT_TRUE(WriteFile(h, "abc", 3, &n, nullptr));
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(kvtest::read_text(dir / "h"), "abc");
  EXPECT_FALSE(compat::SetFileBuffered(nullptr));
}

// A folder whose name CP1252 cannot hold (Игры) beside another of the same
// length (Абвг): the program's names of it are its own, no lookup, listing
// or deletion reaches the other, and the current folder comes back whole.
TEST_F(Files, NamesOutsideCp1252ReachOnlyTheirOwnFolder) {
  const std::string igry = "\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B", abvg = "\xD0\x90\xD0\xB1\xD0\xB2\xD0\xB3";
  const std::string cjk = "\xE9\x81\x8A\xE6\x88\xB2";  // 遊戲
  kvtest::write_file(dir / (abvg + "/KALVENOR/kv"), "le voisin");
  ASSERT_EQ(::mkdir((dir / igry).c_str(), 0755), 0);
  const std::string win = "D:\\" + compat::host_to_cp1252(igry);
  EXPECT_FALSE(DeleteFileA((win + "\\KALVENOR\\kv").c_str()));
  EXPECT_EQ(GetFileAttributesA("D:\\????\\KALVENOR"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(read_all((win + "\\kalvenor\\KV").c_str()), "<missing>");
  ASSERT_TRUE(CreateDirectoryA((win + "\\KALVENOR").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((win + "\\" + compat::host_to_cp1252(cjk)).c_str(), nullptr));
  HANDLE h = CreateFileA((win + "\\KALVENOR\\kv").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / (igry + "/KALVENOR/kv")));
  EXPECT_TRUE(std::filesystem::is_directory(dir / (igry + "/" + cjk)));
  EXPECT_EQ(kvtest::read_text(dir / (abvg + "/KALVENOR/kv")), "le voisin");

  WIN32_FIND_DATAA fd;
  std::set<std::string> names;
  h = FindFirstFileA("D:\\*", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  do names.insert(compat::cp1252_to_utf8(fd.cFileName));
  while (FindNextFileA(h, &fd));
  FindClose(h);
  EXPECT_EQ(names, (std::set<std::string>{".", "..", abvg, igry}));

  char old[4096];
  ASSERT_NE(::getcwd(old, sizeof old), nullptr);
  ASSERT_TRUE(SetCurrentDirectoryA((win + "\\" + compat::host_to_cp1252(cjk)).c_str()));
  char cwd[MAX_PATH] = {};
  ASSERT_GT(GetCurrentDirectoryA(sizeof cwd, cwd), 0u);
  EXPECT_EQ(compat::cp1252_to_utf8(cwd), std::filesystem::canonical(dir / (igry + "/" + cjk)).string());
  EXPECT_TRUE(SetCurrentDirectoryA(cwd));
  ASSERT_EQ(::chdir(old), 0);
}
