// The panel control CHyperControl and its layout files.
//
// Every panel of the game (information, theme, zoom, gauges, statistics,
// vision, dialogue overlay, large works, elections) is drawn and driven by a
// CHyperControl over a layout file (".bin") of pages; a page is a list of
// zone records HCONTROL.  The control places the zones of the current page,
// draws them into the panel's CBitmap, finds the zone under the mouse, runs
// check, radio, push-button and slider behaviour, and turns a click into an
// action word run through `Exec` (shell/actions.h).  Everything it shows
// comes from the binding callbacks (shell/liaison.h).
//
// Layout file, little-endian: a table of u32 page offsets (the page count is
// the first offset / 4), then at each offset the page's 34-byte records, the
// last one with Flags bit 0 set.
//
// Decisions kept here:
// - A layout is checked whole when it is read: every page offset and every
//   record up to the page's last lies inside the file, with at most
//   kMaxZonesPage records a page; a broken file is refused with "%s a un
//   problème de lecture!".  Each page gets its own copy of its records, so
//   pages that share records in the file do not share state.
// - State bits (pressed, arrows, drag, mouse-over) are cleared when a page is
//   placed; selected and checked bits are kept when the same page is shown
//   again, and return to the file's when another page is shown (pages that
//   want a clean state still call DeselectAll or Select).
// - The scale factors are surface / design size computed in float.
// - Action words whose entry is 48 or more do nothing; font indices outside
//   hFont are drawn with font 0.
// - A slider whose span or track is empty does not move.
// - A list head or cell placed with no item left gets an empty rectangle.
// - The k-th series text button only moves placed zone k when it exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <compat/win32.h>

#include "shell/globals.h"   // pbmIso, pbmMap, OffsetTrans
#include "shell/kvapp.h"     // hFont
#include "shell/mainloop.h"  // ClicEnCours, ClicFirst

class CBitmap;

// ---- zone records -------------------------------------------------------------------

// Zone types.
enum TypeZone : uint16_t {
  HT_RIEN = 0,            // never placed
  HT_SPRITE = 1,          // sprite Getspr(Item2), scale Item3, mode Item4
  HT_FOND = 2,            // the whole panel in colour Item2
  HT_BOITE = 3,           // row box in colour Item2 (0: shaded)
  HT_CADRE = 4,           // frame in colour Item2
  HT_CARTE = 5,           // the map through sprite Item2
  HT_LISTE = 6,           // list head: GetNbItem(Item) cells of sprite Item2
  HT_CELLULE = 7,         // next list cell
  HT_CURSEUR = 8,         // horizontal slider 0..GetRange(Item3), value Item4, colour Item2
  HT_TEXTE = 9,           // text GetTexte(Item2), font Item3, colour Item4, left
  HT_TEXTE_DROITE = 10,   // the same, right-aligned to X2
  HT_TEXTE_CENTRE = 11,   // the same, centred
  HT_JAUGE = 12,          // gauge: value Item4 of range Item3, colour Item2
  HT_SERIE = 13,          // starts a vertical series of GetNbItem(Item) rows
  HT_BOUTON_SPRITE = 14,  // sprite push button, sprite GetValeur(Item2) (+1 pressed)
  HT_BOUTON_TEXTE = 15,   // text push button, text Item2, font Item3
  HT_PARAGRAPHE = 16,     // word-wrapped text Item2, font Item3, colour Item4
  HT_LIGNE = 17,          // line in colour Item2, width Item3, raster operation Item4
  HT_FOND_SPRITE = 18,    // sprite Item2 as a transparent background
  HT_CURSEUR2 = 19,       // slider Item4..Item5, value Item6, reference Item7
  HT_BARRE = 20,          // the bar of type 19 alone
  HT_REMPLI = 21,         // sprite drawn below Y2 - GetValeur(Item5) (filling)
  NB_TYPES_ZONE = 22,
};

// Flags.
constexpr uint8_t HC_DERNIER = 0x01;  // last record of the page
constexpr uint8_t HC_SELECT = 0x02;   // selected (state)
constexpr uint8_t HC_ACTIF = 0x04;    // placed: answers the mouse
constexpr uint8_t HC_ENFONCE = 0x08;  // pressed, or minus arrow held (state)
constexpr uint8_t HC_PLUS = 0x10;     // plus arrow held (state)
constexpr uint8_t HC_DRAG = 0x20;     // slider thumb dragged (state)
constexpr uint8_t HC_SERIE = 0x40;    // row from the current vertical series
constexpr uint8_t HC_ALLUME = 0x80;   // lights up under the mouse
// Flags2.
constexpr uint8_t HC2_CHECK = 0x01;    // check zone (toggle)
constexpr uint8_t HC2_COCHE = 0x02;    // checked (state)
constexpr uint8_t HC2_SURVOL = 0x04;   // mouse over a light-up zone (state)
constexpr uint8_t HC2_DROITE = 0x08;   // button text right-aligned
constexpr uint8_t HC2_CENTRE = 0x10;   // button text centred
constexpr uint8_t HC2_COND = 0x20;     // exists only while GetOnOff(Item)
constexpr uint8_t HC2_RADIO = 0x40;    // radio zone
constexpr uint8_t HC2_COMPACT = 0x80;  // compact slider (type 19)
// Border.
constexpr uint8_t HCB_BOSSE = 0x01;  // raised bevel
constexpr uint8_t HCB_CREUX = 0x02;  // sunken bevel

