// SaveGame and LoadGame: the whole game in one file, block by block in the
// order of kBlocs below.  Each block names its developer texts (save, then
// load); a block whose class is missing fails with its own text rather
// than writing or reading a wrong file.
//
// Block order (numbers of the format):
//   1-2   header lines                  23-26 persons: presidency, government,
//   3     law values (88 x 31 floats)         claimants, espionage (11 bytes each)
//   4-13  treaty, holdings, career,     27    the 5 country blocks (CPays::Save:
//         themes, espionage tables            record, election, then per state
//   14    clock (two text lines)              CEtat, CRecherche, CElection)
//   15    map's ground-water table      28-35 land and interface globals
//   16-19 market, demand, offer, scale  36-37 clips played, archive list
//   20-22 ethnic groups, religions,     38-42 war globals
//         parties
#include "model/sauvegarde.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>

#include <compat/bytes.h>
#include <compat/cp1252.h>
#include <compat/host_files.h>
#include <compat/winbase.h>

#include "fichier.h"
#include "model/banque.h"
#include "model/champs.h"
#include "model/espionnage.h"
#include "model/etat_terres.h"
#include "model/ethnie.h"
#include "model/gouvernement.h"
#include "model/horloge.h"
#include "model/host.h"
#include "model/lois.h"
#include "model/map.h"
#include "model/monde_tables.h"
#include "model/parti.h"
#include "model/partie.h"
#include "model/pays.h"
#include "model/presidence.h"
#include "model/religion.h"
#include "model/revendicateur.h"
#include "platform/files.h"
#include "platform/music_on.h"

