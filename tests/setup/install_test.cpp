// The installation: the options dialog answered by script into a temporary
// home, the copy, the registry and desktop entry, the game started from what
// was installed, and a failure, a cancel, a signal or a kill at each step
// rolled back exactly, the user's files kept.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <algorithm>
#include <filesystem>
#include <functional>

#include <compat/cp1252.h>
#include <compat/testing.h>
#include <vorn/gl.h>

#include "setup_fixture.h"

namespace {

using setup::Fault;
using setup_test::Answer;
using setup_test::SetupTest;
namespace fs = std::filesystem;

class Install : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    // What an earlier test of this process installed.
    GL_DeleteKey("Vorn");
    fs::remove_all(applications());
    write_disc("1", "1");
  }
  // A small disc: a game program that leaves a mark where it runs, data in
  // a sub-folder, an empty file and one of 2049 bytes.
  void write_disc(const std::string& necessary, const std::string& recommended) {
    write("Setup.ini",
          "[AppName]\r\nKalvenor\r\n[AppExe]\r\nKV.EXE\r\n[GET DIR]\r\nD:\\JEUX\\KALVENOR\r\n[OUI]\r\nOK\r\n"
          "[NON]\r\nAnnuler\r\n[QUITTER]\r\nQuitter\r\n[PROGRESS BAR TITLE]\r\nCopie\r\n"
          "[PLACE NECESSAIRE MINI]\r\n" + necessary + "\r\n[PLACE RECOMMANDEE MINI]\r\n" + recommended + "\r\n"
          "[PLACE NECESSAIRE MAXI]\r\n1\r\n[PLACE RECOMMANDEE MAXI]\r\n1\r\n"
          "[DIRECTORY MINI]\r\nDATA\r\nDATA\\SUB\r\n\r\n"
          "[FILES TO COPY INSTALL MINI]\r\nSetup.ini\r\nkv\r\nDATA\\EMPTY.DAT\r\nDATA\\SUB\\BIG.DAT\r\n\r\n"
          "[DIRECTORY MAXI]\r\nDATA\r\nDATA\\SUB\r\nMUSIQUES\r\n\r\n"
          "[FILES TO COPY INSTALL MAXI]\r\nSetup.ini\r\nkv\r\nDATA\\EMPTY.DAT\r\nDATA\\SUB\\BIG.DAT\r\n"
          "MUSIQUES\\M1.APC\r\n\r\n");
    write("kv", "#!/bin/sh\npwd -P > started-here\n");
    ::chmod(disc_file("kv").c_str(), 0755);
    write("DATA/EMPTY.DAT", "");
    write("DATA/SUB/BIG.DAT", std::string(2049, 'b'));
    write("MUSIQUES/M1.APC", std::string(100, 'm'));
    for (int n : {1, 2, 3, 5}) write("demo0/dialog" + std::to_string(n) + ".txt", "Texte " + std::to_string(n) + "\r\n");
    setup::read_keys({"[AppName]", "[AppExe]", "[GET DIR]", "[OUI]", "[NON]", "[QUITTER]", "[PROGRESS BAR TITLE]"});
  }
  // A disc of one file, NAME.DAT, of `bytes` zeros (sparse), offered in
  // D:\NAME.
  void one_file_disc(const std::string& name, uintmax_t bytes) {
    write("Setup.ini", "[AppName]\r\nKalvenor\r\n[AppExe]\r\nKV.EXE\r\n[GET DIR]\r\nD:\\" + name +
                           "\r\n[FILES TO COPY INSTALL MINI]\r\n" + name + ".DAT\r\n\r\n");
    write(name + ".DAT", "");
    fs::resize_file(disc_file(name + ".DAT"), bytes);
    setup::read_keys({"[AppName]", "[AppExe]", "[GET DIR]"});
  }
  // The copy's own target, C:\NAME, made beforehand.
  void copy_into(const std::string& name) {
    setup::state().target = "C:\\" + name;
    setup::state().maxi = false;
    ASSERT_TRUE(CreateDirectoryA(setup::state().target.c_str(), nullptr));
  }
  std::string target() const { return cdrive / "JEUX/KALVENOR"; }
  // A host path as the program names it.
  static std::string win(const std::string& host) { return compat::host_to_cp1252(host); }
  std::string applications() const { return compat::data_home() + "/applications/Kalvenor"; }
  std::string registry_value() const {
    char v[GL_KEY_VALUE_MAX] = {};
    return GL_GetKeyStrValue("Vorn\\Kalvenor\\GameDirectory", v) ? v : "(none)";
  }
  // The user's own folder beside the target, which nothing may touch.
  void user_files() {
    kvtest::write_file(cdrive / "JEUX/mes notes.txt", "à garder");
    kvtest::write_file(cdrive / "JEUX/AUTRE/sauvegarde.sav", "à garder aussi");
  }
  void expect_user_files_kept() {
    EXPECT_EQ(kvtest::read_text(cdrive / "JEUX/mes notes.txt"), "à garder");
    EXPECT_EQ(kvtest::read_text(cdrive / "JEUX/AUTRE/sauvegarde.sav"), "à garder aussi");
  }
  void expect_nothing_left() {
    EXPECT_FALSE(fs::exists(target()));
    expect_nothing_recorded();
  }
  void expect_nothing_recorded() {
    EXPECT_EQ(GL_TestIfExistKey("Vorn\\Kalvenor"), 0);
    EXPECT_EQ(GL_TestIfExistKey("Vorn"), 0);
    EXPECT_FALSE(fs::exists(applications()));
    EXPECT_FALSE(fs::exists(compat::cp1252_to_utf8(setup::Journal::path())));
  }
  // A target the user already has: their own files, one named as a file
  // the installation writes.
  void user_target() {
    kvtest::write_file(target() + "/partie.sav", "ma partie");
    kvtest::write_file(target() + "/kv", "le mien");
  }
  void expect_user_target_alone() {
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(target())) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"kv", "partie.sav"}));
    EXPECT_EQ(kvtest::read_text(target() + "/kv"), "le mien");
    EXPECT_EQ(kvtest::read_text(target() + "/partie.sav"), "ma partie");
  }
  std::vector<std::string> box_captions() {
    std::vector<std::string> out;
    for (const auto& b : compat::testing::message_boxes()) out.push_back(b.caption);
    return out;
  }
};

