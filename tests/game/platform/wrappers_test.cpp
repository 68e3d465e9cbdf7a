// The wrapper classes: CFiles results and error boxes, the CErrors box whose
// Cancel ends the process, CWindow's pump, and the flat interface.
#include "platform/wrappers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "compat/testing.h"
#include "testutil.h"

namespace {

using compat::testing::message_boxes;

class Wrappers : public ::testing::Test {
 protected:
  void SetUp() override { compat::testing::clear_message_boxes(); }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const auto& b : message_boxes()) out.push_back(b.caption + " | " + b.text);
    return out;
  }
  kvtest::TempDir dir;
  CFiles files;
};

TEST_F(Wrappers, ReadsWritesMovesAndCopies) {
  std::string source = dir / "source.dat", copy = dir / "copie.dat", empty = dir / "vide.dat";
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>('a' + i % 26);
  kvtest::write_file(source, bytes);
  kvtest::write_file(empty, "");

  HANDLE in, out;
  ASSERT_EQ(files.FileOpen(source.c_str(), CFiles::kModeRead, &in), 0);
  uint32_t length = 0, n = 0, at = 0;
  EXPECT_EQ(files.FileGetLen(in, &length), 0);
  EXPECT_EQ(length, 5000u);
  std::string buffer(1300, '\0');
  EXPECT_EQ(files.FileRead(in, buffer.data(), 1300, &n), 0);  // three pieces
  EXPECT_EQ(n, 1300u);
  EXPECT_EQ(buffer, bytes.substr(0, 1300));
  EXPECT_EQ(files.FileMoveIn(in, 4990, &at), 0);
  EXPECT_EQ(at, 4990u);
  EXPECT_EQ(files.FileRelativeMoveIn(in, -10, &at), 0);
  EXPECT_EQ(at, 4980u);
  EXPECT_EQ(files.FileRelativeMoveIn(in, -10000, &at), 1030);
  EXPECT_EQ(files.FileMoveIn(in, -1, &at), 1029);
  // At the end of the file a read succeeds with what there was.
  EXPECT_EQ(files.FileRead(in, buffer.data(), 1300, &n), 0);
  EXPECT_EQ(n, 20u);
  EXPECT_EQ(files.FileRead(in, buffer.data(), 1300, &n), 0);
  EXPECT_EQ(n, 0u);

  EXPECT_EQ(files.FileMoveIn(in, 0, &at), 0);
  ASSERT_EQ(files.FileOpen(copy.c_str(), CFiles::kModeWrite, &out), 0);
  EXPECT_EQ(files.FileCopy(out, in), 0);
  files.FileClose(in);
  files.FileClose(out);
  EXPECT_EQ(kvtest::read_text(copy), bytes);

  // An empty source: one read of nothing, one write of nothing.
  ASSERT_EQ(files.FileOpen(empty.c_str(), CFiles::kModeRead, &in), 0);
  ASSERT_EQ(files.FileOpen(copy.c_str(), CFiles::kModeWrite, &out), 0);
  EXPECT_EQ(files.FileCopy(out, in), 0);
  files.FileClose(in);
  files.FileClose(out);
  EXPECT_EQ(kvtest::read_text(copy), "");

  EXPECT_EQ(files.IsFileExist(source.c_str()), 1);
  EXPECT_EQ(files.IsFileExist((dir / "absent").c_str()), 0);
  char path[256] = "ancien";
  EXPECT_EQ(files.FileBrowse(nullptr, "Ouvrir", "sav", "Parties\0*.sav\0", 1, path), 1031);
  EXPECT_STREQ(path, "");
  EXPECT_TRUE(message_boxes().empty());
}

}  // namespace