namespace {

constexpr int ANNEE_MONTEE = 2250;
uint32_t g_chargements = 0;

// The values of places that only change once the whole file is in: a load
// reads them here, a save writes them from here.
struct SLecture {
  int32_t Musique = 0;
};

using Ecrivain = bool (*)(HANDLE, SLecture&);
using Lecteur = bool (*)(HANDLE, SLecture&);

struct SBloc {
  int Numero;
  const char* Nom;
  int Taille;  // 0: variable
  const char* TxtSave;
  const char* TxtLoad;  // without '\n': after "Voir fonction LoadGame"
  Ecrivain Ecrire;
  Lecteur Lire;
};

// --- blocks of globals, from their tables ---

// A block of globals is a table of one field (the laws: the 31 state
// values of each of the 88 laws), or of one field of the record O
// gives (the shell's saved state, the music a load keeps aside); Apres
// runs once the block is in.
using Objet = void* (*)(SLecture&);
template <const model::SDisposition& D, Objet O = nullptr>
bool EcrireBloc(HANDLE h, SLecture& l) {
  void* objet = nullptr;
  if constexpr (O != nullptr) objet = O(l);
  return model::EcrireRecord(h, D, objet);
}
template <const model::SDisposition& D, void (*Apres)() = nullptr, Objet O = nullptr>
bool LireBloc(HANDLE h, SLecture& l) {
  void* objet = nullptr;
  if constexpr (O != nullptr) objet = O(l);
  return model::LireRecord(
      h, D.Taille,
      [](compat::ByteReader& r, void* o) {
        if (!model::LireChamps(D, r, o)) return false;
        if constexpr (Apres != nullptr) Apres();
        return true;
      },
      objet);
}

// The shell's saved state (Popup_On, LastExploSelect, FliJoue, LastFli).
void* Interface(SLecture&) { return &InterfaceSauvee; }
// Music changes once the whole file is in.
void* Apart(SLecture& l) { return &l; }

#define BLOC(nom, ...)                                          \
  constexpr auto kChamps##nom = model::Champs({__VA_ARGS__}); \
  constexpr model::SDisposition k##nom = model::Disposition<kChamps##nom>(#nom)

constexpr auto kChampsLoi = model::Champs({CHAMP(SLoi, Valeur)});
constexpr model::SDisposition kLoi = model::Disposition<kChampsLoi>("SLoi");
BLOC(Lois, GLOBAL(sLois, kLoi));
// Treaty partners: countries, 0xFF for an empty place.
BLOC(PaysTraite, GLOBAL(tPaysTraite).Refuser(0, NB_PAYS - 1).Ou(0xFF));
BLOC(TraiteStatus, GLOBAL(tTraiteStatus));
BLOC(AnneeTraite, GLOBAL(tAnneeTraite));
BLOC(FirstPays, GLOBAL(FirstPaysJoueur).Refuser(-1, NB_PAYS - 1));
BLOC(NumEtatSuivant, GLOBAL(NumEtatSuivant).Refuser(0, NumEtatSuivantMax));
// The career sequence's first bytes; the tail is put back from the start
// sequence.
BLOC(EtatSuivant, GLOBAL(tEtatSuivant).Premiers(TAILLE_ETAT_SUIVANT_SAUVE));
BLOC(PaysJoueur, GLOBAL(tPaysJoueur));
BLOC(EtatJoueur, GLOBAL(tEtatJoueur));
BLOC(Themes, GLOBAL(tThemesJoueur));
BLOC(Espions, GLOBAL(tEspions));
BLOC(Demande, GLOBAL(tdDemande));
BLOC(Offre, GLOBAL(tdOffre));
BLOC(MaxDO, GLOBAL(dMaxDemandeOffre));
BLOC(GrandChantier, GLOBAL(tGrandChantier));
BLOC(Musique, CHAMP(SLecture, Musique));
BLOC(Popup, CHAMP(SInterfaceSauvee, Popup_On));
BLOC(Nom, GLOBAL(PlayerName));
BLOC(Gouverneur, GLOBAL(bGouverneur));
BLOC(President, GLOBAL(bPresident));
BLOC(SousTraitance, GLOBAL(SousTraitanceOn));
BLOC(LastExplo, CHAMP(SInterfaceSauvee, LastExploSelect));
BLOC(FliJoue, CHAMP(SInterfaceSauvee, FliJoue));
BLOC(LastFli, CHAMP(SInterfaceSauvee, LastFli));
BLOC(OrdiPassif, GLOBAL(OrdiPassif));
BLOC(Guerre, GLOBAL(GuerreEnCours));
BLOC(Duree, GLOBAL(DureeGuerre));
BLOC(Attaquant, GLOBAL(Pays_Attaquant).Refuser(0, NB_PAYS - 1));
BLOC(Cible, GLOBAL(Pays_Cible).Refuser(0, NB_PAYS - 1));
#undef BLOC

// The player's name always ends with a zero.
void TerminerNom() { PlayerName[sizeof PlayerName - 1] = 0; }

// A row of kBlocs: its number, name and developer texts, then what it
// holds.  A block of globals takes its size and code from its table.
struct STextes {
  int Numero;
  const char* Nom;
  const char* TxtSave;
  const char* TxtLoad;
};

constexpr SBloc Bloc(STextes t, int taille, Ecrivain ecrire, Lecteur lire) {
  return {t.Numero, t.Nom, taille, t.TxtSave, t.TxtLoad, ecrire, lire};
}

template <const model::SDisposition& D, void (*Apres)() = nullptr, Objet O = nullptr>
constexpr SBloc Globaux(STextes t) {
  return Bloc(t, static_cast<int>(D.Taille), EcrireBloc<D, O>, LireBloc<D, Apres, O>);
}

// The object a class block is written from: a global object, or the one a
// global pointer points to (none: the block fails).
template <auto& O>
auto* ObjetDe() {
  if constexpr (std::is_pointer_v<std::remove_reference_t<decltype(O)>>)
    return O;
  else
    return &O;
}

// A block of `taille` bytes (0: variable) that an object's functions write
// and read: Ecrire(object, file) and Lire(object, file), members or not.
template <auto& O, auto Ecrire, auto Lire>
constexpr SBloc Methodes(STextes t, int taille) {
  return Bloc(
      t, taille,
      [](HANDLE h, SLecture&) {
        auto* o = ObjetDe<O>();
        return o && std::invoke(Ecrire, *o, h) != 0;
      },
      [](HANDLE h, SLecture&) {
        auto* o = ObjetDe<O>();
        return o && std::invoke(Lire, *o, h) != 0;
      });
}

template <class C>
bool SauverRecord(C& objet, HANDLE h) {
  return model::Sauver(h, objet);
}
template <class C>
bool ChargerRecord(C& objet, HANDLE h) {
  return model::Charger(h, objet);
}

// A block that is an object's record, of `taille` bytes (its table's).
template <auto& O>
constexpr SBloc Record(STextes t, int taille) {
  using C = std::remove_pointer_t<decltype(ObjetDe<O>())>;
  return Methodes<O, &SauverRecord<C>, &ChargerRecord<C>>(t, taille);
}

// The persons of a class block, TAILLE_PERSO bytes each.
#define PERSONNES(C, m) static_cast<int>(sizeof(C::m) / sizeof(CPerso) * TAILLE_PERSO)

bool EcrirePays(HANDLE h, SLecture&) {
  for (CPays* p : ptPays)
    if (!p || !p->Save(h)) return false;
  return true;
}
bool LirePays(HANDLE h, SLecture&) {
  for (CPays* p : ptPays)
    if (!p) return false;
  if (pMap) pMap->ResetGeo();
  for (CPays* p : ptPays)
    if (!p->Load(h)) return false;
  return true;
}

#define SAV(t) "La sauvegarde " t " plante"
constexpr SBloc kBlocs[] = {
    Globaux<kLois>({3, "sLois", SAV("des LOIS"), "Le Chargement des Lois plante"}),
    Globaux<kPaysTraite>({4, "tPaysTraite", SAV("de tPaysTraite"), "Le chargement de tPaysTraite plante"}),
    Globaux<kTraiteStatus>(
        {5, "tTraiteStatus", SAV("de tTraiteStatus"), "Le chargement de tTraiteStatus plante"}),
    Globaux<kAnneeTraite>(
        {6, "tAnneeTraite", SAV("de tAnneeTraite"), "Le chargement de tAnneeTraite plante"}),
    Globaux<kFirstPays>(
        {7, "FirstPaysJoueur", SAV("de &FirstPaysJoeur"), "Le chargement de &FirstPaysJoeur plante"}),
    Globaux<kNumEtatSuivant>(
        {8, "NumEtatSuivant", SAV("de &NumEtatSuivant"), "Le Chargement de &NumEtatSuivant plante"}),
    Globaux<kEtatSuivant, RestaurerEtatSuivant>(
        {9, "tEtatSuivant", SAV("de tEtatSuivant"), "Le Chargement de tEtatSuivant plante"}),
    Globaux<kPaysJoueur>({10, "tPaysJoueur", SAV("de tPaysJoueur"), "Le Chargement de tPaysJoueur plante"}),
    Globaux<kEtatJoueur>({11, "tEtatJoueur", SAV("de tEtatJoueur"), "Le Chargement de tEtatJoueur plante"}),
    Globaux<kThemes>({12, "tThemesJoueur", SAV("de tThemesJoueur"), "Le Chargement de tThemesJoueur plante"}),
    Globaux<kEspions>(
        {13, "tEspions", SAV("de tEspions"), "Voir fonction SaveGame\nLe Chargement de tEspions plante"}),
    Methodes<cHorloge, &CHorloge::Save, &CHorloge::Load>(
        {14, "horloge", "Voir cHorloge.Save(hFile)", "Voir cHorloge.Load(hFile)"}, 0),
    Record<pMap>({15, "map", "Voir pMap->Save(hFile)", "Voir pMap->Load(hFile)"},
                                           NB_NAPPES * TAILLE_NAPPE),
    Record<cBanque>(
        {16, "CBanque", "Voir cBanque.Save(hFile)", "Voir cBanque.Load(hFile)"}, TAILLE_BANQUE),
    Globaux<kDemande>({17, "tdDemande", "Voir tdDemande", "Voir tdDemande"}),
    Globaux<kOffre>({18, "tdOffre", "Voir tdOffre", "Voir tdOffre"}),
    Globaux<kMaxDO>({19, "dMaxDemandeOffre", "Voir dMaxDemandeOffre", "Voir dMaxDemandeOffre"}),
    Record<pEthnie>(
        {20, "CEthnie", "Voir pEthnie->Save(hFile)", "Voir pEthnie->Load(hFile)"}, TAILLE_ETHNIE),
    Record<pReligion>(
        {21, "CReligion", "Voir pReligion->Save(hFile)", "Voir pReligion->Load(hFile)"}, TAILLE_RELIGION),
    Record<pParti>(
        {22, "CParti", "Voir pParti->Save(hFile)", "Voir pParti->Load(hFile)"}, TAILLE_PARTI),
    Methodes<pPresidence, &CPresidence::SavePerso, &CPresidence::LoadPerso>(
        {23, "presidence", "Voir pPresidence->SavePerso(hFile)", "Voir pPresidence->LoadPerso(hFile)"},
        PERSONNES(CPresidence, Presidents)),
    Methodes<pGouvernement, &CGouvernement::SavePerso, &CGouvernement::LoadPerso>(
        {24, "gouvernement", "Voir pGouvernement->SavePerso(hFile)", "Voir pGouvernement->LoadPerso(hFile)"},
        PERSONNES(CGouvernement, Ministres)),
    Methodes<pRevendicateur, &CRevendicateur::SavePerso, &CRevendicateur::LoadPerso>(
        {25, "revendicateurs", "Voir pRevendicateur->SavePerso(hFile)",
         "Voir pRevendicateur->LoadPerso(hFile)"},
        PERSONNES(CRevendicateur, Claimants)),
    Methodes<pEspionnage, &CEspionnage::SavePerso, &CEspionnage::LoadPerso>(
        {26, "espionnage", "Voir pEspionnage->SavePerso(hFile)", "Voir pEspionnage->LoadPerso(hFile)"},
        PERSONNES(CEspionnage, Chefs)),
    {27, "pays", 0, "Voir ptPays[P]->Save(hFile)", "Voir ptPays[P]->Load(hFile)", EcrirePays, LirePays},
    Globaux<kGrandChantier>(
        {28, "tGrandChantier", SAV("de tGrandChantier"), "Chargement de tGrandChantier plante"}),
    Globaux<kMusique, nullptr, Apart>(
        {29, "Musique_On", SAV("de Musique_On"), "Voir fonction SaveGame\nChargement de Musique_On plante"}),
    Globaux<kPopup, nullptr, Interface>(
        {30, "Popup_On", SAV("du flag Popup_On"), "La sauvegarde du flag Popup_On plante"}),
    Globaux<kNom, TerminerNom>(
        {31, "PlayerName", SAV("du nom du joueur"), "La sauvegarde du nom du joueur plante"}),
    Globaux<kGouverneur>({32, "bGouverneur", SAV("du flag gouverneur"),
                          "Voir fonction SaveGame\nLa sauvegarde du flag gouverneur plante"}),
    Globaux<kPresident>({33, "bPresident", SAV("du nom du flag president"),
                         "Voir fonction SaveGame\nLa sauvegarde du nom du flag president plante"}),
    Globaux<kSousTraitance>({34, "SousTraitanceOn", SAV("du flag SousTraitanceOn"),
                             "Le chargement du flag SousTraitanceOn plante"}),
    Globaux<kLastExplo, nullptr, Interface>({35, "LastExploSelect", SAV("du flag LastExploSelect"),
                                             "Le chargement du flag LastExploSelect plante"}),
    Globaux<kFliJoue, nullptr, Interface>({36, "FliJoue", SAV("de la table des flis joués"),
                                           "Le chargement de la table des flis joués plante"}),
    Globaux<kLastFli, nullptr, Interface>(
        {37, "LastFli", SAV("de la liste d'archive"), "Le chargement de la liste d'archive plante"}),
    Globaux<kOrdiPassif>(
        {38, "OrdiPassif", SAV("du compteur OrdiPassif"), "La Chargement du compteur OrdiPassif plante"}),
    Globaux<kGuerre>(
        {39, "GuerreEnCours", SAV("du BOOL GuerreEnCours"), "La Chargement du BOOL GuerreEnCours plante"}),
    Globaux<kDuree>({40, "DureeGuerre", SAV("de DureeGuerre"), "Le Chargement de DureeGuerre plante"}),
    Globaux<kAttaquant>(
        {41, "Pays_Attaquant", SAV("de Pays_Attaquant"), "Le Chargement de Pays_Attaquant plante"}),
    Globaux<kCible>({42, "Pays_Cible", SAV("de Pays_Cible"), "Le Chargement de Pays_Cible plante"}),
};
#undef SAV
#undef PERSONNES
constexpr int NB_BLOCS = static_cast<int>(sizeof kBlocs / sizeof kBlocs[0]);

// The developer box: first line the function, second the block.
void MessageBug(const char* fonction, const char* texte) {
  std::string t = std::strchr(texte, '\n') ? std::string(texte) : std::string(fonction) + "\n" + texte;
  ModelHost().MessageErreur(TXT_BUG_CAPTION, t.c_str());
}

// Closes a handle that a failed helper may already have closed.
void FermerSiOuvert(HANDLE h) {
  if (GetFileSize(h, nullptr) != INVALID_FILE_SIZE) CloseHandle(h);
}

bool EcrireLigne(HANDLE h, const char* ligne) {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%s\r\n", ligne);
  return n > 0 && model::EcrireFichier(h, buf, static_cast<size_t>(n));
}

// Writes the whole game on an open handle; the failing block's text or null.
const char* EcrireJeu(HANDLE h) {
  if (!EcrireLigne(h, TF_MARQUE)) return "La sauvegarde de TF_MARQUE plante";
  if (!EcrireLigne(h, TF_VERSION)) return "La sauvegarde de VERSION plante";
  SLecture l{Musique_On};
  for (const SBloc& b : kBlocs)
    if (!b.Ecrire(h, l)) return b.TxtSave;
  return nullptr;
}

bool AutreFichier(HANDLE h) {
  FermerSiOuvert(h);
  MessageError("Ce n'est pas un fichier de données Kalvenor");
  return false;
}

// Reads the header (empty lines and lines beginning with ';' skipped, a few
// at most); false (handle dealt with) on a file of another kind.
bool LireEntete(HANDLE h) {
  char ligne[64];
  for (const char* attendu : {TF_MARQUE, TF_VERSION})
    if (!model::LireLigne(h, ligne, sizeof ligne) || std::strcmp(ligne, attendu) != 0) return AutreFichier(h);
  return true;
}

// Reads blocks 3 to 42; the failing block or null.
const SBloc* LireJeu(HANDLE h, SLecture& l) {
  for (const SBloc& b : kBlocs)
    if (!b.Lire(h, l)) return &b;
  return nullptr;
}

// Reads back the copy the load kept (it was written by this program a
// moment ago) and closes it.
bool RelireCopie(HANDLE h) {
  SLecture l;
  bool ok = SetFilePointer(h, 0, nullptr, FILE_BEGIN) == 0 && LireEntete(h) && !LireJeu(h, l);
  FermerSiOuvert(h);
  if (ok) Musique_On = l.Musique;
  return ok;
}

// A copy of the running game in a file kept in memory (nothing on disk to
// find, overwrite or leave behind), or null.
HANDLE GarderCopie() {
  HANDLE h = compat::CreateMemoryFile();
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  if (EcrireJeu(h)) {
    FermerSiOuvert(h);
    return nullptr;
  }
  return h;
}

// The one message of a save that failed on the disk: the saved game's name
// (not its temporary file's) and why.
void MessageEchec(const char* format, const char* path, DWORD erreur) {
  const std::string texte = std::string(format) + " : " + SystemErrorText(erreur) + ".";
  MessageErrorFile(texte.c_str(), path);
}

// The one message of a save refused for a figure of the game (its record
// and field named): nothing was written under the save's name.
void MessageRefus(const char* path, const std::string& champ) {
  const std::string texte = "Problème d'écriture dans %s : la valeur " + champ +
                            " de la partie est impossible (un nombre infini, indéfini ou hors de ses bornes) ; la "
                            "partie sauvée avant sous ce nom est gardée.";
  MessageErrorFile(texte.c_str(), path);
}

// The one box of a load that failed after the header: the file, the line
// of the last text read, and why the game cannot be read.
void MessageEndommagee(const char* path, DWORD lecture) {
  const char* pourquoi = lecture == ERROR_HANDLE_EOF ? "le fichier s'arrête avant la fin de la partie"
                         : lecture                   ? "le disque ne peut pas la lire"
                                                     : "une de ses valeurs est impossible";
  char txt[1400];
  std::snprintf(txt, sizeof txt, "Erreur dans %%s à la ligne %" PRId32 "\nCette partie est endommagée : %s.", _NumLine,
                pourquoi);
  MessageErrorFile(txt, path);
}

}  // namespace