TEST_F(Install, ScriptedInstallThenTheGameStartsFromTheInstallFolder) {
  answers = {{112, IDOK}};
  ASSERT_EQ(setup::InstallLoop(), 1);
  // The drive with the most free space was chosen: C, the only mapped one.
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "C:\\JEUX\\KALVENOR");
  EXPECT_EQ(seen, (std::vector<int>{112, 102}));
  EXPECT_EQ(kvtest::read_text(target() + "/DATA/SUB/BIG.DAT"), std::string(2049, 'b'));
  EXPECT_TRUE(fs::exists(target() + "/DATA/EMPTY.DAT"));
  EXPECT_EQ(fs::file_size(target() + "/DATA/EMPTY.DAT"), 0u);
  EXPECT_FALSE(fs::exists(target() + "/MUSIQUES"));
  EXPECT_EQ(registry_value(), win(fs::path(target()).lexically_normal().string()));
  const std::string entry = kvtest::read_text(applications() + "/Kalvenor.desktop");
  EXPECT_NE(entry.find("\nExec=" + target() + "/kv\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nPath=" + target() + "\n"), std::string::npos) << entry;
  EXPECT_FALSE(fs::exists(compat::cp1252_to_utf8(setup::Journal::path())));
  EXPECT_EQ(setup::GetInstallSize(), 2u * 2048u + fs::file_size(disc_file("Setup.ini")) / 2048 * 2048 +
                                         (fs::file_size(disc_file("Setup.ini")) % 2048 ? 2048 : 0) + 2048u);
  // Installed: the game's program, as the menu starts it.
  setup::state().install_folder = registry_value();
  EXPECT_EQ(setup::TestInstalledFiles(setup::state().install_folder.c_str()), 1);
  setup::EnterInstallFolder();
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = "open";
  info.lpFile = setup::key("[AppExe]").c_str();
  ASSERT_TRUE(ShellExecuteExA(&info));
  WaitForSingleObject(info.hProcess, 5000);
  CloseHandle(info.hProcess);
  EXPECT_EQ(kvtest::read_text(target() + "/started-here"), fs::canonical(target()).string() + "\n");
}

TEST_F(Install, MaxiCopiesItsOwnListsAndMiniAgainUsesMiniNumbers) {
  answers = {{112, 1002}};
  ASSERT_EQ(setup::InstallLoop(), 1);
  EXPECT_TRUE(fs::exists(target() + "/MUSIQUES/M1.APC"));
  EXPECT_STREQ(setup::DirectoryList(), "[DIRECTORY MAXI]");
  // The numbers compared are those of the size picked last.
  write_disc("99999999", "99999999");
  answers = {{112, 1002}};
  ASSERT_EQ(setup::InstallLoop(), 1);
  answers = {{112, IDOK}, {118, IDOK}, {112, IDCANCEL}};
  EXPECT_EQ(setup::InstallLoop(), 0);
  EXPECT_EQ(texts.back(), "C:\\JEUX\\KALVENOR");
  EXPECT_EQ(texts[texts.size() - 2], "Texte 3\r\n");
}

TEST_F(Install, NotEnoughSpaceOrARefusedWarningWritesNothing) {
  write_disc("99999999", "99999999");
  answers = {{112, IDOK}, {118, IDOK}, {112, IDCANCEL}};
  EXPECT_EQ(setup::InstallLoop(), 0);
  EXPECT_EQ(seen, (std::vector<int>{112, 118, 112}));
  EXPECT_EQ(texts[1], "Texte 3\r\n");
  write_disc("1", "99999999");
  seen.clear();
  texts.clear();
  answers = {{112, IDOK}, {117, 1010}, {112, IDCANCEL}};
  EXPECT_EQ(setup::InstallLoop(), 0);
  EXPECT_EQ(seen, (std::vector<int>{112, 117, 112}));
  EXPECT_EQ(texts[1], "Texte 2\r\n");
  expect_nothing_left();
  EXPECT_FALSE(fs::exists(cdrive / "JEUX"));
}

