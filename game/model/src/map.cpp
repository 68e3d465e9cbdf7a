// CMap: grids and files of the world map, deposits and parcel questions.
#include "model/map.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "fichier.h"
#include "model/champs.h"
#include "model/host.h"
#include "model/monde.h"
#include "model/terre.h"
#include "platform/files.h"

// Index 0 holds the normal world, and index 1 holds the world after the waters have risen;
// ChargerGrilles picks the index.
const char* const txtFichierMap[2] = {"Cmap.dat", "Cmap2.dat"};
const char* const txtFichierCouche2[2] = {"Ccouche2.dat", "Ccouche2_2.dat"};
const char* const txtFichierAtlas[2] = {"Catlasgui.tga", "Catlasgui2.tga"};

CMap* pMap = nullptr;
// The raw cell most recently read by GetEtatParc.
uint16_t wGeoParcCour = 0;

// Finds the centre of all the cells whose state lies between premier and dernier, inclusive. The
// column is a circular mean, because columns wrap: cells in column 0 and in the last column
// average to the seam, not to the middle. The row is a plain mean. With no matching cell, or no
// grid, it returns false and leaves the outputs untouched.
bool MilieuEtats(const uint16_t* grille, int premier, int dernier, int32_t* colonne, int32_t* ligne) {
  if (!grille) return false;
  double sx = 0, sy = 0, sl = 0;
  int64_t n = 0;
  for (int32_t p = 0; p < MAP_CELLULES; ++p) {
    const int e = EtatCellule(grille[p]);
    if (e < premier || e > dernier) continue;
    // Turns the column into an angle round the world, so that the sums of cosine and sine give the
    // mean direction.
    const double a = (p % MAP_LARGEUR) * 2 * M_PI / MAP_LARGEUR;
    sx += std::cos(a), sy += std::sin(a), sl += p / MAP_LARGEUR;
    ++n;
  }
  if (n == 0) return false;
  double a = std::atan2(sy, sx);
  // atan2 returns values from -pi to pi; this brings the angle into 0 to 2 pi, so that the column
  // comes out non-negative.
  if (a < 0) a += 2 * M_PI;
  *colonne = static_cast<int32_t>(a * MAP_LARGEUR / (2 * M_PI)) % MAP_LARGEUR;
  *ligne = static_cast<int32_t>(sl / static_cast<double>(n));
  return true;
}

static const char txtManqueMemoire[] = "Il n'y a pas assez de mémoire!";
static const char txtLecture[] = "%s a un problème de lecture!";

static bool SurGrille(int32_t p) { return p >= 0 && p < MAP_CELLULES; }

// A deposit is the rectangle whose top-left cell is Premiere and whose bottom-right cell is
// Derniere. A cell belongs to it when its index lies between the two and its column lies between
// their columns. For example, with width W, Premiere = W + 2 and Derniere = 3W + 5 contain 2W + 3,
// but not 2W + 7.
bool SNappe::Contient(int32_t p) const {
  if (p < 0) return false;
  const uint32_t u = static_cast<uint32_t>(p);
  return Premiere <= u && u <= Derniere && Premiere % MAP_LARGEUR <= u % MAP_LARGEUR &&
         u % MAP_LARGEUR <= Derniere % MAP_LARGEUR;
}

// A whole file of exactly the buffer's size; a shorter one is a read error.
static bool ChargerExact(const char* nom, void* buf, uint32_t taille) {
  uint32_t lu = 0;
  if (!LoadFile(nom, buf, taille, &lu)) return false;
  // On a short read, the file's name and the read message go into the shared error variables.
  if (lu != taille) {
    GetExtNameFile(nom);
    _pLastError = txtLecture;
    _pLastFile = _txtBufName;
    return false;
  }
  return true;
}

// The parcel grid file (little-endian cells) read straight into `geo`.
static bool ChargerGeo(const char* nom, uint16_t* geo) {
  if (!ChargerExact(nom, geo, MAP_CELLULES * 2)) return false;
  // The file is stored little-endian. On other hosts each cell is swapped in place, after the raw
  // read.
  if constexpr (std::endian::native != std::endian::little)
    for (int32_t i = 0; i < MAP_CELLULES; ++i) geo[i] = compat::load_le16(reinterpret_cast<const uint8_t*>(geo + i));
  return true;
}