struct HCONTROL {
  uint16_t Type = 0;    // 0
  uint8_t Flags = 0;    // 2
  uint8_t Flags2 = 0;   // 3
  uint8_t Border = 0;   // 4
  uint8_t Libre5 = 0;   // 5, not used by the control
  uint16_t X1 = 0;      // 6
  uint16_t Y1 = 0;      // 8
  uint16_t X2 = 0;      // 10
  uint16_t Y2 = 0;      // 12
  uint16_t Action = 0;  // 14: entry << 8 | argument; bit 15 inert
  uint16_t Libre16 = 0; // 16, not used by the control
  uint16_t Cursor = 0;  // 18
  uint16_t Item = 0;    // 20
  uint16_t Item2 = 0;   // 22
  uint16_t Item3 = 0;   // 24
  uint16_t Item4 = 0;   // 26
  uint16_t Item5 = 0;   // 28
  uint16_t Item6 = 0;   // 30
  uint16_t Item7 = 0;   // 32
  bool operator==(const HCONTROL&) const = default;
};
constexpr size_t kTailleHControl = 34;
constexpr size_t kMaxZonesPage = 4096;  // records a page may hold in a file

void LireHControl(const uint8_t* p, HCONTROL* r);
void EcrireHControl(const HCONTROL& r, uint8_t* p);

// ---- layout files -------------------------------------------------------------------

// A loaded layout file: each page's records, kept for the whole run.
class HWIN {
 public:
  // Reads a layout image; false (and `out` left empty) when it is broken.
  static bool Lire(const uint8_t* data, size_t size, HWIN* out);
  // Loads a coded name ("Czoom2.bin"); null with
  // `_pLastError` set ("%s est introuvable!", "%s a un problème de lecture!").
  static std::unique_ptr<HWIN> Charger(const char* nom);
  // The file image of pages (each page's last record gets Flags bit 0).
  static std::vector<uint8_t> Ecrire(const std::vector<std::vector<HCONTROL>>& pages);

  int32_t NbPages() const { return static_cast<int32_t>(pages_.size()); }
  int32_t NbZones(int32_t page) const;
  HCONTROL* Page(int32_t page);  // null outside 0..NbPages()-1

 private:
  std::vector<std::vector<HCONTROL>> pages_;
};

// ---- text blocks ----------------------------------------------------------------------

// A line of a text block (type 16): its characters, its width and its
// height (at least 1) in the font it was measured with.
struct LigneBloc {
  const char* debut;
  int n;
  int32_t largeur, hauteur;
};
// The lines of a text block in the font selected in `dc`: words separated
// by blanks laid into lines no wider than `largeur` (a word wider than
// that stands alone), each line's leading blanks skipped.  The lines point
// into `texte`.
std::vector<LigneBloc> LignesBloc(HDC dc, const char* texte, int32_t largeur);

// ---- the control ----------------------------------------------------------------------

constexpr int32_t kMaxZones = 200;

// A placed zone: its rectangle (right and bottom exclusive) and its record.
struct ZONE {
  RECT rc{0, 0, 0, 0};
  HCONTROL* hc = nullptr;
};

struct TAILLESPR {
  int32_t x, y, w, h;
};

class CHyperControl {
 public:
  // Scales every page once by surface / design size.  Layout and surface
  // belong to the caller and must outlive the control.
  CHyperControl(HWIN* layout, CBitmap* surface, int32_t pageCount, int32_t designWidth,
                int32_t designHeight);
  CHyperControl(const CHyperControl&) = delete;
  CHyperControl& operator=(const CHyperControl&) = delete;

  void InitHWin(int32_t page, float sx, float sy);
  // Shows a page: places its zones and redraws the whole panel.
  void NewHWin(int32_t page);
  // Redraws the current page, clipped to clip (null: the whole panel).
  void Update(RECT* clip);
  ZONE* GetZoneXY(int32_t x, int32_t y);
  // Every record of the current page that a redraw shows, where it puts it
  // (series rows and list cells walked as drawing walks them), placed or not.
  std::vector<ZONE> Emplacements();

  // Mouse; each returns the rectangle to invalidate, null when nothing changed.
  RECT* LeftButtonDown(int32_t x, int32_t y);
  RECT* LeftButtonUp();
  // A press whose release went to another window (the mouse is seen moving
  // with its button up): the zone lets go of it without acting.  Mend: the
  // plain control keeps the press, so a slider followed a mouse whose
  // button was up, and a button stayed pressed.
  RECT* AnnulerGeste();
  RECT* MouseMove(int32_t x, int32_t y);
  RECT* HighLight(int32_t x, int32_t y);  // the statistics panel's hover
  RECT* Time();                           // auto-repeat of a held arrow