TEST_F(Install, AFailureAtEachStepRollsBackExactlyWhatWasDone) {
  struct Case {
    Fault fault;
    int occurrence;
    bool copy_step;  // the copy fails (dialog 1, then the options again)
  } cases[] = {
      {Fault::CreateFolder, 1, false},  // the target's own level (its parent is the user's)
      {Fault::CreateFolder, 3, true},   // DATA twice (the second time for DATA\SUB): a copy fails
      {Fault::RegistryKey, 1, false},     {Fault::RegistryKey, 2, false},     {Fault::RegistryKey, 3, false},
      {Fault::RegistryValue, 1, false},   {Fault::OpenSource, 3, true},
      {Fault::CreateTarget, 2, true},     {Fault::Read, 2, true},
      {Fault::Write, 3, true},            {Fault::ShortWrite, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault) * 10 + c.occurrence);
    fs::remove_all(cdrive.path() + "/JEUX");
    user_files();
    compat::testing::clear_message_boxes();
    seen.clear();
    setup::clear_faults();
    setup::inject_fault(c.fault, c.occurrence);
    bool registry = c.fault == Fault::RegistryKey || c.fault == Fault::RegistryValue;
    bool folder = c.fault == Fault::CreateFolder && !c.copy_step;
    if (c.copy_step) answers = {{112, IDOK}, {118, IDOK}, {112, IDCANCEL}};
    else if (folder) answers = {{112, IDOK}, {118, IDOK}, {112, IDCANCEL}};
    else answers = {{112, IDOK}};
    EXPECT_EQ(setup::InstallLoop(), registry ? -1 : 0);  // a failure, or the player quits
    expect_nothing_left();
    expect_user_files_kept();
    if (c.copy_step) {
      EXPECT_EQ(texts[texts.size() - 2], "Texte 1\r\n");
    }
    if (folder) {
      EXPECT_EQ(texts[texts.size() - 2], "Texte 5\r\n");
    }
    if (registry) {
      auto boxes = compat::testing::message_boxes();
      ASSERT_FALSE(boxes.empty());
      EXPECT_EQ(boxes.back().caption, "Registry Write Failed");
      EXPECT_EQ(boxes.back().text, "ERROR: " + win(compat::registry_file().path) + " cannot be written: the disk failed");
    }
    EXPECT_TRUE(answers.empty());
  }
}

// A registry that turns out not to be writable once the files are copied
// (here a folder in its place) is named with why; the attempt is undone.
TEST_F(Install, ARegistryThatCannotBeWrittenIsNamedWithWhy) {
  const fs::path registry = compat::registry_file().path;
  fs::create_directories(registry);
  answers = {{112, IDOK}};
  EXPECT_EQ(setup::InstallLoop(), -1);
  EXPECT_EQ(box_captions(), (std::vector<std::string>{"Registry Write Failed"}));
  const auto boxes = compat::testing::message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "ERROR: " + win(registry.string()) + " cannot be written: it is a folder");
  fs::remove(registry);
  expect_nothing_left();
}

// A file of the user's where the installation makes a folder: the copy
// fails into it, saying so (not "a folder on its path does not exist"),
// the roll-back leaves the file as it was, and no folder failure is told
// (the roll-back has nothing left to remove).
TEST_F(Install, AFileWhereAFolderGoesIsKeptWithoutAFolderFailure) {
  user_target();
  kvtest::write_file(target() + "/DATA", "mon fichier");
  answers = {{112, IDOK}, {118, IDOK}, {112, IDCANCEL}};
  EXPECT_EQ(setup::InstallLoop(), 0);
  EXPECT_EQ(box_captions(), (std::vector<std::string>{"Copy Failed"}));
  const auto boxes = compat::testing::message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "ERROR: " + win(target() + "/DATA/EMPTY.DAT") + " cannot be written: a file, " +
                               win(target() + "/DATA") + ", stands where a folder of its path goes");
  EXPECT_EQ(kvtest::read_text(target() + "/DATA"), "mon fichier");
  fs::remove(target() + "/DATA");
  expect_user_target_alone();
  expect_nothing_recorded();
}

TEST_F(Install, AnExistingTargetKeepsTheUsersFilesOnRollBack) {
  user_target();
  kvtest::write_file(target() + "/DATA/mien.txt", "à moi");
  setup::inject_fault(Fault::Write, 3);  // after "kv", the user's name, was written over
  answers = {{112, IDOK}, {118, IDOK}, {112, IDCANCEL}};
  EXPECT_EQ(setup::InstallLoop(), 0);
  EXPECT_EQ(kvtest::read_text(target() + "/DATA/mien.txt"), "à moi");
  fs::remove_all(target() + "/DATA");
  expect_user_target_alone();
  EXPECT_EQ(GL_TestIfExistKey("Vorn\\Kalvenor"), 0);
  // No box for a folder that was the user's and stays.
  for (const auto& b : compat::testing::message_boxes()) EXPECT_NE(b.caption, "Delete Directory Failed");
  // Installed at last: the user's file gave way, and nothing kept aside stays.
  answers = {{112, IDOK}};
  EXPECT_EQ(setup::InstallLoop(), 1);
  EXPECT_EQ(kvtest::read_text(target() + "/kv"), kvtest::read_text(disc_file("kv")));
  for (const auto& e : fs::recursive_directory_iterator(target()))
    EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

TEST_F(Install, ClosingTheProgressWindowCancelsAndRollsBack) {
  user_target();
  // The window is closed as soon as it shows: the copy stops at its next
  // piece, undoes what it did, and the options come back (no failure text).
  answers = {{112, IDOK}, {112, IDCANCEL}};
  setup::set_dialog_hook([this](HWND dlg, int resource) {
    if (resource == 102) PostMessageA(dlg, WM_CLOSE, 0, 0);
    answer(dlg, resource);
  });
  EXPECT_EQ(setup::InstallLoop(), 0);
  EXPECT_EQ(seen, (std::vector<int>{112, 102, 112}));
  expect_user_target_alone();
  expect_nothing_recorded();
}

TEST_F(Install, TheInstalledTestWantsEveryFileWhole) {
  answers = {{112, IDOK}};
  ASSERT_EQ(setup::InstallLoop(), 1);
  EXPECT_EQ(setup::TestInstalledFiles(win(target()).c_str()), 1);
  fs::resize_file(target() + "/DATA/SUB/BIG.DAT", 2048);  // a copy cut short
  EXPECT_EQ(setup::TestInstalledFiles(win(target()).c_str()), 0);
  fs::remove(target() + "/DATA/SUB/BIG.DAT");
  fs::create_directory(target() + "/DATA/SUB/BIG.DAT");  // not a file
  EXPECT_EQ(setup::TestInstalledFiles(win(target()).c_str()), 0);
}

TEST_F(Install, ASignalDuringTheCopyRollsBackThenEndsTheInstaller) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  user_target();
  for (int piece : {1, 4}) {
    SCOPED_TRACE(piece);
    answers = {{112, IDOK}};
    EXPECT_EXIT(
        {
          setup::inject_fault(Fault::Signal, piece);
          setup::InstallLoop();
        },
        ::testing::KilledBySignal(SIGTERM), "");
    expect_user_target_alone();
    expect_nothing_recorded();
  }
}

