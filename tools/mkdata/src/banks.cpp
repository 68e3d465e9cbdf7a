// Sample sprite banks: the panels' fixed banks, the world map's banks, and
// the isometric banks listed in "Cbanque.txt" with their ".P16" tables.
// What each sprite looks like is in drawing_samples.cpp.
#include <string>
#include <vector>

#include "drawing_art.h"
#include "mkdata/mkdata.h"
#include "platform/sprites.h"

namespace {
bool WriteBank(const mkdata::Context& ctx, const std::string& file,
               const std::vector<std::vector<uint8_t>>& sprites) {
  auto pal = art::Palette();
  return ctx.write(ctx.disc + "/" + file, sprites::BuildBankFile(pal.data(), sprites::BuildBankImage(sprites)));
}
}  // namespace

static mkdata::Step banks("20-banks", [](const mkdata::Context& ctx) {
  for (const art::BankSpec& b : art::FixedBanks()) {
    std::vector<std::vector<uint8_t>> sprites;
    for (int i = 0; i < b.count; ++i) sprites.push_back(art::SpriteBytes(b.kind, i, b.w, b.h));
    if (!WriteBank(ctx, b.file, sprites)) return false;
  }
  // Isometric sprites are numbered across the banks, as the game's sprite
  // index counts them.
  auto dark = sprites::BuildP16(art::Palette555Dark().data());
  std::vector<std::string> list;
  int number = 0;
  for (const std::string& name : art::IsoBanks()) {
    std::vector<std::vector<uint8_t>> sprites;
    for (int i = 0; i < art::kIsoPerBank; ++i)
      sprites.push_back(art::SpriteBytes(art::SpriteKind::kIso, number++, art::kIsoW, art::kIsoH));
    if (!WriteBank(ctx, name + ".hif", sprites)) return false;
    if (!ctx.write(ctx.disc + "/" + name + ".P16", dark)) return false;
    list.push_back(name + ".hif");
    list.push_back(name + ".P16");
  }
  return ctx.write(ctx.disc + "/banque.txt", mkdata::crlf(list));
});
