// CHorloge: calendar steps, the daily cascade, date texts and the clock's
// two lines of the saved game.
#include "model/horloge.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fichier.h"
#include "model/champs.h"
#include "model/host.h"
#include "model/monde.h"
#include "model/recherche.h"
#include "model/sauvegarde.h"

const char* const ttJour[7] = {"Lun", "Mar", "Mer", "Jeu", "Ven", "Sam", "Dim"};
const char* const ttJourL[7] = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};
const char* const ttMois[12] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
int32_t JourMois[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

CHorloge cHorloge;

bool AnneeBissextile(int32_t annee) {
  return annee % 4 == 0 && (annee % 100 != 0 || annee % 400 == 0);
}

static void FixeFevrier(int32_t annee) { JourMois[1] = AnneeBissextile(annee) ? 29 : 28; }

CHorloge::CHorloge() { JourMois[1] = 29; }

uint32_t CHorloge::GetLongDate() const { return PackDate(JourSemaine, Jour, Mois, Annee); }

void CHorloge::Run(int32_t minutes) {
  IModelHost& host = ModelHost();
  if (host.Modal()) return;
  // Minutes wrap as 32-bit unsigned arithmetic does, without overflow.
  Chrono = static_cast<int32_t>(static_cast<uint32_t>(Chrono) + static_cast<uint32_t>(minutes));
  bool change = false;
  // A year's end may end the game and load a new one (the game-over
  // sequence plays its credits, then starts again): nothing more of this
  // run is for the new game.
  const uint32_t partie = NombreChargements();
  while (static_cast<uint32_t>(Chrono) - static_cast<uint32_t>(ChronoJour) >= MINUTES_JOUR &&
         host.GetRunFlags() != RF_MODAL_SEUL) {
    host.NourrirMusique();
    ++NbJours;
    ChronoJour = static_cast<int32_t>(static_cast<uint32_t>(ChronoJour) + MINUTES_JOUR);
    ++Jour;
    if (++JourSemaine >= 7) JourSemaine = 0;
    if (JourMois[Mois] < Jour) {
      Jour = 1;
      if (++Mois >= 12) {
        Mois = 0;
        ++Annee;
        FixeFevrier(Annee);
        char txt[16];
        std::snprintf(txt, sizeof txt, "%d", Annee);
        host.AfficherAnnee(txt);
        host.ChooseFli();
        if (NombreChargements() != partie) return;
        ModelMonde().MondeRunAn();
        host.RunEventAn();
        if (NombreChargements() != partie) return;
        change = true;
      }
    }
    char txtJour[16];
    std::snprintf(txtJour, sizeof txtJour, "%s %d", ttJour[JourSemaine], Jour);
    host.AfficherJour(txtJour);
    if (!(host.GetRunFlags() & RF_FIN_PARTIE) && Jour <= 21) {
      JourModele();
      change = true;
    }
    if (host.RunEventMois()) break;
  }
  if (change) {
    if (host.DialogueOuvert()) host.UpdateDialog();
    else host.UpdateMap();
    host.Update_Dispo_info();
    host.UpdateStatis();
    host.Updateinfo6();
    host.Updatethermometre5();
  }
  Chrono = ChronoJour;
}

// Days 1-15: states 2(d-1) and 2(d-1)+1; day 16: state 30; days 17-21:
// country d-17 with its presidency, its research object (so the capitals
// research twice a month), its government, espionage and claimants under
// the actor number 31 + country.
void CHorloge::JourModele() {
  IModelMonde& m = ModelMonde();
  auto etat = [&m](int s) {
    m.RunRecherche(s);
    m.EtatRunMois(s);
    m.GouvernementRunMois(s);
    m.RevendicateurRunMois(s);
  };
  if (Jour <= 15) {
    int s = 2 * (Jour - 1);
    etat(s);
    etat(s + 1);
  } else if (Jour == 16) {
    etat(30);
  } else if (Jour <= 21) {
    int p = Jour - 17;
    m.PaysRunMois(p);
    m.PresidenceRunMois(p);
    m.RunRecherche(RechercheDuPays(p));
    m.GouvernementRunMois(p + 31);
    m.EspionnageRunMois(p + 31);
    m.RevendicateurRunMois(p + 31);
  }
}

// Fields of a caller's date that fall outside the name tables give "?".
const char* CHorloge::GetTxtDate(uint32_t date) {
  uint32_t js = date >> 21, mois = (date >> 5) & 0xF;
  std::snprintf(txtBuf, sizeof txtBuf, "%s %d %s %d", js < 7 ? ttJourL[js] : "?",
                static_cast<int>(date & 0x1F), mois < 12 ? ttMois[mois] : "?",
                static_cast<int>((date >> 9) & 0xFFF));
  return txtBuf;
}

const char* CHorloge::GetLTxtDate(uint32_t date) { return GetTxtDate(date); }

const char* CHorloge::GetPeriode(uint32_t date) {
  int32_t a = static_cast<int32_t>((date >> 9) & 0xFFF), m = static_cast<int32_t>((date >> 5) & 0xF),
          j = static_cast<int32_t>(date & 0x1F);
  int32_t n;
  if (a != Annee) {
    n = Annee - a;
    std::snprintf(txtBuf, sizeof txtBuf, n == 1 ? "1 an " : "%d ans ", n);
  } else if (m != Mois) {
    n = Mois - m;
    std::snprintf(txtBuf, sizeof txtBuf, n == 1 ? "1 mois " : "%d mois ", n);
  } else {
    n = Jour - j;
    std::snprintf(txtBuf, sizeof txtBuf, n == 1 ? "1 jour " : "%d jours ", n);
  }
  return txtBuf;
}

namespace {
// The six values of the saved line, in its order, as a refused save names
// them.
constexpr const char* kChamps[6] = {"CHorloge.Chrono", "CHorloge.JourSemaine", "CHorloge.Jour",
                                    "CHorloge.Mois",   "CHorloge.Annee",       "CHorloge.NbJours"};

// The field of the six values that a load refuses, or -1: a date out of
// the calendar or past the packed date's last year (4095), and counters
// below 0 (the game starts them at 0) or past that year's days.
int ChampRefuse(const int32_t v[6]) {
  const int32_t js = v[1], j = v[2], m = v[3], a = v[4];
  if (v[0] < 0) return 0;
  if (js < 0 || js > 6) return 1;
  if (m < 0 || m > 11) return 3;
  if (a < 0 || a > 4095) return 4;
  const int32_t longueur = m == 1 ? (AnneeBissextile(a) ? 29 : 28) : JourMois[m];
  if (j < 1 || j > longueur) return 2;
  constexpr int32_t NB_JOURS_MAX = 4096 * 366;
  if (v[5] < 0 || v[5] > NB_JOURS_MAX) return 5;
  return -1;
}
}  // namespace

std::string CHorloge::TexteSave() const {
  char ligne[128];
  std::snprintf(ligne, sizeof ligne, "%d\t%d\t%d\t%d\t%d\t%d\r\n", Chrono, JourSemaine, Jour, Mois, Annee,
                NbJours);
  return std::string("Chrono\tJour semaine\tJour\tMois\tAnnée\r\n") + ligne;
}

int CHorloge::Save(HANDLE hFile) {
  // What a load would refuse is noted: the save keeps the earlier file.
  const int32_t v[6] = {Chrono, JourSemaine, Jour, Mois, Annee, NbJours};
  if (const int k = ChampRefuse(v); k >= 0) model::NoterRefusEcrit(kChamps[k]);
  std::string t = TexteSave();
  return model::EcrireFichier(hFile, t.data(), t.size()) ? 1 : 0;
}

// One decimal field up to the next tab; false when the field is missing or
// holds no number.
static bool Champ(const char*& p, int32_t& v) {
  if (!p || !*p) return false;
  char* fin;
  long long x = std::strtoll(p, &fin, 10);
  if (fin == p || x < INT32_MIN || x > INT32_MAX) return false;
  v = static_cast<int32_t>(x);
  const char* tab = std::strchr(fin, '\t');
  p = tab ? tab + 1 : nullptr;
  return true;
}

bool CHorloge::LoadLigne(const char* ligne) {
  int32_t v[6];
  const char* p = ligne;
  for (int32_t& x : v)
    if (!Champ(p, x)) return false;
  if (ChampRefuse(v) >= 0) return false;
  Chrono = v[0];
  JourSemaine = v[1];
  Jour = v[2];
  Mois = v[3];
  Annee = v[4];
  NbJours = v[5];
  ChronoJour = Chrono;
  FixeFevrier(Annee);
  return true;
}

int CHorloge::Load(HANDLE hFile) {
  char ligne[256];
  if (!model::LireLigne(hFile, ligne, sizeof ligne)) return 0;
  if (!model::LireLigne(hFile, ligne, sizeof ligne)) return 0;
  return LoadLigne(ligne) ? 1 : 0;
}