TEST_F(Install, AKillAtAnyStepIsUndoneAtTheNextStart) {
  // The file layer stops after n changes, as when the installer is killed
  // there; the next start undoes what the journal holds, or completes an
  // installation that had reached its commit.  Either way the user's files
  // are as they were, or the game is whole.
  for (int n = 0;; ++n) {
    SCOPED_TRACE(n);
    fs::remove_all(target());
    fs::remove_all(applications());
    GL_DeleteKey("Vorn");
    user_target();
    setup::reset_state();
    write_disc("1", "1");
    answers = {{112, IDOK}};
    compat::testing::stop_file_changes_after(n);
    const int installed = setup::InstallLoop();
    const size_t changes = compat::testing::file_changes().size();
    compat::testing::stop_file_changes_after(-1);
    answers.clear();
    setup::RecoverInterruptedInstallation();
    if (installed == 1) {
      EXPECT_EQ(setup::TestInstalledFiles(win(target()).c_str()), 1);
      EXPECT_EQ(registry_value(), win(fs::path(target()).lexically_normal().string()));
      EXPECT_EQ(kvtest::read_text(target() + "/partie.sav"), "ma partie");
      for (const auto& e : fs::recursive_directory_iterator(target()))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();  // nothing kept aside stays
      EXPECT_FALSE(fs::exists(compat::cp1252_to_utf8(setup::Journal::path())));
    } else {
      expect_user_target_alone();
      expect_nothing_recorded();
    }
    if (static_cast<int>(changes) < n) {
      EXPECT_EQ(installed, 1);
      break;
    }
    ASSERT_LT(n, 500);
  }
}

// A journal found at start undoes only what an attempt of this installer
// could have made: in the install folder it would use (the registry's, or
// Setup.ini's on a drive it offers), for its AppName.  One of another
// folder or game, or that names anything else (a file elsewhere, a way out
// with "..", a folder or a key of the user's), is set aside with a box,
// and nothing of it is undone, not even what it names inside the folder.
// Each row deleted or moved the user's own file, or the game's.
// A killed attempt's folder that holds a file since put there stays, and
// the box says which folder and why (it said "ERROR" alone).
TEST_F(Install, AFolderTheRollBackMustKeepIsNamedWithWhy) {
  const std::string x = win(target()), data = win(target() + "/DATA");
  kvtest::write_file(target() + "/DATA/mien.txt", "à moi");
  kvtest::write_file(compat::cp1252_to_utf8(setup::Journal::path()),
                     "install\t" + x + "\tKalvenor\nfolder\t" + x + "\nfolder\t" + data + "\n");
  setup::RecoverInterruptedInstallation();
  EXPECT_EQ(kvtest::read_text(target() + "/DATA/mien.txt"), "à moi");
  const auto boxes = compat::testing::message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Delete Directory Failed");
  EXPECT_EQ(boxes[0].text, "ERROR: " + data + " cannot be removed: it holds files the installation did not write");
}

