// The land records of a state, kept in CTableLong tables keyed by parcel
// number: parcels worked on (CParcel), exploitations and buildings
// (CConst), cities (CVille) and building sites (CChantier).
//
// A table stores records as longs; each record type converts from and to
// its longs with FromLongs/ToLongs (the same bytes as the saved record).
// Pointers into a table die at the next insert or delete: code keeps the
// parcel number and looks the record up again (Lire*/Ecrire* below).
#pragma once

#include <cstdint>
#include <vector>

#include <compat/bytes.h>
#include <compat/wintypes.h>

class CCompta;
class CTableLong;
struct CChantier;
namespace model {
struct SDisposition;
}

constexpr int32_t NB_PARCELLES = 720 * 360;

// Site codes: bits 8-11 the kind, the low byte its argument.
enum : int {
  CH_CONSTRUIRE = 1,
  CH_DEMOLIR = 2,
  CH_RENOVER = 3,
  CH_URBANISER = 4,
  CH_DESURBANISER = 5,
  CH_EXPLORER = 6,
  CH_GRANDS_TRAVAUX = 7,
};
constexpr uint16_t CODE_URBANISER = 1024, CODE_DESURBANISER = 1280, CODE_EXPLORER = 1536;
inline int GenreChantier(uint16_t code) { return (code >> 8) & 0xF; }

// The parcel window's lines: a status text and, where the player can act,
// an action label with its action (AP_ANNULER cancels the site).
enum ActionParc : int {
  AP_AUCUNE, AP_ANNULER, AP_URBANISER, AP_DESURBANISER, AP_EXPLORER, AP_CONSTRUIRE, AP_RENOVER, AP_DEMOLIR,
};
struct SLigneParc {
  char Texte[64] = {};
  const char* Action = nullptr;
  int Code = AP_AUCUNE;
};
constexpr int NB_LIGNES_PARC = 4;
struct SInfoParc {
  const char* Titre = nullptr;  // an exploitation's "Etat"; the panels title the window by GetTitreParc
  SLigneParc Ligne[NB_LIGNES_PARC];
};
// What the state's type tables say of an exploitation, for its lines.
struct SFaitsExplo {
  const char* Produit = nullptr;  // null when it makes nothing
  int32_t Quantite = 0;           // monthly amount
  const char* Unite = "";
  int32_t AgeRenovation = 0;
};

struct CParcel {  // 8 bytes
  static constexpr int TAILLE = 8, NB_LONGS = 2;
  // Flags: bits 0-1 urbanisation (1 under way, 2 urbanised, 3 undoing),
  // bits 2-3 exploration (4 under way, 8 explored), bit 5 a construction.
  static constexpr uint16_t MASQUE_TRAVAUX = 0x125;
  int32_t Parcelle = 0;
  uint16_t Flags = 0;
  uint16_t Mot2 = 0;

  static const model::SDisposition kDisposition;  // fields: terre.cpp
  void ToLongs(int32_t* l) const;
  static CParcel FromLongs(const int32_t* l);
  bool TravauxEnCours() const { return (Flags & MASQUE_TRAVAUX) != 0; }
  // Lines: urbanisation, exploration, construction.  ressource: the product
  // name of the deposit under an explored parcel (null: none); site: the
  // site on the parcel (null: none) with its name.
  void GetInfoParcel(SInfoParc& info, const char* ressource, const CChantier* site, const char* nomSite) const;
};

struct CConst {  // 16 bytes
  static constexpr int TAILLE = 16, NB_LONGS = 4;
  // Code: bits 9-15 the exploitation kind; bit 0 renovation, bit 1
  // demolition under way, bit 2 the parcel was explored.
  int32_t Parcelle = 0;
  uint16_t Code = 0;
  float Etat = 0;    // condition 0..1
  float Second = 0;
  uint16_t AnneeConstruction = 0;

  static const model::SDisposition kDisposition;  // fields: terre.cpp
  void ToLongs(int32_t* l) const;
  static CConst FromLongs(const int32_t* l);
  int Type() const { return Code >> 9; }
  // condition x max((year - built) / 10, 1) x the kind's pollution figure.
  float GetPollution(int32_t annee, float pollutionType) const;
  // Lines: production, renovation, condition; the title "Etat".
  void GetInfoExplo(SInfoParc& info, const SFaitsExplo& faits, int32_t annee, const CChantier* site) const;
};