// Valide is only set after the memory is allocated and all three loads succeed. On a failure the
// error variables say why, and whatever was allocated is still freed by the destructor.
CMap::CMap(int largeur, int hauteur) : Largeur(largeur), Hauteur(hauteur) {
  pGeo = static_cast<uint16_t*>(GetMemoire(MAP_CELLULES * 2));
  pCouche2 = static_cast<uint8_t*>(GetMemoire(MAP_CELLULES));
  if (!pGeo || !pCouche2) {
    _pLastError = txtManqueMemoire;
    _pLastFile = nullptr;
    return;
  }
  if (!ChargerGeo(txtFichierMap[0], pGeo)) return;
  if (!ModelHost().ChargerAtlas(txtFichierAtlas[0])) return;
  if (!ChargerExact(txtFichierCouche2[0], pCouche2, MAP_CELLULES)) return;
  Zoom = 1;
  CentreX = largeur / 2;
  CentreY = hauteur / 2;
  PasZoom = 4;
  Valide = true;
}

CMap::~CMap() {
  FreeMemoire(pGeo);
  FreeMemoire(pCouche2);
}

bool LireGrille(int niveau, std::vector<uint16_t>& cellules) {
  cellules.resize(MAP_CELLULES);
  // The vector is resized even for an invalid level; any level other than 0 or 1 returns false.
  return niveau >= 0 && niveau < 2 && ChargerGeo(txtFichierMap[niveau], cellules.data());
}

// Both files are read into temporary buffers and copied over the live grids only after both reads
// succeed, so a failed read leaves the current map as it was. The atlas result is not checked.
// NiveauEaux changes only on success.
bool CMap::ChargerGrilles(int niveau) {
  if (!pGeo || !pCouche2) return false;
  ModelHost().ChargerAtlas(txtFichierAtlas[niveau]);
  std::vector<uint16_t> cellules;
  std::vector<uint8_t> couche(MAP_CELLULES);
  if (!LireGrille(niveau, cellules)) return false;
  if (!ChargerExact(txtFichierCouche2[niveau], couche.data(), MAP_CELLULES)) return false;
  std::memcpy(pGeo, cellules.data(), MAP_CELLULES * 2);
  std::memcpy(pCouche2, couche.data(), MAP_CELLULES);
  NiveauEaux = niveau;
  return true;
}

int CMap::MonteeDesEaux() {
  if (!ChargerGrilles(1)) return 0;
  // Lets states 0 to 30 each respond to the new coastline.
  for (int s = 0; s < 31; ++s) ModelMonde().EtatMonteeDesEaux(s);
  return 1;
}

int CMap::DescenteDesEaux() { return ChargerGrilles(0) ? 1 : 0; }

void CMap::ResetGeo() {
  if (!pGeo) return;
  // Clears the top two bits of every cell and keeps the lower 14.
  for (int32_t i = 0; i < MAP_CELLULES; ++i) pGeo[i] &= 0x3FFF;
}

// --- deposits ---

namespace {
constexpr auto kChampsNappe = model::Champs({
    CHAMP(SNappe, Type),
    CHAMP(SNappe, Premiere),
    CHAMP(SNappe, Derniere),
    CHAMP(SNappe, Quantite),
});
// The save layout of one deposit: the four fields listed above, in a record of TAILLE_NAPPE bytes.
constexpr model::SDisposition kNappe = model::Disposition<kChampsNappe>("SNappe", TAILLE_NAPPE);
constexpr auto kChampsMap = model::Champs({CHAMP(CMap, tNappe, kNappe)});
}  // namespace

const model::SDisposition CMap::kDisposition = model::Disposition<kChampsMap>("CMap", NB_NAPPES * TAILLE_NAPPE);

void CMap::ApresLecture() {
  // The cached index and parcel refer into tNappe, which a load has just replaced.
  NappeCache = -1;
  ParcelleCache = -1;
}

// Returns the quantity of the first deposit of the given type that contains p. It remembers that
// deposit and parcel for IsNappe and SetNappe. With no match the cache is left as it was and
// NAPPE_AUCUNE is returned.
double CMap::GetNappe(int32_t p, uint32_t type) {
  for (int i = 0; i < NB_NAPPES; ++i)
    if (tNappe[i].Type == type && tNappe[i].Contient(p)) {
      NappeCache = i;
      ParcelleCache = p;
      return tNappe[i].Quantite;
    }
  return NAPPE_AUCUNE;
}

uint32_t CMap::IsNappe(int32_t p) {
  // A parcel just looked up by GetNappe answers from the cache without scanning.
  if (p == ParcelleCache && NappeCache >= 0) return tNappe[NappeCache].Type;
  for (const SNappe& n : tNappe)
    if (n.Contient(p)) return n.Type;
  return 0;
}