TEST_F(Install, AJournalOfAnotherFolderOrNamingAnythingOutsideItsFolderIsSetAside) {
  const std::string x = win(target()), victime = win(cdrive / "JEUX/mes notes.txt"), jeux = win(cdrive / "JEUX");
  const std::string entete = "install\t" + x + "\tKalvenor\n", dedans = "file\t" + x + "/kv\n";
  const std::string pas_le_sien = ", not of this installer's (" + x;
  struct Cas {
    std::string journal;
    std::string said;  // what the box says of it first
  } cas[] = {
      {dedans + "file\t" + victime + "\n", "names file " + x + "/kv, and no install folder"},
      {entete + dedans + "file\t" + victime + "\n", "names file " + victime + ", outside the install folder " + x},
      {entete + dedans + "file\t" + x + "/../mes notes.txt\n", "names file " + x + "/../mes notes.txt"},
      // A folder whose name begins with the install folder's is another.
      {entete + dedans + "file\t" + x + "2/f\n", "names file " + x + "2/f, outside the install folder " + x},
      {entete + dedans + "aside\t" + x + "/kv\t" + victime + "\n", "names aside " + victime},
      {entete + dedans + "aside\t" + x + "/kv\t" + victime + "\ncommit\n", "names aside " + victime},
      {entete + dedans + "folder\t" + win(cdrive / "JEUX/AUTRE/vide") + "\n",
       "names folder " + win(cdrive / "JEUX/AUTRE/vide")},
      {entete + dedans + "key\tAutre\n", "names key Autre"},
      {"install\t/\tKalvenor\nfile\t" + victime + "\n", "names file " + victime + ", outside the install folder /"},
      // A NUL ends the name for the file calls: another file than the one judged.
      {entete + "file\t" + x + "/kv" + std::string(1, '\0') + "/autre\n", "names file " + x + "/kv\\0/autre, outside"},
      // Everything inside its own first line's folder, which is not this
      // installer's, or of another game.
      {"install\t" + jeux + "\tKalvenor\nfile\t" + victime + "\n",
       "is of the install folder " + jeux + " (Kalvenor)" + pas_le_sien},
      {"install\t" + x + "\tAutre\n" + dedans, "is of the install folder " + x + " (Autre)" + pas_le_sien},
  };
  const std::string journal = compat::cp1252_to_utf8(setup::Journal::path());
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.journal);
    user_files();
    fs::create_directories(cdrive / "JEUX/AUTRE/vide");
    kvtest::write_file(target() + "/kv", "le jeu");
    kvtest::write_file(target() + "2/f", "un autre jeu");
    ASSERT_EQ(GL_CreateKey("Autre"), 1);
    fs::remove(journal + ".set-aside");
    kvtest::write_file(journal, c.journal);
    compat::testing::clear_message_boxes();
    setup::RecoverInterruptedInstallation();
    expect_user_files_kept();
    EXPECT_TRUE(fs::is_directory(cdrive / "JEUX/AUTRE/vide"));
    EXPECT_EQ(GL_TestIfExistKey("Autre"), 1);
    EXPECT_EQ(kvtest::read_text(target() + "/kv"), "le jeu");
    EXPECT_EQ(kvtest::read_text(target() + "2/f"), "un autre jeu");
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_EQ(kvtest::read_text(journal + ".set-aside"), c.journal);
    const auto boxes = compat::testing::message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Install Journal");
    EXPECT_EQ(boxes[0].text.rfind("ERROR: the installation journal " + compat::host_to_cp1252(journal) + " " + c.said, 0),
              0u)
        << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(": nothing was undone; the journal is set aside as " +
                                 compat::host_to_cp1252(journal) + ".set-aside"),
              std::string::npos)
        << boxes[0].text;
  }
  GL_DeleteKey("Autre");
}

// The registry's install folder is this installer's too: an attempt killed
// there after Setup.ini changed its [GET DIR] is undone.
TEST_F(Install, AJournalOfTheRegistrysFolderIsUndone) {
  const std::string ailleurs = cdrive / "AILLEURS";
  kvtest::write_file(ailleurs + "/kv", "copie tuée");
  ASSERT_EQ(GL_CreateKey("Vorn\\Kalvenor\\GameDirectory"), 1);
  ASSERT_EQ(GL_SetKeyStrValue("Vorn\\Kalvenor\\GameDirectory", win(ailleurs).c_str()), 1);
  kvtest::write_file(compat::cp1252_to_utf8(setup::Journal::path()),
                     "install\t" + win(ailleurs) + "\tKalvenor\nfolder\t" + win(ailleurs) + "\nfile\t" +
                         win(ailleurs) + "/kv\n");
  setup::RecoverInterruptedInstallation();
  EXPECT_FALSE(fs::exists(ailleurs));
  EXPECT_TRUE(compat::testing::message_boxes().empty());
  EXPECT_FALSE(fs::exists(compat::cp1252_to_utf8(setup::Journal::path())));
  GL_DeleteKey("Vorn");
}

// The journal's own failure is told as such: a folder in its place was
// told as a folder that cannot be created (the options' target is new) or
// as a failed copy (the target is there); the installer ends.
TEST_F(Install, AJournalThatCannotBeWrittenIsSaidSo) {
  const std::string journal = compat::cp1252_to_utf8(setup::Journal::path());
  for (bool target_there : {false, true}) {
    SCOPED_TRACE(target_there);
    fs::remove_all(cdrive / "JEUX");
    if (target_there) user_target();
    fs::create_directories(journal);
    compat::testing::clear_message_boxes();
    seen.clear();
    answers = {{112, IDOK}};
    EXPECT_EQ(setup::InstallLoop(), -1);
    fs::remove(journal);
    EXPECT_EQ(seen, (target_there ? std::vector<int>{112, 102} : std::vector<int>{112}));
    EXPECT_EQ(box_captions(), (std::vector<std::string>{"Journal Write Failed"}));
    const auto boxes = compat::testing::message_boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].text, "ERROR: " + setup::Journal::path() + " cannot be written: it is a folder");
    if (target_there) expect_user_target_alone();
    else EXPECT_FALSE(fs::exists(cdrive / "JEUX"));
    EXPECT_EQ(GL_TestIfExistKey("Vorn\\Kalvenor"), 0);
  }
}

// A full disk during the copy: after the disc's own text, the file and the
// reason.  The disk fills as the copied file is created, and has room
// again once the roll-back deletes.
int g_creates = 0;
void fill_the_disk_at_the_second_create(const char* what) {
  if (std::string(what) == "create" && ++g_creates == 2) compat::testing::stop_file_changes_after(1, ERROR_DISK_FULL);
  if (std::string(what) == "delete") compat::testing::stop_file_changes_after(-1);
}

