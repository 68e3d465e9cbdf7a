// Fonts: logical fonts (CreateFontA, CreateFontIndirectA), private font
// files (AddFontResourceA, RemoveFontResourceA) and their rendering with
// FreeType.
//
// A face name is looked up among the private font files first (by family
// name, "family style" or full name, without regard to case), then among
// the free fonts of the system: "Arial", "Helvetica", "MS Sans Serif" and
// unknown faces use Liberation Sans, "Times New Roman" Liberation Serif,
// "Courier New" Liberation Mono; these are metric-compatible with the
// originals.  COMPAT_FONT_DIR names another folder for the free fonts
// (in place of the package's).  With no free font at all, the private
// fonts stand in, and a line says which package to install.
//
// Sizes follow GDI: a positive height is the cell height (the font's
// Windows ascent + descent), a negative one the em height, 0 a 16-pixel
// cell.  Glyphs are rendered hinted and without anti-aliasing, as on the
// original 8-bit displays; advances are whole pixels.  A weight of 600 or
// more picks the bold face (or emboldens the glyphs), italic likewise.
// The game's private face "Arial Alternative Regular" has the currency sign
// at '#'; when another face stands in for it, '#' is drawn as U+00A4.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <dirent.h>
#include <map>

#include "compat/cp1252.h"
#include "compat/host_files.h"
#include "compat/paths.h"
#include "gdi/gdi.h"
#include "gdi/trap.h"

namespace compat::gdi {

namespace {

struct FaceFile {
  std::string path;
  long index = 0;
  std::string family;
  std::string style;
  std::string full;
  bool bold = false;
  bool italic = false;
  std::string added_as;  // private: the program's file name; empty for system fonts
};

FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) return static_cast<FT_Library>(nullptr);
    return l;
  }();
  return lib;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(compat::cp1252_fold(static_cast<unsigned char>(c)));
  return s;
}

// Reads the faces of a font file (a FIFO would keep FreeType waiting, a
// device reading).
std::vector<FaceFile> read_faces(const std::string& path) {
  std::vector<FaceFile> out;
  if (!library() || compat::host_file_error(path, compat::kLargestFile)) return out;
  long count = 1;
  for (long i = 0; i < count; ++i) {
    FT_Face face = nullptr;
    if (FT_New_Face(library(), path.c_str(), i, &face) != 0) break;
    count = face->num_faces;
    FaceFile f;
    f.path = path;
    f.index = i;
    f.family = face->family_name ? face->family_name : "";
    f.style = face->style_name ? face->style_name : "";
    f.full = f.family + (f.style.empty() ? "" : " " + f.style);
    f.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    f.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    FT_Done_Face(face);
    out.push_back(f);
  }
  return out;
}

struct Registry {
  std::vector<FaceFile> privates;
  std::vector<FaceFile> system;
  bool scanned = false;
  std::map<std::string, std::shared_ptr<RealFont>> cache;  // realised fonts, kept
};

Registry& registry() {
  static Registry r;
  return r;
}

void scan_system_fonts() {
  Registry& r = registry();
  if (r.scanned) return;
  r.scanned = true;
  std::vector<std::string> dirs;
  if (const char* env = std::getenv("COMPAT_FONT_DIR"); env && *env) {
    dirs.push_back(env);
  } else {
    dirs.push_back("/usr/share/fonts/truetype/liberation");
    dirs.push_back("/usr/share/fonts/truetype/liberation2");
  }
  for (const std::string& dir : dirs) {
    DIR* d = opendir(dir.c_str());
    if (!d) continue;
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 4 && lower(n.substr(n.size() - 4)) == ".ttf") names.push_back(n);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    for (const std::string& n : names)
      for (FaceFile& f : read_faces(dir + "/" + n)) r.system.push_back(std::move(f));
  }
}

// Best face of a family for a weight and slant.
const FaceFile* pick(const std::vector<const FaceFile*>& faces, bool bold, bool italic) {
  const FaceFile* best = nullptr;
  int best_score = -1;
  for (const FaceFile* f : faces) {
    const int score = (f->bold == bold ? 2 : 0) + (f->italic == italic ? 1 : 0);
    if (score > best_score) {
      best_score = score;
      best = f;
    }
  }
  return best;
}