// What tools and tests see of kBlocs.
constexpr auto kBlocsSauve = [] {
  std::array<SBlocSauve, NB_BLOCS> t{};
  for (int i = 0; i < NB_BLOCS; ++i) t[i] = {kBlocs[i].Numero, kBlocs[i].Nom, kBlocs[i].Taille};
  return t;
}();
const SBlocSauve* const tBlocsSauve = kBlocsSauve.data();
const int NbBlocsSauve = NB_BLOCS;

// The game goes to the file layer's temporary file of this process beside
// the save (compat::temporary_name: "<path>.<process>.tmp", made new),
// reaches the disk, and replaces the save in one rename: wherever the
// program stops, and however many programs save under the name at once,
// the name holds the earlier save or a new one, whole.  A failure removes
// the temporary file and says why in one message (a block the model could
// not write, in the developer box); the earlier save stays.
BOOL SaveGame(const char* path) {
  if (!path || !*path) return FALSE;
  // The layer names it from the save's name as the host writes it.
  const std::string chemin = path;
  const size_t debut = chemin.find_last_of("\\/") + 1;  // npos + 1 = 0
  const std::string nom = compat::cp1252_to_utf8(chemin.substr(debut));
  const std::string tmp = chemin.substr(0, debut) + compat::host_to_cp1252(compat::temporary_name(nom));
  // What an earlier process of this number left goes first, and a link
  // planted under the name is removed, never written through.
  DeleteFileA(tmp.c_str());
  HANDLE h = CreateFileA(tmp.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    MessageEchec("Impossible de créer %s", path, GetLastError());
    return FALSE;
  }
  compat::SetFileBuffered(h);
  model::OublierErreurEcriture();
  model::OublierRefusEcrit();
  const char* bloc = EcrireJeu(h);
  // A figure a load would refuse (not finite, an integer out of its bounds)
  // is never saved: the earlier save stays.
  const std::string refus = bloc ? std::string() : model::RefusEcrit();
  DWORD erreur = bloc || !refus.empty() ? model::ErreurEcriture()
                 : FlushFileBuffers(h)  ? ERROR_SUCCESS
                                        : GetLastError();
  if (!CloseHandle(h) && !bloc && !erreur) erreur = GetLastError();
  if (!bloc && !erreur && refus.empty() &&
      !MoveFileExA(tmp.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    erreur = GetLastError();
  if (!bloc && !erreur && refus.empty()) return TRUE;
  DeleteFileA(tmp.c_str());
  if (bloc && !erreur) MessageBug("Voir fonction SaveGame", bloc);
  else if (!erreur) MessageRefus(path, refus);
  else MessageEchec("Problème d'écriture dans %s", path, erreur);
  return FALSE;
}

BOOL LoadGame(const char* path) {
  if (!path || !*path) return FALSE;
  int32_t annee0 = cHorloge.Annee;
  // A device, a FIFO or a file larger than a game can be is refused as it
  // opens, naming it and why.
  HANDLE h = OpenFileErr(path);
  if (!h) return FALSE;
  _NumLine = 0;  // the lines of this file
  if (!LireEntete(h)) return FALSE;

  HANDLE copie = GarderCopie();
  SLecture l;
  model::OublierLectureEchouee();
  if (const SBloc* b = LireJeu(h, l)) {
    const DWORD lecture = model::LectureEchouee();
    FermerSiOuvert(h);
    MessageBug("Voir fonction LoadGame", b->TxtLoad);
    MessageEndommagee(path, lecture);
    if (!copie || !RelireCopie(copie)) ResetGame();
    PartieHote().DetruireFenetreParcelle();
    return FALSE;
  }
  FermerSiOuvert(h);
  if (copie) CloseHandle(copie);

  // The previous game's requests, queue and operations go.
  if (pPresidence) pPresidence->Vider();
  if (pEspionnage) pEspionnage->Vider();
  if (pGouvernement) pGouvernement->Vider();
  if (pRevendicateur) pRevendicateur->Vider();
  // So do an election called in it and left waiting (a game over on
  // election day) and the programme its player set: the file holds
  // neither.
  ModelHost().FenetreElection().NouvellePartie();

  // Music.
  int32_t avant = Musique_On;
  Musique_On = l.Musique;
  IPartieHote& hote = PartieHote();
  if (!hote.SonActif()) {
    Musique_On = 0;
  } else if (Musique_On && !avant) {
    hote.JouerMusique();
  } else if (!Musique_On && avant) {
    hote.ArreterMusique();
  }

  hote.DetruireFenetreParcelle();
  InitPaysTraite();

  int32_t annee1 = cHorloge.Annee;
  if (pMap && pMap->IsValid()) {
    if (annee1 >= ANNEE_MONTEE && annee0 < ANNEE_MONTEE) pMap->MonteeDesEaux();
    else if (annee1 < ANNEE_MONTEE && annee0 >= ANNEE_MONTEE) pMap->DescenteDesEaux();
  }
  ++g_chargements;
  return TRUE;
}

uint32_t NombreChargements() { return g_chargements; }
