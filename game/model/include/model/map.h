// CMap: the world map, a 720 x 360 grid of 16-bit parcel cells (owning
// state in bits 8-13, ground kind in bits 3-6), a second one-byte layer,
// the atlas picture (loaded by the host) and the 218 underground deposits.
// The sea-level rise swaps in a second set of files.  Only the deposit
// table is saved (4,360 bytes).
#pragma once

#include <cstdint>
#include <vector>

#include <compat/bytes.h>
#include <compat/wintypes.h>

namespace model {
struct SDisposition;
}

constexpr int32_t MAP_LARGEUR = 720;
constexpr int32_t MAP_HAUTEUR = 360;
constexpr int32_t MAP_CELLULES = MAP_LARGEUR * MAP_HAUTEUR;
constexpr int NB_NAPPES = 218;
constexpr int TAILLE_NAPPE = 20;
constexpr double NAPPE_AUCUNE = 3567587327.0;
// Owner bits of a cell: 0-30 a state; anything above 30 (the sample map
// writes 0x3F, which parcels off the grid also give) means no state.
constexpr int ETAT_AUCUN = 0x3F;

// The map files on the data disc.
extern const char* const txtFichierMap[2];      // "Cmap.dat", "Cmap2.dat"
extern const char* const txtFichierCouche2[2];  // "Ccouche2.dat", "Ccouche2_2.dat"
extern const char* const txtFichierAtlas[2];    // "Catlasgui.tga", "Catlasgui2.tga"

struct SNappe {  // 20 bytes
  uint32_t Type = 0;
  uint32_t Premiere = 0;
  uint32_t Derniere = 0;
  double Quantite = 0;
  // The rectangle of rows and columns between the first and last parcels.
  bool Contient(int32_t parcelle) const;
};

inline int EtatCellule(uint16_t c) { return (c >> 8) & 0x3F; }
inline int SolCellule(uint16_t c) { return (c >> 3) & 0xF; }
inline bool EauCellule(uint16_t c) { return (c & 0x78) <= 23; }

// The middle of the cells of the states premier..dernier in a grid of
// MAP_CELLULES cells (the column as a mean round the world, so that land
// across the date line stays together); false when they hold no cell.
bool MilieuEtats(const uint16_t* grille, int premier, int dernier, int32_t* colonne, int32_t* ligne);
// Columns apart, the shorter way round the world.
inline int32_t EcartColonnes(int32_t a, int32_t b) {
  const int32_t d = a > b ? a - b : b - a;
  return d > MAP_LARGEUR / 2 ? MAP_LARGEUR - d : d;
}

class CMap {
 public:
  CMap(int largeur, int hauteur);
  ~CMap();
  CMap(const CMap&) = delete;
  CMap& operator=(const CMap&) = delete;

  // False when the grids could not be had or a file could not be read
  // (the last error text says why).
  bool IsValid() const { return Valide; }

  static const model::SDisposition kDisposition;  // the deposits, 218 x 20 bytes (map.cpp)
  void ApresLecture();  // a loaded map forgets its cached deposit

  // Sea level: swap in the flooded files (then every state drops its
  // drowned land) or the normal ones.  Both grids are read before either
  // is replaced: a failed read leaves the map and the states as they were.
  int MonteeDesEaux();
  int DescenteDesEaux();
  void ResetGeo();

  double GetNappe(int32_t parcelle, uint32_t type);
  uint32_t IsNappe(int32_t parcelle);
  void SetNappe(int32_t parcelle, uint32_t type, double quantite);

