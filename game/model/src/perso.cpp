// CPerso: birth, ageing, assassination, the 11-byte saved form and the
// register of handles that requests use to name their person.
#include "model/perso.h"

#include <cstring>
#include <vector>

#include "fichier.h"
#include "model/acteur_monde.h"
#include "model/champs.h"
#include "model/espionnage.h"
#include "model/gouvernement.h"
#include "model/horloge.h"
#include "model/journal.h"
#include "model/presidence.h"
#include "model/revendicateur.h"

namespace {

constexpr int TELEX_ASSASSINAT = 51;
constexpr int TELEX_DEUIL = 52;

// Register of live persons: handle = generation << 16 | (slot + 1).  Never
// freed, so that persons destroyed at exit still find it.
struct SPlace {
  CPerso* Perso = nullptr;
  uint16_t Generation = 0;
};
std::vector<SPlace>& Places() {
  static auto* places = new std::vector<SPlace>;
  return *places;
}
std::vector<uint32_t>& Libres() {
  static auto* libres = new std::vector<uint32_t>;
  return *libres;
}

uint32_t Inscrire(CPerso* p) {
  auto& places = Places();
  uint32_t i;
  if (!Libres().empty()) {
    i = Libres().back();
    Libres().pop_back();
  } else {
    i = static_cast<uint32_t>(places.size());
    if (i >= 0xFFFF) return 0;  // no handle left: requests cannot name it
    places.emplace_back();
  }
  places[i].Perso = p;
  places[i].Generation = static_cast<uint16_t>(places[i].Generation + 1);
  return (static_cast<uint32_t>(places[i].Generation) << 16) | (i + 1);
}

void Radier(uint32_t id) {
  if (id == 0) return;
  uint32_t i = (id & 0xFFFF) - 1;
  auto& places = Places();
  if (i < places.size()) {
    places[i].Perso = nullptr;
    Libres().push_back(i);
  }
}

// Walk of a state's shares (groups premier.. premier+n-1) with a draw of
// u_random(100); the number of the chosen group from 0, or n.
int TirerGroupe(int etat, int premier, int n) {
  int d = u_random(100);
  int a = 0;
  int g = 0;
  for (; g < n; ++g) {
    int s = static_cast<int>(ActeurMonde().GetRepresentativite(etat, premier + g) * 100.0f);
    if (s <= 0) continue;
    if (a + s > d) break;
    a += s;
  }
  return g;
}

}  // namespace

CPerso::CPerso() : Nom(sTableauNom[0].Noms[0]), Prenom(sTableauPrenom[0].Noms[0]), Id(Inscrire(this)) {}

CPerso::~CPerso() { Radier(Id); }

CPerso::CPerso(const CPerso& autre) : CPerso() { *this = autre; }

CPerso& CPerso::operator=(const CPerso& autre) {
  if (this == &autre) return *this;
  uint32_t id = Id;
  Nom = autre.Nom;
  Prenom = autre.Prenom;
  AnneeNaissance = autre.AnneeNaissance;
  Sexe = autre.Sexe;
  Age = autre.Age;
  Ethnie = autre.Ethnie;
  Religion = autre.Religion;
  Politique = autre.Politique;
  Type = autre.Type;
  Etat = autre.Etat;
  Score = autre.Score;
  Origine = autre.Origine;
  IndNom = autre.IndNom;
  IndPrenom = autre.IndPrenom;
  Flag = autre.Flag;
  VisageFait = autre.VisageFait;
  Cheveux = autre.Cheveux;
  std::memcpy(CodeVisage, autre.CodeVisage, sizeof CodeVisage);
  Id = id;
  return *this;
}

CPerso* CPerso::DeId(uint32_t id) {
  uint32_t i = (id & 0xFFFF) - 1;
  const auto& places = Places();
  if (id == 0 || i >= places.size()) return nullptr;
  if (places[i].Generation != (id >> 16)) return nullptr;
  return places[i].Perso;
}

