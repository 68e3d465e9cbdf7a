// The interpreters load their files from the data disc by coded names.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "dialogue/decoscr.h"
#include "platform/files.h"
#include "scrasm/scrasm.h"
#include "testutil.h"

namespace {

TEST(DialogueFiles, LoadedFromTheDiscByTheirCodedNames) {
  kvtest::TempDir disc("kvdlg");
  std::filesystem::create_directories(disc / "scr_fra");
  const auto r = scrasm::Assembler({{"t", "dialogue 1 { parle dit \"Bonjour\" }"}});
  ASSERT_TRUE(r.ok());
  kvtest::write_file(disc / "scr_fra/espion.scr", r.script);
  kvtest::write_file(disc / "scr_fra/espion.phr", r.phrases);
  // The disc root goes into _txtExtCD with a trailing slash, so the coded names resolve under the
  // temporary directory; snprintf cuts a path too long for the buffer instead of overrunning it.
  std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/", disc.path().c_str());

  uint8_t vars[22] = {};
  // Entry 5 of the name tables has to resolve to the espion files written above, or the load would
  // fail before the run could produce "Bonjour".
  CDecoscr espion(tFileScript[5], tFilePhrase[5]);
  ASSERT_EQ(espion.InitDialogue(1, vars, sizeof vars), DECO_OK);
  EXPECT_EQ(espion.InterpreteScrypt(0), DECO_OK);
  // CommandeType is read before NextPhrase, the same order the other tests follow before reading
  // the phrases of a stop.
  espion.CommandeType();
  EXPECT_STREQ(espion.NextPhrase(), "Bonjour");

  // A missing file leaves its image absent; the load error stays stored.
  _pLastError = nullptr;
  CDecoscr gouver(tFileScript[0], tFilePhrase[0]);
  EXPECT_EQ(gouver.InitDialogue(1, vars, sizeof vars), DECO_SANS_SCRIPT);
  EXPECT_NE(_pLastError, nullptr);
  // Only the script is written under entry 0's name, so the next load passes the script check and
  // fails on the absent phrase file.
  kvtest::write_file(disc / "scr_fra/gouver.scr", r.script);
  CDecoscr sansPhrases(tFileScript[0], tFilePhrase[0]);
  EXPECT_EQ(sansPhrases.InitDialogue(1, vars, sizeof vars), DECO_SANS_PHRASES);
  // The stored error is a global, so it is cleared again before later tests run.
  _pLastError = nullptr;
}

}  // namespace