TEST_F(Install, ACopyFailingOnAFullDiskSaysWhichFileAndWhy) {
  one_file_disc("PETIT", 10 * 2048 + 5);
  g_creates = 0;
  compat::testing::on_file_change(fill_the_disk_at_the_second_create);  // the journal's, then the file's
  answers = {{112, IDOK}, {118, IDOK}, {112, IDCANCEL}};
  EXPECT_EQ(setup::InstallLoop(), 0);
  compat::testing::on_file_change(nullptr);
  compat::testing::stop_file_changes_after(-1);
  EXPECT_EQ(seen, (std::vector<int>{112, 102, 118, 112}));
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[2], "Texte 1\r\n");
  const auto boxes = compat::testing::message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Copy Failed");
  EXPECT_EQ(boxes[0].text, "ERROR: " + win(cdrive / "PETIT/PETIT.DAT") + " cannot be written: the disk is full");
  EXPECT_FALSE(fs::exists(cdrive / "PETIT"));
  expect_nothing_recorded();
}

// A source the disc lacks (or that is no file): the size's "Read Failed"
// names it and why, the copy then fails on it with the disc's own text,
// and the options come back.  One box for the one file: the copy's own
// ("Copy Failed") said it again.  A source that the size could read and
// the copy could not is still told by the copy.
TEST_F(Install, ASourceThatCannotBeReadIsToldOnce) {
  struct Cas {
    const char* nom;
    std::function<void()> faire;
    std::string caption, text;
  } const cas[] = {
      {"missing", [&] { fs::remove(disc_file("DATA/SUB/BIG.DAT")); }, "Read Failed",
       "ERROR: " + win(disc_file("DATA/SUB/BIG.DAT")) + " cannot be read: it does not exist"},
      {"a FIFO",
       [&] {
         fs::remove(disc_file("DATA/SUB/BIG.DAT"));
         ASSERT_EQ(::mkfifo(disc_file("DATA/SUB/BIG.DAT").c_str(), 0644), 0);
       },
       "Read Failed", "ERROR: " + win(disc_file("DATA/SUB/BIG.DAT")) + " cannot be read: it is not a regular file"},
      {"read by the size, not by the copy", [&] { setup::inject_fault(Fault::OpenSource, 4); }, "Copy Failed",
       "ERROR: " + win(disc_file("DATA/SUB/BIG.DAT")) + " cannot be read: the disk failed"},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    fs::remove(disc_file("DATA/SUB/BIG.DAT"));  // a FIFO would hold the write
    write_disc("1", "1");
    k.faire();
    compat::testing::clear_message_boxes();
    seen.clear();
    texts.clear();
    answers = {{112, IDOK}, {118, IDOK}, {112, IDCANCEL}};
    EXPECT_EQ(setup::InstallLoop(), 0);
    setup::clear_faults();
    EXPECT_EQ(seen, (std::vector<int>{112, 102, 118, 112}));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Texte 1\r\n"), texts.end());
    const auto boxes = compat::testing::message_boxes();
    ASSERT_EQ(boxes.size(), 1u) << boxes.back().caption;
    EXPECT_EQ(boxes[0].caption, k.caption);
    EXPECT_EQ(boxes[0].text, k.text);
    expect_nothing_left();
  }
}

TEST_F(Install, AFailedDesktopEntryIsReportedAndTheGameStaysInstalled) {
  // A file where the entry's folder should be.
  kvtest::write_file(applications(), "pas un dossier");
  answers = {{112, IDOK}};
  EXPECT_EQ(setup::InstallLoop(), 1);
  EXPECT_EQ(box_captions(), (std::vector<std::string>{"Desktop Entry Failed"}));
  EXPECT_EQ(setup::TestInstalledFiles(win(target()).c_str()), 1);
  EXPECT_EQ(registry_value(), win(fs::path(target()).lexically_normal().string()));
  fs::remove(applications());
}

// The progress bar, watched through its window procedure: where each
// PBM_STEPIT leaves it.
std::vector<int> g_steps;
WNDPROC g_bar_proc = nullptr;

LRESULT CALLBACK watch_bar(HWND bar, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT r = CallWindowProcA(g_bar_proc, bar, msg, wp, lp);
  if (msg == WM_USER + 5) g_steps.push_back(static_cast<int>(CallWindowProcA(g_bar_proc, bar, WM_USER + 3, 0, 0)));
  return r;
}

// The copy goes 2048 bytes at a time; each piece steps the 0..65535 bar by
// 65536 / pieces (a file of 2049 bytes two steps, an empty one none).  Over
// 65536 pieces the step is 0: the bar stands.
TEST_F(Install, TheBarStepsOnceAPieceAndStandsOverSixtyFiveThousandPieces) {
  setup::set_dialog_hook([this](HWND dlg, int resource) {
    if (resource == 102) {
      g_bar_proc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrA(GetDlgItem(dlg, 1003), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(watch_bar)));
    }
    answer(dlg, resource);
  });
  g_steps.clear();
  answers = {{112, IDOK}};
  ASSERT_EQ(setup::InstallLoop(), 1);
  const int pieces = static_cast<int>(setup::GetInstallSize() / 2048);
  ASSERT_EQ(static_cast<int>(g_steps.size()), pieces);
  for (int i = 0; i + 1 < pieces; ++i) EXPECT_EQ(g_steps[i], (i + 1) * (65536 / pieces)) << i;

  // One file of 65,537 pieces (sparse on the disc): the third piece's
  // write fails, after two steps that left the bar at 0.
  one_file_disc("GRAND", 65537u * 2048u);
  setup::inject_fault(Fault::Write, 3);
  g_steps.clear();
  answers = {{112, IDOK}, {118, IDOK}, {112, IDCANCEL}};
  EXPECT_EQ(setup::InstallLoop(), 0);
  EXPECT_EQ(g_steps, (std::vector<int>{0, 0}));
  EXPECT_FALSE(fs::exists(cdrive / "GRAND"));
}