const FaceFile* find_face(const std::string& name, bool bold, bool italic) {
  Registry& r = registry();
  const std::string want = lower(name);
  // Private fonts: a full or "family style" name picks that face; a family
  // name picks the best style of the family.
  for (const FaceFile& f : r.privates)
    if (!want.empty() && lower(f.full) == want) return &f;
  std::vector<const FaceFile*> family;
  for (const FaceFile& f : r.privates)
    if (!want.empty() && lower(f.family) == want) family.push_back(&f);
  if (!family.empty()) return pick(family, bold, italic);

  scan_system_fonts();
  static const std::pair<const char*, const char*> kAliases[] = {
      {"times new roman", "Liberation Serif"}, {"times", "Liberation Serif"},
      {"courier new", "Liberation Mono"},      {"courier", "Liberation Mono"},
  };
  std::string target = "Liberation Sans";
  for (const auto& [alias, free_family] : kAliases)
    if (want == alias) target = free_family;
  for (const FaceFile& f : r.system)
    if (lower(f.family) == want) target = f.family;
  for (const FaceFile& f : r.system)
    if (lower(f.family) == lower(target)) family.push_back(&f);
  if (family.empty())
    for (const FaceFile& f : r.system) family.push_back(&f);
  if (family.empty()) {
    // No free font on the system: say which package brings them, and let
    // a private font draw the text meanwhile.
    static bool said = false;
    if (!said)
      std::fprintf(stderr,
                   "compat: no font for \"%s\" on this system: install the package "
                   "fonts-liberation (sudo apt-get install fonts-liberation), or name a folder of .ttf fonts in "
                   "COMPAT_FONT_DIR; %s\n",
                   name.c_str(), r.privates.empty() ? "text is not drawn" : "the program's own font stands in");
    said = true;
    for (const FaceFile& f : r.privates) family.push_back(&f);
  }
  return pick(family, bold, italic);
}

// CP1252 byte -> Unicode code point.
uint32_t unicode_of(unsigned char c) {
  static constexpr uint16_t k80[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                       0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  return c >= 0x80 && c < 0xA0 ? k80[c - 0x80] : c;
}

int round_to_int(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

class RealFont {
 public:
  RealFont(const FaceFile& file, const LOGFONTA& log, bool currency_hash) : currency_hash_(currency_hash) {
    bold_ = log.lfWeight >= 600;
    italic_ = log.lfItalic != 0;
    embolden_ = bold_ && !file.bold;
    oblique_ = italic_ && !file.italic;
    if (FT_New_Face(library(), file.path.c_str(), file.index, &face_) != 0) {
      face_ = nullptr;
      return;
    }
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    const double upem = face_->units_per_EM ? face_->units_per_EM : 2048;
    double asc = face_->ascender, desc = -face_->descender;
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
      asc = os2->usWinAscent;
      desc = os2->usWinDescent;
    }
    const int height = log.lfHeight == 0 ? 16 : log.lfHeight;
    const double ppem = height > 0 ? height * upem / (asc + desc) : -height;
    FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(std::lround(ppem * 64)), 72, 72);
    const double scale = ppem / upem;
    m_.ascent = round_to_int(asc * scale);
    m_.descent = round_to_int(desc * scale);
    if (height > 0 && m_.ascent + m_.descent != height) m_.descent = height - m_.ascent;
    m_.internal_leading = std::max(0, m_.ascent + m_.descent - round_to_int(ppem));
    const double line = face_->height;  // hhea ascender - descender + line gap
    m_.external_leading = std::max(0, round_to_int((line - (asc + desc)) * scale));
    m_.ave_width = os2 && os2->version != 0xFFFF ? round_to_int(os2->xAvgCharWidth * scale) : round_to_int(ppem / 2);
    m_.max_width = round_to_int(face_->max_advance_width * scale);
    m_.weight = log.lfWeight == 0 ? FW_NORMAL : log.lfWeight;
    m_.italic = italic_;
  }
  ~RealFont() {
    if (face_) FT_Done_Face(face_);
  }
  RealFont(const RealFont&) = delete;
  RealFont& operator=(const RealFont&) = delete;

  const FontMetrics& metrics() const { return m_; }

  const Glyph& glyph(unsigned char c) {
    if (loaded_[c]) return glyphs_[c];
    loaded_[c] = true;
    Glyph& g = glyphs_[c];
    if (!face_) return g;
    const uint32_t code = c == '#' && currency_hash_ ? 0xA4 : unicode_of(c);
    FT_UInt index = FT_Get_Char_Index(face_, code);
    if (index == 0 && c >= 0x20) index = FT_Get_Char_Index(face_, '?');
    if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) return g;
    if (oblique_) FT_GlyphSlot_Oblique(face_->glyph);
    if (embolden_) FT_GlyphSlot_Embolden(face_->glyph);
    if (FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_MONO) != 0) return g;
    const FT_GlyphSlot slot = face_->glyph;
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(slot->bitmap.width);
    g.rows = static_cast<int>(slot->bitmap.rows);
    g.pitch = (g.width + 7) / 8;
    g.bits.assign(static_cast<size_t>(g.pitch * g.rows), 0);
    if (slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
      for (int y = 0; y < g.rows; ++y)
        std::memcpy(&g.bits[static_cast<size_t>(y * g.pitch)], slot->bitmap.buffer + y * slot->bitmap.pitch,
                    static_cast<size_t>(g.pitch));
    }
    return g;
  }

 private:
  FT_Face face_ = nullptr;
  FontMetrics m_;
  bool bold_ = false, italic_ = false, embolden_ = false, oblique_ = false;
  bool currency_hash_ = false;
  bool loaded_[256] = {};
  Glyph glyphs_[256];
};