// The lines of virgin land: those of a bare parcel, its construction line
// " Terrain inconstructible" with no action when no kind may stand there.
void LignesTerrainVierge(SInfoParc& info, bool constructible);
// The lines of land of a state the player does not hold: texts that tell
// nothing of its works, and no action.
void LignesEtatEtranger(SInfoParc& info);

struct CVille {  // 104 bytes
  static constexpr int TAILLE = 104, NB_LONGS = 26, NB_RESEAUX = 16, TAILLE_NOM = 20;
  int32_t Parcelle = 0;
  uint16_t tChiffres[4] = {};
  int32_t Chiffre = 0;
  uint32_t Capacite = 0;  // 16-bit value in a 32-bit slot
  float tReseau[NB_RESEAUX];
  char Nom[TAILLE_NOM] = {};

  CVille();
  static const model::SDisposition kDisposition;  // fields: terre.cpp
  void ToLongs(int32_t* l) const;
  static CVille FromLongs(const int32_t* l);
  float GetNombreUniv() const;  // not called by the game: the city's universities, for a statistics page
  float GetFCReseau(int i) const;
  void Degrader(int i, float x);
};

struct CChantier {  // 24 bytes
  static constexpr int TAILLE = 24, NB_LONGS = 6;
  int32_t Parcelle = 0;
  uint16_t Code = CODE_URBANISER;
  uint16_t Ouvriers = 0;
  float But = 100.0f;
  float Progres = 0;
  float Taux = 1.0f;
  float Salaires = 0;

  static const model::SDisposition kDisposition;  // fields: terre.cpp
  void ToLongs(int32_t* l) const;
  static CChantier FromLongs(const int32_t* l);

  int Genre() const { return GenreChantier(Code); }
  // Orders and consumes the month's inputs (10 products, unit needs),
  // booked on the account item poste (GetPoste), and advances; 1 when the
  // goal is reached.
  int RunMois(CCompta& compta, const float besoins[10], float facteur, int poste);
  // Cancels: a construction becomes a demolition and an urbanisation its
  // undoing, each with the work done as goal (0); exploration and
  // renovation stop (1); others 0 unchanged.
  int Inverse();
  const char* GetTxtInverse() const;
  // The account item of the site in a country: the exploitation type's for
  // construction, demolition and renovation, the building kind's for a
  // public building, 19 otherwise.
  int GetPoste(int pays) const;
  // The site's title (the kind's title with the name of what is built,
  // demolished, renovated or enlarged) in a buffer shared by all sites, and
  // the description of its kind (of the public building for great works);
  // "" for a kind without texts (chantier_textes.cpp).
  const char* GetTitre() const;
  const char* GetDescription() const;
};

extern CChantier ChantierCour;
extern const char* const txtNomVilleDefaut;

// Tables of land records in the saved game: an unsigned 32-bit count, then
// the records.  A read refuses a count above the grid's parcel count, a
// short block or keys out of order, leaving the table as it was.
void EcrireTableTerre(compat::ByteWriter& w, CTableLong& table);
bool LireTableTerre(compat::ByteReader& r, CTableLong& table);
// The bytes of a saved table of records of `longs` longs, from a file onto
// the end of b; false on a short file or a count above the parcel count.
bool LireOctetsTableTerre(HANDLE hFile, int32_t longs, std::vector<uint8_t>& b);

// Look-ups by parcel number that copy the record out (false when none),
// and write-backs that find the record again by its key.
bool LireParcel(CTableLong& t, int32_t parcelle, CParcel& out);
bool LireConst(CTableLong& t, int32_t parcelle, CConst& out);
bool LireVille(CTableLong& t, int32_t parcelle, CVille& out);
bool LireChantier(CTableLong& t, int32_t parcelle, CChantier& out);
bool EcrireParcel(CTableLong& t, const CParcel& rec);  // replaces, or inserts when missing
bool EcrireConst(CTableLong& t, const CConst& rec);
bool EcrireVille(CTableLong& t, const CVille& rec);
bool EcrireChantier(CTableLong& t, const CChantier& rec);
bool EffacerRecord(CTableLong& t, int32_t parcelle);  // the first record of that key
