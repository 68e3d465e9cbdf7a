// The mkdata helpers that write big-file archives and packed files.
#include "../../tools/mkdata/src/archive_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "testutil.h"
#include "vorn/gl.h"

namespace {

TEST(ArchiveWriter, ArchivesAndPackedFilesReadBackThroughTheLibrary) {
  kvtest::TempDir dir;
  mkdata::Context c;
  c.disc = dir.path();
  c.install = dir.path();
  c.verbose = false;
  std::vector<uint8_t> text(20000);
  // A short phrase repeated over 20000 bytes fills the long member and the packed file.
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<uint8_t>("Kalvenor, terre de récoltes. "[i % 29]);
  std::vector<uint8_t> small = {1, 2, 3};
  ASSERT_TRUE(mkdata::write_bigfile(c, dir / "Setup.big",
                                    {{"Lisezmoi.txt", text, true}, {"Sons\\Clic.wav", small, false}}));
  ASSERT_TRUE(mkdata::write_packed_file(c, dir / "texte.pak", text));

  // The archive and its members are opened in letter cases other than those written, so the test
  // needs the library's lookup to ignore case.
  ASSERT_NE(GL_OpenBigFile((dir / "SETUP.BIG").c_str()), INVALID_HANDLE_VALUE);
  for (auto [name, want] : {std::pair{"lisezmoi.txt", &text}, std::pair{"SONS\\CLIC.WAV", &small}}) {
    HANDLE h = GL_FileOpen(name, GL_FILE_READ);
    ASSERT_GE(reinterpret_cast<uintptr_t>(h), GL_MEMBER_HANDLE_BASE) << name;
    // Ten spare bytes let a read that returns more than the member show up as a mismatch.
    std::vector<uint8_t> got(want->size() + 10);
    got.resize(GL_FileRead(h, got.data(), static_cast<DWORD>(got.size())));
    EXPECT_EQ(got, *want) << name;
    GL_FileClose(h);
  }
  GL_CloseBigFile();
  PackedFileHeader h;
  void* p = GL_LoadPackLZW(&h, (dir / "texte.pak").c_str());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(h.method, 1u);
  // The unpacked block is compared over the original text's length.
  EXPECT_EQ(std::memcmp(p, text.data(), text.size()), 0);
  std::free(p);
}

}  // namespace