void CPerso::Naitre(uint8_t type, uint8_t etat) {
  // Persons belong to a state 0..30: the name tables are indexed by it.
  if (etat >= NB_ETATS_PERSO) etat = static_cast<uint8_t>(etat % NB_ETATS_PERSO);
  Type = type;
  Etat = etat;
  Sexe = static_cast<uint8_t>(u_random(2));

  int g = TirerGroupe(etat, 5, 6);
  if (g > 5) g = 5;
  Ethnie = static_cast<uint8_t>(g);

  // Allowed origins in increasing bit order; with two or more the last one
  // is never drawn.
  uint8_t origines[NB_ORIGINES];
  int n = 0;
  for (int k = 0; k < NB_ORIGINES; ++k)
    if (tNomEtatEthnie[etat][g] & (1u << k)) origines[n++] = static_cast<uint8_t>(k);
  if (n == 0) origines[n++] = 0;
  Origine = n >= 2 ? origines[u_random(n - 1)] : origines[0];
  IndNom = static_cast<uint8_t>(u_random(sTableauNom[Origine].Nombre));
  Nom = sTableauNom[Origine].Noms[IndNom];

  const STableauNoms& prenoms = sTableauPrenom[tPrenomEtat[etat][Sexe]];
  IndPrenom = static_cast<uint8_t>(u_random(prenoms.Nombre));
  Prenom = prenoms.Noms[IndPrenom];

  Age = static_cast<int8_t>(40 + u_random(20));
  if (type != PERSO_RELIGION) {
    int r = TirerGroupe(etat, 3, 2);
    Religion = static_cast<uint8_t>(r > 1 ? 1 : r);
  }
  if (type != PERSO_PARTI) Politique = static_cast<uint8_t>(pRevendicateur ? pRevendicateur->GetPolitique(etat) : 0);
  Score = 50;
  Flag = 0;
  VisageFait = 0;
  AnneeNaissance = cHorloge.Annee;
}

void CPerso::Vieillir() {
  if (cHorloge.Annee - AnneeNaissance > 10) {
    Naitre(Type, Etat);
    return;
  }
  int avant = Age;
  if (Age < 127) ++Age;
  if (avant < 60) return;
  if (u_random(5) == 3) {
    if (Type == PERSO_GOUVERNEMENT) cJournal.AddNewTelex(TELEX_DEUIL, Etat, ActeurMonde().NomEtat(Etat), 0);
    Naitre(Type, Etat);
  }
}

void CPerso::Assassiner() {
  switch (Type) {
    case PERSO_GOUVERNEMENT:
    case PERSO_MINISTRE2:
      if (pGouvernement) pGouvernement->Assassiner(this);
      break;
    case PERSO_PRESIDENT:
      if (pPresidence) pPresidence->Assassiner(this);
      break;
    case PERSO_PARTI:
    case PERSO_RELIGION:
      if (pRevendicateur) pRevendicateur->Assassiner(this);
      break;
    case PERSO_RECHERCHE:
      ActeurMonde().RechercheAssassiner(Etat, this);
      break;
    case PERSO_ESPION:
      if (pEspionnage) pEspionnage->Assassiner(this);
      break;
    default:
      break;
  }
  cJournal.AddNewTelex(TELEX_ASSASSINAT, Etat, Nom, 0);
  Naitre(Type, Etat);
}

// The 11-byte saved form.  A sex, state or origin outside the tables is
// refused, as are name indexes past their tables (below).
namespace {
constexpr auto kChampsPerso = model::Champs({
    CHAMP(CPerso, Sexe).Refuser(0, 1),
    CHAMP(CPerso, Age),
    CHAMP(CPerso, Ethnie),
    CHAMP(CPerso, Religion),
    CHAMP(CPerso, Politique),
    CHAMP(CPerso, Type),
    CHAMP(CPerso, Etat).Refuser(0, NB_ETATS_PERSO - 1),
    CHAMP(CPerso, Score),
    CHAMP(CPerso, Origine).Refuser(0, NB_ORIGINES - 1),
    CHAMP(CPerso, IndNom),
    CHAMP(CPerso, IndPrenom),
});
constexpr uint32_t kSexe = DECALAGE(kChampsPerso, CPerso, Sexe);
constexpr uint32_t kEtat = DECALAGE(kChampsPerso, CPerso, Etat);
constexpr uint32_t kOrigine = DECALAGE(kChampsPerso, CPerso, Origine);
constexpr uint32_t kIndNom = DECALAGE(kChampsPerso, CPerso, IndNom);
constexpr uint32_t kIndPrenom = DECALAGE(kChampsPerso, CPerso, IndPrenom);
}  // namespace

const model::SDisposition CPerso::kDisposition = model::Disposition<kChampsPerso>("CPerso", TAILLE_PERSO);

// The bytes have passed the table's checks: the origin, state and sex
// index the name tables.
bool CPerso::AdmetOctets(const uint8_t* b) const {
  return b[kIndNom] < sTableauNom[b[kOrigine]].Nombre &&
         b[kIndPrenom] < sTableauPrenom[tPrenomEtat[b[kEtat]][b[kSexe]]].Nombre;
}

void CPerso::ApresLecture() {
  Nom = sTableauNom[Origine].Noms[IndNom];
  Prenom = sTableauPrenom[tPrenomEtat[Etat][Sexe]].Noms[IndPrenom];
  // The birth year and the face are not saved: the person takes office in
  // the loaded year and gets a new face at its first dialogue.
  AnneeNaissance = cHorloge.Annee;
  VisageFait = 0;
}