  // The cell of a parcel (0 off the grid) and its owning state (ETAT_AUCUN
  // off the grid); GetEtatParc leaves the cell in wGeoParcCour.
  uint16_t GetCellule(int32_t parcelle) const;
  int GetEtatParc(int32_t parcelle);
  int GetEtatXY(int x, int y);
  // 1 when a neighbour (row above and below on the grid, left and right
  // wrapping round the columns) is water.
  int IsCote(int32_t parcelle) const;
  // Parcel under a point of the map bitmap at the current zoom; -1 off the
  // grid's rows (columns wrap).  The conversion of BitmapToMap.
  int32_t GetAdrMapXY(int x, int y) const;
  // The name shown for a point of the map (a nearby city, else the state
  // or country by selection level); null for nothing.
  const char* GetStatus(int x, int y);
  // Wood of a state's land: over its parcels, the wood figure of each
  // parcel's ground kind (map_bois.cpp).  Not called by the game.
  double CompterBois(int etat) const;

  uint16_t* pGeo = nullptr;       // 259,200 cells
  uint8_t* pCouche2 = nullptr;    // 259,200 bytes
  SNappe tNappe[NB_NAPPES];
  int NiveauEaux = 0;             // 0 normal files, 1 flooded

  // --- view of the map window (map_vue.cpp; the shell draws it) ---
  // Zoom 1, 2 and 4 are flat (zoom 1: the whole world in the window; 2 and
  // 4: 2 and 4 pixels per parcel), zoom 8 the isometric detail.  Codes 10
  // and 11 step one level in and out; 0 when nothing changed.
  int InitZoom(int zoom, int largeur, int hauteur);
  // The scroll origin from the centre parcel (flat: cut to multiples of 4,
  // rows clamped, columns wrapped; isometric: then CorrectVirtXY).
  void ParcToVirt();
  // Isometric: the centre parcel back on the grid (row clamped to 0-359,
  // column wrapped by whole turns of the world), the origin following.
  void CorrectVirtXY();
  // Moves the origin by a delta (flat: a multiple of 4, rows clamped,
  // columns wrapped; isometric: twice the delta across); returns the delta
  // taken (flat) or the delta asked (isometric).
  int DeplacerVue(int delta, bool vertical);
  // Point of the map bitmap -> parcel (column, row); false off the rows.
  bool BitmapToMap(int x, int y, int32_t* colonne, int32_t* ligne) const;
  // Parcel -> its point in the map bitmap (flat: the parcel's top-left;
  // isometric: the top corner of its tile, on the turn of the world nearest
  // the view); 1 when the point lies in the view.
  int NumParcToScreen(int32_t parcelle, POINT* point) const;
  // Centres the view on a parcel (column, row), origin recomputed.
  void Centrer(int32_t colonne, int32_t ligne);

  int Largeur = 0, Hauteur = 0;          // window size given at construction
  int LargeurFen = 0, HauteurFen = 0;    // window size of the current zoom
  int LargeurVue = 0, HauteurVue = 0;    // view: the smaller of window and virtual map
  int LargeurVirt = 0, HauteurVirt = 0;  // virtual map at the current zoom (0: not set)
  int OrigineX = 0, OrigineY = 0;        // scroll origin, virtual pixels
  int CentreX = 0, CentreY = 0;          // view centre parcel (column, row)
  int Zoom = 1;
  int PasZoom = 4;
  int RayonRecherche = 0;
  int Mode = 0;                          // overlay ("check") mode
  // Isometric tile (from the bank) and its conversion copies: column =
  // (y + (x + 1) / 2) / TuileLargeur, row = (2y - x) / TuileHauteur.  For
  // a tile of L x H pixels (L = 2H) the copies are H and L.
  int SprParcL = 124, SprParcH = 62;
  int TuileLargeur = 64, TuileHauteur = 32;
  int32_t ParcelleSelect = -1;
  int32_t VilleSelect = -1;
  int32_t ParcelleXY = -1;  // parcel of the last GetEtatXY

 private:
  bool ChargerGrilles(int niveau);
  bool Valide = false;
  char txtStatus[32] = {};
  int NappeCache = -1;
  int32_t ParcelleCache = -1;
};

// The cells of the map file of a sea level (0 "Cmap.dat", 1 the flooded
// "Cmap2.dat"); false with the last error set when it cannot be read.
bool LireGrille(int niveau, std::vector<uint16_t>& cellules);

extern CMap* pMap;
extern uint16_t wGeoParcCour;