std::shared_ptr<RealFont> realize(const LOGFONTA& log) {
  std::lock_guard lock(mutex());
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, log.lfFaceName, LF_FACESIZE);
  const bool bold = log.lfWeight >= 600, italic = log.lfItalic != 0;
  const std::string key = lower(face) + "|" + std::to_string(log.lfHeight) + "|" + (bold ? "b" : "") +
                          (italic ? "i" : "") + "|" + std::to_string(log.lfWeight);
  Registry& r = registry();
  if (auto it = r.cache.find(key); it != r.cache.end()) return it->second;
  const FaceFile* file = find_face(face, bold, italic);
  if (!file) return nullptr;  // find_face said so
  // The game's private face draws the currency sign at '#' ("M#" for
  // millions); another face put in its place draws the generic currency
  // sign there.
  const bool currency_hash =
      lower(face).rfind("arial alternative", 0) == 0 && lower(file->family).rfind("arial alternative", 0) != 0;
  auto f = std::make_shared<RealFont>(*file, log, currency_hash);
  r.cache[key] = f;
  return f;
}

const FontMetrics& metrics(RealFont& font) { return font.metrics(); }
const Glyph& glyph(RealFont& font, unsigned char c) { return font.glyph(c); }

}  // namespace compat::gdi

using namespace compat::gdi;

HFONT CreateFontIndirectA(const LOGFONTA* log) {
  if (!log) return nullptr;
  if (log->lfEscapement != 0 || log->lfOrientation != 0) unsupported("CreateFontA", "rotated text");
  auto f = std::make_unique<Font>();
  f->log = *log;
  f->log.lfFaceName[LF_FACESIZE - 1] = 0;
  HFONT h = add_object(std::move(f));
  return h;
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision,
                  DWORD quality, DWORD pitch_and_family, LPCSTR face) {
  LOGFONTA log{};
  log.lfHeight = height;
  log.lfWidth = width;
  log.lfEscapement = escapement;
  log.lfOrientation = orientation;
  log.lfWeight = weight;
  log.lfItalic = static_cast<BYTE>(italic != 0);
  log.lfUnderline = static_cast<BYTE>(underline != 0);
  log.lfStrikeOut = static_cast<BYTE>(strike_out != 0);
  log.lfCharSet = static_cast<BYTE>(charset);
  log.lfOutPrecision = static_cast<BYTE>(out_precision);
  log.lfClipPrecision = static_cast<BYTE>(clip_precision);
  log.lfQuality = static_cast<BYTE>(quality);
  log.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
  if (face) std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&log);
}

int AddFontResourceA(LPCSTR file) {
  if (!file || !*file) return 0;
  std::lock_guard lock(mutex());
  const auto host = compat::resolve_path(file);
  if (!host || !host->exists) return 0;
  std::vector<FaceFile> faces = read_faces(host->path);
  for (FaceFile& f : faces) {
    f.added_as = lower(file);
    registry().privates.push_back(std::move(f));
  }
  registry().cache.clear();
  return static_cast<int>(faces.size());
}

BOOL RemoveFontResourceA(LPCSTR file) {
  if (!file) return FALSE;
  std::lock_guard lock(mutex());
  auto& privates = registry().privates;
  const std::string key = lower(file);
  // One AddFontResourceA is undone per call, as the original counts them.
  const auto first = std::find_if(privates.begin(), privates.end(), [&](const FaceFile& f) { return f.added_as == key; });
  if (first == privates.end()) return FALSE;
  const std::string path = first->path;
  std::vector<long> indices;
  for (const FaceFile& f : privates)
    if (f.added_as == key && f.path == path && std::find(indices.begin(), indices.end(), f.index) == indices.end())
      indices.push_back(f.index);
  for (long index : indices) {
    auto it = std::find_if(privates.begin(), privates.end(),
                           [&](const FaceFile& f) { return f.added_as == key && f.path == path && f.index == index; });
    if (it != privates.end()) privates.erase(it);
  }
  registry().cache.clear();
  return TRUE;
}
