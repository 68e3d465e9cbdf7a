// Sample sprite banks: the panels' fixed banks, the world map's banks, and
// the isometric banks listed in "Cbanque.txt" with their ".P16" tables.
// What each sprite looks like is in drawing_samples.cpp (panels) and
// drawing_iso.cpp (the map).
#include <string>
#include <vector>

#include "drawing_art.h"
#include "drawing_iso.h"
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
  // The map's banks: the flat one, and the isometric ones of the bank list
  // (their sprites numbered across the banks, as the map view counts
  // them), each with its ".P16" darker table.
  {
    std::vector<std::vector<uint8_t>> points;
    for (int i = 0; i < art::iso::kNbPoints; ++i) {
      art::iso::Sprite s = art::iso::Point(i);
      points.push_back(sprites::EncodeRunSprite(s.c.w, s.c.h, s.hot_x, s.hot_y, s.c.px.data()));
    }
    if (!ctx.write(ctx.disc + "/" + art::iso::kFichierPoints,
                   sprites::BuildBankFile(art::iso::Palette().data(), sprites::BuildBankImage(points))))
      return false;
  }
  const auto palette = art::iso::Palette();
  const auto sombre = sprites::BuildP16(art::iso::Palette555Sombre().data());
  std::vector<std::string> list;
  for (const art::iso::Banque& b : art::iso::Banques()) {
    std::vector<std::vector<uint8_t>> sprites;
    for (int n = b.premier; n < b.premier + b.nombre; ++n) {
      art::iso::Sprite s = art::iso::Dessiner(n);
      sprites.push_back(sprites::EncodeIsoSprite(s.c.w, s.c.h, s.hot_x, s.hot_y, s.c.px.data()));
    }
    if (!ctx.write(ctx.disc + "/" + b.nom + ".hif",
                   sprites::BuildBankFile(palette.data(), sprites::BuildBankImage(sprites))) ||
        !ctx.write(ctx.disc + "/" + b.nom + ".P16", sombre))
      return false;
    list.push_back(b.nom + ".hif");
    list.push_back(b.nom + ".P16");
  }
  return ctx.write(ctx.disc + "/banque.txt", mkdata::crlf(list));
});
