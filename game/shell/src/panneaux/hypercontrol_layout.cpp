// Layout files: reading, checking and writing the pages of zone records.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include <compat/bytes.h>

#include "platform/files.h"
#include "shell/hypercontrol.h"

// Decodes one zone record from bytes 0 to 33 of p: 16-bit fields are little-endian and single
// bytes are copied as they are. The caller must make sure that many bytes can be read.
void LireHControl(const uint8_t* p, HCONTROL* r) {
  using compat::load_le16;
  r->Type = load_le16(p + 0);
  r->Flags = p[2];
  r->Flags2 = p[3];
  r->Border = p[4];
  r->Libre5 = p[5];
  r->X1 = load_le16(p + 6);
  r->Y1 = load_le16(p + 8);
  r->X2 = load_le16(p + 10);
  r->Y2 = load_le16(p + 12);
  r->Action = load_le16(p + 14);
  r->Libre16 = load_le16(p + 16);
  r->Cursor = load_le16(p + 18);
  r->Item = load_le16(p + 20);
  r->Item2 = load_le16(p + 22);
  r->Item3 = load_le16(p + 24);
  r->Item4 = load_le16(p + 26);
  r->Item5 = load_le16(p + 28);
  r->Item6 = load_le16(p + 30);
  r->Item7 = load_le16(p + 32);
}

// Writes the exact inverse of LireHControl into bytes 0 to 33 of p, so a record that is read and
// then written keeps every byte, the Libre fields included.
void EcrireHControl(const HCONTROL& r, uint8_t* p) {
  using compat::store_le16;
  store_le16(p + 0, r.Type);
  p[2] = r.Flags;
  p[3] = r.Flags2;
  p[4] = r.Border;
  p[5] = r.Libre5;
  store_le16(p + 6, r.X1);
  store_le16(p + 8, r.Y1);
  store_le16(p + 10, r.X2);
  store_le16(p + 12, r.Y2);
  store_le16(p + 14, r.Action);
  store_le16(p + 16, r.Libre16);
  store_le16(p + 18, r.Cursor);
  store_le16(p + 20, r.Item);
  store_le16(p + 22, r.Item2);
  store_le16(p + 24, r.Item3);
  store_le16(p + 26, r.Item4);
  store_le16(p + 28, r.Item5);
  store_le16(p + 30, r.Item6);
  store_le16(p + 32, r.Item7);
}

// The data starts with a table of 32-bit little-endian offsets, one per page. Each page is a run
// of records that ends at the first one carrying HC_DERNIER. out is cleared first and only gets
// the pages on success, so any failure leaves it empty.
bool HWIN::Lire(const uint8_t* data, size_t size, HWIN* out) {
  out->pages_.clear();
  if (!data || size < 4) return false;
  const uint32_t premier = compat::load_le32(data);
  // The page table ends where the first page begins.
  if (premier < 4 || premier % 4 != 0 || premier > size) return false;
  // For example, premier = 12 means a table of 3 offsets, so 3 pages.
  const size_t nb = premier / 4;
  std::vector<std::vector<HCONTROL>> pages(nb);
  for (size_t i = 0; i < nb; ++i) {
    const uint32_t debut = compat::load_le32(data + 4 * i);
    // An offset equal to size passes this test, but the record check below then rejects it.
    if (debut < premier || debut > size) return false;
    for (size_t o = debut;; o += kTailleHControl) {
      // This rejects a record cut off by the end of the data, and a page that runs past
      // kMaxZonesPage without an end flag.
      if (o + kTailleHControl > size || pages[i].size() >= kMaxZonesPage) return false;
      HCONTROL r;
      LireHControl(data + o, &r);
      pages[i].push_back(r);
      if (r.Flags & HC_DERNIER) break;
    }
  }
  out->pages_ = std::move(pages);
  return true;
}

std::unique_ptr<HWIN> HWIN::Charger(const char* nom) {
  // Pages of zones: far less than this.
  constexpr uint32_t kTailleLayoutMax = 16 << 20;
  uint32_t taille = 0;
  // The block is freed just after parsing, whatever the result, so only h keeps the zones.
  void* bloc = LoadFileMem(nom, &taille, kTailleLayoutMax);
  if (!bloc) return nullptr;
  auto h = std::make_unique<HWIN>();
  const bool ok = Lire(static_cast<const uint8_t*>(bloc), taille, h.get());
  FreeMemoire(bloc);
  if (!ok) {
    // A copy of the full name: the next GetExtNameFile rewrites its buffer.
    static char nom_erreur[1024];
    std::snprintf(nom_erreur, sizeof nom_erreur, "%s", GetExtNameFile(nom));
    _pLastError = "%s a un problème de lecture!";
    _pLastFile = nom_erreur;
    return nullptr;
  }
  return h;
}

// Lays out the same format Lire reads: the offset table, then each page's records. For example,
// pages of 2 and 0 zones give offsets 8 and 8 + 2·kTailleHControl and a total of 8 +
// 3·kTailleHControl, because an empty page is written as one zeroed record.
std::vector<uint8_t> HWIN::Ecrire(const std::vector<std::vector<HCONTROL>>& pages) {
  size_t total = 4 * pages.size();
  for (const auto& p : pages) total += kTailleHControl * std::max<size_t>(p.size(), 1);
  std::vector<uint8_t> out(total, 0);
  size_t o = 4 * pages.size();
  for (size_t i = 0; i < pages.size(); ++i) {
    compat::store_le32(out.data() + 4 * i, static_cast<uint32_t>(o));
    // The page is copied because its flags are rewritten below.
    std::vector<HCONTROL> page = pages[i];
    if (page.empty()) page.push_back(HCONTROL{});
    // Only the last record may carry HC_DERNIER. A stray flag earlier on would make Lire end the
    // page there.
    for (HCONTROL& r : page) r.Flags &= static_cast<uint8_t>(~HC_DERNIER);
    page.back().Flags |= HC_DERNIER;
    for (const HCONTROL& r : page) {
      EcrireHControl(r, out.data() + o);
      o += kTailleHControl;
    }
  }
  return out;
}

// An out-of-range page has 0 zones, and Page gives nullptr for it.
int32_t HWIN::NbZones(int32_t page) const {
  return page >= 0 && page < NbPages() ? static_cast<int32_t>(pages_[page].size()) : 0;
}

HCONTROL* HWIN::Page(int32_t page) {
  return page >= 0 && page < NbPages() ? pages_[page].data() : nullptr;
}