// The copy polls its messages between pieces without resting: on the
// program's clock a copy of 2,000 pieces takes no time (a rest of a
// millisecond a piece made a 100 MB copy hundreds of times slower than cp).
TEST_F(Install, TheCopyDoesNotRestBetweenPieces) {
  one_file_disc("GRAND", 2000u * 2048u);
  copy_into("GRAND");
  compat::testing::use_virtual_clock(true);
  setup::Journal journal;
  const DWORD start = GetTickCount();
  EXPECT_EQ(setup::CopyInstallFiles(journal), setup::CopyResult::Done);
  EXPECT_LT(GetTickCount() - start, 20u);
  compat::testing::use_virtual_clock(false);
  journal.commit();
  EXPECT_EQ(fs::file_size(cdrive / "GRAND/GRAND.DAT"), 2000u * 2048u);
}

// The copy's writes reach the disk in larger blocks than its pieces: a
// file smaller than a block is written at its close, and a disk full
// there fails the copy (a copy reported whole held an empty file).
TEST_F(Install, AWriteFailingAtTheCloseFailsTheCopy) {
  one_file_disc("PETIT", 10 * 2048 + 5);
  copy_into("PETIT");
  // Where the close's write stands among the copy's changes.
  compat::testing::stop_file_changes_after(1000);
  {
    setup::Journal journal;
    ASSERT_EQ(setup::CopyInstallFiles(journal), setup::CopyResult::Done);
    journal.roll_back();
  }
  const std::vector<std::string> changes = compat::testing::file_changes();
  const auto last_write = std::find(changes.rbegin(), changes.rend(), "write");
  ASSERT_NE(last_write, changes.rend());
  const int before = static_cast<int>(changes.rend() - last_write) - 1;
  compat::testing::stop_file_changes_after(before, 112 /* ERROR_DISK_FULL */);
  setup::Journal journal;
  EXPECT_EQ(setup::CopyInstallFiles(journal), setup::CopyResult::Failed);
  compat::testing::stop_file_changes_after(-1);
  journal.roll_back();
  EXPECT_FALSE(fs::exists(cdrive / "PETIT/PETIT.DAT"));
}

// A folder the registry's line or the game's names cannot hold (a blank at
// its end, read back without it; a backslash, the game's separator; a name
// longer than the registry's reader takes: 50 Cyrillic letters, five bytes
// each in the program's names) is refused, named with the reason, before
// anything is written; the options are offered again.
TEST_F(Install, AFolderTheRegistryCannotHoldIsRefusedBeforeAnythingIsWritten) {
  struct Cas {
    const char* get_dir;  // [GET DIR]
    std::string drive_c;  // the C: drive's folder
    const char* why;
  };
  const std::string c = cdrive.path();
  std::string cyrilliques;
  for (int i = 0; i < 50; ++i) cyrilliques += "\xD0\xAF";  // Я
  const Cas cas[] = {
      {"D:\\JEUX\\KALVENOR ", c, "it begins or ends with a blank"},
      {"D:\\JEUX\\KALVENOR", c + "/a\\b", "it holds a backslash"},
      {"D:\\JEUX\\KALVENOR", c + "/" + cyrilliques, "its name is too long to be read back whole"},
  };
  for (const Cas& k : cas) {
    std::string ini = kvtest::read_text(disc_file("Setup.ini"));
    const size_t at = ini.find("[GET DIR]\r\n") + 11;
    ini.replace(at, ini.find("\r\n", at) - at, k.get_dir);
    write("Setup.ini", ini);
    setup::read_keys({"[GET DIR]"});
    fs::create_directories(k.drive_c);
    compat::set_drive('C', k.drive_c);
    compat::testing::clear_message_boxes();
    seen.clear();
    answers = {{112, IDOK}, {112, IDCANCEL}};
    EXPECT_EQ(setup::InstallLoop(), 0) << k.why;
    compat::set_drive('C', c);
    EXPECT_EQ(seen, (std::vector<int>{112, 112})) << k.why;
    const auto boxes = compat::testing::message_boxes();
    ASSERT_EQ(boxes.size(), 1u) << k.why;
    EXPECT_EQ(boxes[0].caption, "Install Folder");
    EXPECT_NE(boxes[0].text.find(std::string(" cannot be the install folder: ") + k.why), std::string::npos)
        << boxes[0].text;
    EXPECT_FALSE(fs::exists(k.drive_c + "/JEUX"));
    expect_nothing_recorded();
  }
}

