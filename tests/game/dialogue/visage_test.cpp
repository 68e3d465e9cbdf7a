// The speaker's face on the sample disc's face data: made once, drawn into
// the face surface, rebuilt the same from the person's code.
#include "driver_fixture.h"

#include <cstdlib>

#include "platform/bitmap.h"

namespace {

std::string Binaires() {
  const char* b = std::getenv("KV_BINARY_DIR");
  return b ? b : ".";
}

// Pixels that differ from the surface's background.
int Dessines(CBitmap* v) {
  int n = 0;
  const uint16_t fond = *v->Pixel16(0, 0);
  for (uint32_t y = 0; y < v->Height; ++y)
    for (uint32_t x = 0; x < v->Width; ++x) n += *v->Pixel16(static_cast<int32_t>(x), static_cast<int32_t>(y)) != fond;
  return n;
}

TEST(SpeakerFace, MadeOnceThenRebuiltFromTheStoredCode) {
  kvtest::TempDir disc("kvvisage");
  const std::string cmd = Binaires() + "/tools/mkdata/mkdata --quiet --disc '" + disc.path() + "' --install '" +
                          (disc / "install") + "' --only 55-faces > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/", disc.path().c_str());
  dlgtest::Banc b("dialogue 1 { parle dit \"Bonjour. \" choix { \"Au revoir.\" { fin } } fin }", 0, 1);
  b.perso.Ethnie = 2;
  b.perso.Age = 52;
  ASSERT_EQ(b.dialogue->StartDialogue(&b.requete), 1);
  ASSERT_EQ(b.perso.VisageFait, 1);
  EXPECT_LT(b.perso.Cheveux, 4);
  CBitmap* v = b.dialogue->Visage();
  ASSERT_NE(v, nullptr);
  const int premiers = Dessines(v);
  EXPECT_GT(premiers, 200);
  uint8_t code[28];
  std::memcpy(code, b.perso.CodeVisage, sizeof code);
  const uint8_t cheveux = b.perso.Cheveux;
  b.Repondre(1);
  ASSERT_EQ(b.dialogue->Occupe, 0);
  // The next conversation keeps the face and the hair.
  v->Cls(0);
  ASSERT_EQ(b.dialogue->StartDialogue(&b.requete), 1);
  EXPECT_EQ(std::memcmp(code, b.perso.CodeVisage, sizeof code), 0);
  EXPECT_EQ(cheveux, b.perso.Cheveux);
  EXPECT_GT(Dessines(v), 200);
  EXPECT_TRUE(compat::testing::message_boxes().empty());
}

}  // namespace