void CMap::SetNappe(int32_t p, uint32_t type, double quantite) {
  // When p is the parcel last found by GetNappe, the deposit found then is updated.
  if (p == ParcelleCache && NappeCache >= 0) {
    tNappe[NappeCache].Quantite = quantite;
    return;
  }
  for (SNappe& n : tNappe)
    if (n.Type == type && n.Contient(p)) {
      n.Quantite = quantite;
      return;
    }
}

// --- parcels ---

uint16_t CMap::GetCellule(int32_t p) const { return pGeo && SurGrille(p) ? pGeo[p] : 0; }

int CMap::GetEtatParc(int32_t p) {
  if (!pGeo || !SurGrille(p)) return ETAT_AUCUN;
  // This global is a side effect of the call. Off-grid parcels return ETAT_AUCUN and leave it
  // unchanged.
  wGeoParcCour = pGeo[p];
  return EtatCellule(wGeoParcCour);
}

int CMap::GetEtatXY(int x, int y) {
  // ParcelleXY becomes -1 when the point falls above or below the rows.
  ParcelleXY = GetAdrMapXY(x, y);
  return GetEtatParc(ParcelleXY);
}

// Returns 1 when any neighbour is water. The neighbours are the cells above and below (none past
// the first or last row) and left and right, wrapping round, so column 0's left neighbour is the
// last column of the same row.
int CMap::IsCote(int32_t p) const {
  if (!pGeo || !SurGrille(p)) return 0;
  const int32_t ligne = p / MAP_LARGEUR, col = p % MAP_LARGEUR;
  const int32_t voisins[4] = {
      ligne > 0 ? p - MAP_LARGEUR : -1,
      ligne < MAP_HAUTEUR - 1 ? p + MAP_LARGEUR : -1,
      ligne * MAP_LARGEUR + (col + MAP_LARGEUR - 1) % MAP_LARGEUR,
      ligne * MAP_LARGEUR + (col + 1) % MAP_LARGEUR,
  };
  for (int32_t v : voisins)
    if (v >= 0 && EauCellule(pGeo[v])) return 1;
  return 0;
}

int32_t CMap::GetAdrMapXY(int x, int y) const {
  int32_t col, ligne;
  if (!BitmapToMap(x, y, &col, &ligne)) return -1;
  return ligne * MAP_LARGEUR + col;
}

// --- status text ---

const char* CMap::GetStatus(int x, int y) {
  IModelHost& host = ModelHost();
  // There is no status text at zoom 8, or while the cursor is not the normal map cursor.
  if (Zoom == 8 || !host.CurseurCarteNormal()) return nullptr;
  const int32_t p = GetAdrMapXY(x, y);
  const int etat = GetEtatParc(p);
  if (p < 0 || etat > 30) return nullptr;
  IModelMonde& m = ModelMonde();
  const int pays = m.PaysDeEtat(etat);
  CVille v;
  bool ville = false;
  // The city tried depends on the zoom: the nearest city of the state at 4, the state's capital at
  // 2, the country's capital at 1.
  if (Zoom == 4) ville = m.VilleProche(etat, p, v);
  else if (Zoom == 2) ville = m.VilleCapitaleEtat(etat, v);
  else if (Zoom == 1) ville = pays >= 0 && m.CapitalePays(pays, v);
  if (ville) {
    const int32_t dl = p / MAP_LARGEUR - v.Parcelle / MAP_LARGEUR, dc = p % MAP_LARGEUR - v.Parcelle % MAP_LARGEUR;
    // The distance is in parcels, and columns do not wrap here. For example, 3 rows and 4 columns
    // away gives 5, which is within the radius of 6 that InitZoom sets for zoom 2.
    if (std::sqrt(static_cast<double>(dl) * dl + static_cast<double>(dc) * dc) <= RayonRecherche) {
      std::memcpy(txtStatus, v.Nom, CVille::TAILLE_NOM);
      // The terminator is forced in case the name fills the whole field.
      txtStatus[CVille::TAILLE_NOM - 1] = 0;
      return txtStatus;
    }
  }
  const int niveau = host.Niveau();
  // Level 0 shows only country names.
  if (niveau == 0) return m.NomPays(pays);
  // At levels other than 1, a state the host reports as selected shows no text.
  if (niveau != 1 && host.EtatSelectionne(etat)) return nullptr;
  // Inside the country selected in the election window, the state's name is shown; elsewhere the
  // country's name.
  return pays == host.FenetreElection().NumPaysSelect ? m.NomEtat(etat) : m.NomPays(pays);
}