// The box names each drive, its folder and why it cannot be written, in
// the words of every other failure: a drive whose folder is missing was
// said to be read-only or a CD-ROM, and every other one (a file, links
// that loop, a folder that cannot be written) not to exist.
TEST_F(Install, NoWritableDriveIsSaidWithEachDrivesFolderAndWhy) {
  const std::string absent = cdrive / "absent";
  const std::string file = cdrive / "fichier";
  const std::string loop = cdrive / "boucle";
  const std::string closed = cdrive / "ferme";
  kvtest::write_file(file, "x");
  fs::create_symlink("boucle", loop);
  fs::create_directory(closed);
  fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    const char* what;
    std::string folder;
    const char* cdrom;
    std::string why;
  } cases[] = {
      {"a CD-ROM", cdrive.path(), "C", "it is a CD-ROM"},
      {"a folder that does not exist", absent, nullptr, "it does not exist"},
      {"a folder below one that does not exist", absent + "/jeux", nullptr, "a folder on its path does not exist"},
      {"a file", file, nullptr, "it is not a folder"},
      {"a folder below a file", file + "/jeux", nullptr,
       "a file, " + compat::host_to_cp1252(file) + ", stands where a folder of its path goes"},
      {"links that loop", loop, nullptr, "its links loop"},
      {"a folder that cannot be written", closed, nullptr, "the system does not allow it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Root writes anywhere: there the closed folder is a drive like another.
    if (c.folder == closed && ::access(closed.c_str(), W_OK) == 0) continue;
    compat::testing::clear_message_boxes();
    compat::set_drive('C', c.folder);
    if (c.cdrom) setenv("COMPAT_CDROM", c.cdrom, 1);
    EXPECT_EQ(setup::InstallLoop(), -1);
    unsetenv("COMPAT_CDROM");
    EXPECT_TRUE(seen.empty());  // no options to choose from
    EXPECT_EQ(box_captions(), (std::vector<std::string>{"No Writable Drive"}));
    const auto boxes = compat::testing::message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("ERROR: no drive can be written: C: (" + compat::host_to_cp1252(c.folder) +
                                 "): " + c.why),
              std::string::npos)
        << boxes[0].text;
    EXPECT_FALSE(fs::exists(absent));
  }
  compat::set_drive('C', cdrive.path());
  fs::permissions(closed, fs::perms::owner_all);
  fs::remove(file);
  fs::remove(loop);
  fs::remove(closed);
  expect_nothing_left();
}

TEST_F(Install, FolderChainsAndDirectoryTest) {
  auto made = [](const setup::Journal& j) {
    std::vector<std::string> out;
    for (const auto& c : j.changes()) out.push_back(c.path);
    return out;
  };
  const std::string c = win(cdrive.path());  // the journal's names are the program's
  {
    setup::Journal j;
    EXPECT_EQ(setup::CreateDirectoryChain("C:\\A\\B\\\\C\\", &j), 1);
    EXPECT_EQ(made(j), (std::vector<std::string>{c + "/A", c + "/A/B", c + "/A/B/C"}));
    EXPECT_EQ(setup::IsDirectory("C:\\A\\B\\C"), 1);
    j.commit();
  }
  {
    setup::Journal j;
    EXPECT_EQ(setup::CreateDirectoryChain("C:\\A\\B\\D", &j), 1);
    EXPECT_EQ(made(j), (std::vector<std::string>{c + "/A/B/D"}));
    j.commit();
  }
  EXPECT_EQ(setup::CreateDirectoryChain("C:\\"), 0);
  EXPECT_EQ(setup::CreateDirectoryChain("Q:\\NOWHERE"), 0);  // an unmapped drive
  kvtest::write_file(cdrive / "FILE", "x");
  EXPECT_EQ(setup::CreateDirectoryChain("C:\\FILE\\SUB"), 0);
  EXPECT_EQ(setup::IsDirectory("C:\\FILE"), 0);
  EXPECT_EQ(setup::CreateDirectoryChain("rel\\sub"), 1);
  EXPECT_TRUE(fs::is_directory(disc_file("rel/sub")));
}

TEST_F(Install, DrivesAndFreeSpace) {
  EXPECT_EQ(GetDriveTypeA("C:\\"), DRIVE_FIXED);
  EXPECT_EQ(GetDriveTypeA("Q:\\"), DRIVE_NO_ROOT_DIR);
  // A drive mapped to a file has no root: it was taken for a fixed drive.
  kvtest::write_file(disc_file("fichier"), "x");
  setenv("COMPAT_DRIVE_R", disc_file("fichier").c_str(), 1);
  EXPECT_EQ(GetDriveTypeA("R:\\"), DRIVE_NO_ROOT_DIR);
  unsetenv("COMPAT_DRIVE_R");
  setenv("COMPAT_CDROM", "c", 1);
  EXPECT_EQ(GetDriveTypeA("C:"), DRIVE_CDROM);
  unsetenv("COMPAT_CDROM");
  ULARGE_INTEGER free_bytes{}, total{};
  ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &free_bytes, &total, nullptr));
  EXPECT_GT(total.QuadPart, 0u);
  EXPECT_LE(free_bytes.QuadPart, total.QuadPart);
  // Other programs write to the disk between the two reads: close, and
  // far closer than a 32-bit count would be.
  const uint64_t ours = setup::GetDriveFreeBytes("C:\\");
  EXPECT_LT(ours > free_bytes.QuadPart ? ours - free_bytes.QuadPart : free_bytes.QuadPart - ours, 1ull << 30);
  EXPECT_EQ(setup::GetDriveFreeBytes("Q:\\"), 0u);
  EXPECT_EQ(compat::drive_of_host_path(cdrive / "JEUX/X"), 'C');
  EXPECT_EQ(compat::drive_of_host_path("/nowhere/at/all"), 0);
}

}  // namespace