  int32_t GetCursor();
  int32_t GetCheck();   // argument of the first checked zone, 255 when none
  int32_t GetSelect();  // argument of the first selected zone, 255 when none
  // Not called by the game (a click selects through the zones' own
  // handling): for a page that would set its selection by program.
  int32_t Select();     // selects the first radio zone; 0 when none
  int32_t Select(int32_t x, int32_t y);
  int32_t DeselectAll();
  // Not called by the game: for a page that would show its selection apart.
  void Deselect();
  int32_t IsSelect();
  void AffSelect(int32_t colour);
  RECT* GetRectSelect();
  void SetSerieY(HCONTROL* hc);
  int32_t GetY(HCONTROL* hc);
  void ReCalculePlacementCadre(HCONTROL* hc, RECT& rc);

  int32_t PageCourante() const { return Page; }
  int32_t NbPages() const { return PageCount; }

  // In the declaration order of the design.
  HWIN* Layout = nullptr;
  RECT FullRect{0, 0, 0, 0};
  ZONE Zones[kMaxZones];
  ZONE* Hover = nullptr;
  int32_t ZoneCount = 0;
  int32_t Page = 0;
  HCONTROL* FirstRecord = nullptr;
  HCONTROL* Walk = nullptr;
  CBitmap* Surface = nullptr;
  int32_t ItemsLeft = 0;
  int32_t CellPitch = 0;
  int32_t CellX = 0;
  int32_t RowsLeft = 0;
  float RowPitch = 0;
  float RowY = 0;
  int32_t PageCount = 0;
  TAILLESPR SizeArrow{0, 0, 16, 16};
  TAILLESPR SizeThumb{0, 0, 6, 16};
  TAILLESPR SizeThird{0, 0, 16, 16};
  TAILLESPR SizeArrowCompact{0, 0, 16, 8};
  TAILLESPR SizeThumbCompact{0, 0, 6, 8};
  int32_t Countdown = 0;
  float DragSpan = 0;
  int32_t DragTrack = 0;
  float DragPos = 0;
  int32_t DragLastX = 0;
  float PageStep = 0;

 private:
  struct Dessin;
  void Placer();
  // The rectangle of a record at this point of a walk; moves the walk's
  // series row or list cell on.  False when a row or cell has none left.
  bool Placement(HCONTROL* hc, RECT* rc);
  // Moves a walk's list on to the next cell (CellX); false when none is left.
  bool Cellule(HCONTROL* hc);
  // Where a redraw puts a record: its top (its series row for the types
  // that take one), its list cell, whether it has a place, and whether a
  // later record draws its bevel again.
  struct Rang {
    int32_t top = 0;
    int32_t cell_x = 0;
    bool a_place = false;
    bool sans_rang = false;  // a row record with no row left: drawn nowhere
    bool visible = false;    // the zone and its bevel have a pixel in the clip
    bool dessine = false;    // present, and draws something in the clip
    bool biseau_cache = false;
  };
  // The top of a record at this point of a walk and whether it has a place;
  // moves the walk on.  Asks the model no more than the walk needs.
  inline void Haut(HCONTROL* hc, Rang* r);
  // One walk of the page's records for a redraw, into rangs_.
  void Parcourir(const RECT& clip);
  struct Trace;
  void DessinerZone(Dessin& d, HCONTROL* hc, const Rang& rang);
  // Kept from one redraw to the next: a redraw allocates nothing.
  std::vector<Rang> rangs_;
  struct Biseau {
    uint64_t cle1, cle2;  // place and kind
    int32_t i;
  };
  std::vector<Biseau> biseaux_;
  RECT* RedessinerZone(ZONE* z);
  RECT* ToutRedessiner();
  RECT* EcrireCurseur(ZONE* z, int32_t id, float valeur);
  RECT* PasFleche(ZONE* z);
  inline bool Present(const HCONTROL* hc);
  int32_t NbRecords() const;
};

// ---- globals of the control ---------------------------------------------------------------

// Binary raster operations of type 17 lines, by Item4.
extern const int32_t tPenRop[16];
// Rectangles published by placement: information buttons (action words
// 0x1700-0x1709), zoom buttons (0x1401-0x1404) and theme buttons
// (0x1501-0x1504).
extern RECT btI[10];
extern RECT btZ[4];
extern RECT btT[4];

// What type 5 zones show: the isometric map's surface pbmIso at the region
// level (Niveau 3), else the world map's pbmMap, from OffsetTrans pixels on
// (the offset of the modal window being served): shell/globals.h's.

// The union of two rectangles, in one static rectangle (a null one is
// ignored; both null: null).
RECT* MergeRect(RECT* a, RECT* b);
