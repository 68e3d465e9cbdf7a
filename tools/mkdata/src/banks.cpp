// Sample sprite banks: the panels' fixed banks, the world map's banks, and
// the isometric banks listed in "Cbanque.txt" with their ".P16" tables.
//
// Every sprite shows its number; panel sprites are framed coloured boxes,
// the map's points are round spots, isometric sprites are numbered
// diamonds (124 x 62, hot spot at the centre) in the isometric encoding.
#include <cstdio>
#include <string>
#include <vector>

#include "drawing_art.h"
#include "mkdata/mkdata.h"
#include "platform/sprites.h"

namespace {

enum class Kind { kPanel, kSpot, kIso };

struct BankSpec {
  const char* file;  // name on the disc (the game adds the location code "C")
  Kind kind;
  int count, w, h;
};

// The fixed banks of the panels and the map.
const BankSpec kFixedBanks[] = {
    {"atlas.hif", Kind::kPanel, 16, 32, 32},
    {"points.hif", Kind::kSpot, 40, 9, 9},
    {"zoom2.hif", Kind::kPanel, 24, 40, 32},
    {"theme3.hif", Kind::kPanel, 24, 40, 32},
    {"thermometre5.hif", Kind::kPanel, 16, 12, 60},
    {"info6.hif", Kind::kPanel, 24, 40, 32},
    {"prodnrj1.hif", Kind::kPanel, 32, 48, 48},
    {"rechdef1.hif", Kind::kPanel, 32, 48, 48},
    {"infra1.hif", Kind::kPanel, 32, 48, 48},
    {"resnat1.hif", Kind::kPanel, 32, 48, 48},
    {"invent1.hif", Kind::kPanel, 48, 48, 48},
    {"transparence1.hif", Kind::kPanel, 32, 48, 32},
    {"statistique4.hif", Kind::kPanel, 32, 40, 32},
    {"Interco.hif", Kind::kPanel, 16, 32, 32},
    {"journal41.hif", Kind::kPanel, 16, 40, 32},
};

// The isometric banks of "Cbanque.txt", in slot order; each with its table.
const char* const kIsoBanks[] = {"Isosol",   "Isorivage", "Isoroute",  "Isorelief",
                                 "Isoville", "Isometro",  "Isoexplo", "Isochantier"};
constexpr int kIsoPerBank = 32;

uint8_t BoxColour(int n) {
  // Bright cube colours, different from one sprite to the next.
  return art::Cube(1 + n % 5, 1 + n / 5 % 5, 1 + n / 25 % 5);
}

std::vector<uint8_t> PanelSprite(int n, int w, int h) {
  art::Canvas c(w, h, BoxColour(n));
  c.Frame(0, 0, w, h, art::kWhite, w >= 24 && h >= 24 ? 2 : 1);
  // Cut corners: they stay transparent.
  c.Set(0, 0, 0), c.Set(w - 1, 0, 0), c.Set(0, h - 1, 0), c.Set(w - 1, h - 1, 0);
  int scale = (w >= 40 && h >= 30) ? 2 : 1;
  c.Label(w / 2, h / 2, std::to_string(n), art::kWhite, scale);
  return sprites::EncodeRunSprite(w, h, 0, 0, c.px.data());
}

std::vector<uint8_t> SpotSprite(int n, int w, int h) {
  art::Canvas c(w, h);
  const double r = w / 2.0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double dx = x + 0.5 - r, dy = y + 0.5 - h / 2.0;
      if (dx * dx + dy * dy <= r * r) c.Set(x, y, dx * dx + dy * dy <= (r - 1.5) * (r - 1.5) ? BoxColour(n) : uint8_t{art::kWhite});
    }
  return sprites::EncodeRunSprite(w, h, w / 2, h / 2, c.px.data());
}

std::vector<uint8_t> IsoSprite(int n) {
  const int w = 124, h = 62;
  art::Canvas c(w, h);
  c.Diamond(w / 2, h / 2, w / 2, h / 2, BoxColour(n), art::kWhite);
  c.Label(w / 2, h / 2, std::to_string(n), art::kWhite, 2);
  return sprites::EncodeIsoSprite(w, h, w / 2, h / 2, c.px.data());
}

bool WriteBank(const mkdata::Context& ctx, const std::string& file,
               const std::vector<std::vector<uint8_t>>& sprites) {
  auto pal = art::Palette();
  auto bytes = sprites::BuildBankFile(pal.data(), sprites::BuildBankImage(sprites));
  return ctx.write(ctx.disc + "/" + file, bytes);
}

}  // namespace

static mkdata::Step banks("20-banks", [](const mkdata::Context& ctx) {
  for (const BankSpec& b : kFixedBanks) {
    std::vector<std::vector<uint8_t>> sprites;
    for (int i = 0; i < b.count; ++i)
      sprites.push_back(b.kind == Kind::kSpot ? SpotSprite(i, b.w, b.h) : PanelSprite(i, b.w, b.h));
    if (!WriteBank(ctx, b.file, sprites)) return false;
  }
  // Isometric banks: sprites numbered across the banks, as the game's sprite
  // index counts them; the ".P16" table is the palette at half intensity
  // (parcels of states the player does not hold).
  auto dark = sprites::BuildP16(art::Palette555Dark().data());
  std::vector<std::string> list;
  int number = 0;
  for (const char* name : kIsoBanks) {
    std::vector<std::vector<uint8_t>> sprites;
    for (int i = 0; i < kIsoPerBank; ++i) sprites.push_back(IsoSprite(number++));
    if (!WriteBank(ctx, std::string(name) + ".hif", sprites)) return false;
    if (!ctx.write(ctx.disc + "/" + name + ".P16", dark)) return false;
    list.push_back(std::string(name) + ".hif");
    list.push_back(std::string(name) + ".P16");
  }
  return ctx.write(ctx.disc + "/banque.txt", mkdata::crlf(list));
});
