// Cinematic clips: conditions, the yearly choice, the archive and the
// video window.
#include "shell/cinema.h"

#include <compat/bytes.h>
#include <compat/crt.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/etat.h"
#include "model/horloge.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "model/pays.h"
#include "model/recherche.h"
#include "platform/files.h"
#include "platform/music.h"
#include "platform/tablelong.h"
#include "shell/fin_partie.h"
#include "shell/globals.h"
#include "shell/kvapp.h"
#include "shell/rafraichir.h"
#include "shell/windows.h"
#include "vorn/gl.h"
#include "vorn/gl_video.h"

// The clip's child window; it exists only while GoRvfPlayer runs and is null otherwise.
HWND hWndRvf;
// Client area of the clip window, filled when the window is created.
RECT hwndRectRvf;
// 1 for the whole time GoRvfPlayer is in progress, even when the clip file is missing.
int32_t FlagOnRvf;

namespace {

// Layout of an archive record: 40 bytes of space-padded title, 6 bytes of year text, then the clip
// number as 16-bit little-endian at 46 = 40 + 6.
constexpr int TAILLE_TITRE_FLI = 40, TAILLE_TEXTE_FLI = 6, OFFSET_NUMERO_FLI = 46;

// Accepts only countries 0 to NB_PAYS - 1.
bool PaysValide(int pays) { return pays >= 0 && pays < NB_PAYS; }
// An out-of-range state is never the player's.
bool Joueur(int etat) { return etat >= 0 && etat < NB_ETATS && tEtatJoueur[etat] != 0; }

// States of a country, or all 31 for a number outside 0-4.
int PremierEtat(int pays) { return PaysValide(pays) ? tNumEtat[pays][0] : 0; }
// Used with PremierEtat as an inclusive range, so loops run first to last.
int DernierEtat(int pays) { return PaysValide(pays) ? tNumEtat[pays][1] : NB_ETATS - 1; }

// The world figures the conditions test.
//   riots: the state's riot level (0-1);
//   count: its unemployment rate, per 100,000 of its labour force (the
//   thresholds 24,000, 34,000 and 40,000 are rates of 24, 34 and 40 %);
//   measure and other: its debt and its cash (a state whose debt is many
//   times its cash is in crisis).
float Emeutes(int e) { return ptEtat[e] ? ptEtat[e]->Emeute : 0.0f; }
// Sums every category of the state; a state with no labour force gives 0 rather than a division by
// zero. Example: 30 unemployed and 70 employed give 30,000.
double Compte(int e) {
  const CGens* g = ptEtat[e] ? ptEtat[e]->Gens() : nullptr;
  if (!g) return 0;
  double chomeurs = 0, employes = 0;
  for (int c = 0; c < NB_CATEGORIES; ++c) chomeurs += g->GetNbChomeur(c), employes += g->GetNbEmbauche(c);
  return chomeurs + employes > 0 ? 100000.0 * chomeurs / (chomeurs + employes) : 0;
}
// 0 when the state or its accounts are missing, so a missing state never looks in crisis.
double Mesure(int e) { return ptEtat[e] && ptEtat[e]->Compta() ? ptEtat[e]->Compta()->Dette : 0; }
double Autre(int e) { return ptEtat[e] && ptEtat[e]->Compta() ? ptEtat[e]->Compta()->Tresor : 0; }

// An invalid country has no treaty; type indexes the country's row of tTraiteStatus.
bool TraiteFait(int pays, int type) { return PaysValide(pays) && tTraiteStatus[pays][type] != 0; }

// Status of invention i (1-48 as in the table) in state e.
int StatutInvention(int e, int i) {
  // The table is 1-based: invention 1 is tInvention[0], so i must be at least 1 here; the callers
  // handle 0 before reaching this.
  return ptRecherche[e] ? ptRecherche[e]->tInvention[i - 1].Etat() : 0;
}

// 0 is allowed and means no invention, which callers treat as met; the upper bound is inclusive.
bool InventionValide(short i) { return i >= 0 && i <= NB_INVENTIONS_FLI; }

// Year an invention was found in a state (0 when not found).
int32_t AnneeTrouvee(int e, int i) {
  // Any status below INV_TROUVEE counts as not found and gives year 0.
  if (!ptRecherche[e] || StatutInvention(e, i) < INV_TROUVEE) return 0;
  // The year sits in bits 9 to 20 of DateTrouvee: shift by 9, keep 12 bits, giving 0 to 4095.
  return static_cast<int32_t>((static_cast<uint32_t>(ptRecherche[e]->tInvention[i - 1].DateTrouvee) >> 9) & 0xFFF);
}

// Invention i was found more than k years ago in some state.
bool TrouveeDepuis(short i, int k) {
  // No invention required: the condition always holds.
  if (i == 0) return true;
  for (int e = 0; e < NB_ETATS; ++e) {
    const int32_t a = AnneeTrouvee(e, i);
    // Strictly more than k years: found in 2100, year 2103, k = 2 gives 3 > 2 and true; k = 3
    // gives false. A year of 0 means not found and is skipped.
    if (a > 0 && cHorloge.Annee - a > k) return true;
  }
  return false;
}

// Condition 8: one of the player's states has unrest beyond a random draw.
bool TroublesJoueur() {
  // Checks only the player's states and returns at the first one in trouble.
  for (int e = 0; e < NB_ETATS; ++e) {
    if (!Joueur(e)) continue;
    const double n = Compte(e);
    // Unemployment above 40 % passes when its excess beats a draw below 20,000: a rate of 50,000
    // has an excess of 10,000.
    if (n > 40000 && n - 40000 > compat::rt_rand() % 20000) return true;
    const double exces = Mesure(e) - 33 * Autre(e);
    // Debt beyond 33 times cash is compared to u_random of the debt, clamped so the int conversion
    // cannot overflow. Example: debt 1000 and cash 10 give an excess of 670 against
    // u_random(1000).
    if (exces > 0 && exces > u_random(static_cast<int>(std::clamp(Mesure(e), 0.0, 2.0e9)))) return true;
  }
  return false;
}

// Capital state of a country; the player's first country for any other
// number.
int Capitale(int pays) {
  // Any invalid number falls back to the player's first country, or to country 0 if that is
  // invalid too.
  if (!PaysValide(pays)) pays = PaysValide(FirstPaysJoueur) ? FirstPaysJoueur : 0;
  // Column 2 of tNumEtat holds the capital, beside the first and last state.
  return tNumEtat[pays][2];
}

// Writes exactly 40 bytes with no terminator: a longer title is cut, a shorter one padded with
// spaces, and a null title gives 40 spaces.
void Ecrire40(uint8_t* dst, const char* titre) {
  std::memset(dst, ' ', TAILLE_TITRE_FLI);
  const size_t n = titre ? std::min<size_t>(std::strlen(titre), TAILLE_TITRE_FLI) : 0;
  std::memcpy(dst, titre, n);
}

// A null handle is skipped, so callers can pass windows that were never created.
void Repeindre(HWND h) {
  if (h) InvalidateRect(h, nullptr, TRUE);
}

// Plays the clip file; returns when it ends.
void JouerRvf(const char* chemin) {
  char tampon[1024];
  std::snprintf(tampon, sizeof tampon, "%s", chemin);
  GL_PlayRvfGDI(tampon, 1, 15);
}

// The player GoRvfPlayer calls; SetLecteurRvf replaces it.
LecteurRvf g_lecteur = JouerRvf;

}  // namespace

// Passing null restores JouerRvf; the previous player is returned so a caller can put it back
// afterwards.
LecteurRvf SetLecteurRvf(LecteurRvf lecteur) {
  LecteurRvf ancien = g_lecteur;
  g_lecteur = lecteur ? lecteur : JouerRvf;
  return ancien;
}

// The three end-of-game clips; ChooseFli follows each of them with GameOverSequence, and they also
// escape its one-clip-a-year limit.
bool FliDeFin(const char* nom) {
  return nom && (!std::strcmp(nom, "SKE25") || !std::strcmp(nom, "SKE26") || !std::strcmp(nom, "SKE27"));
}

// Scales rt_rand by 1/32768 and then by n.
int u_random(int n) { return static_cast<int>(compat::rt_rand() * (1.0 / 32768.0) * n); }

// An invalid country means the whole world, and counts as the player's.
bool PaysDuJoueur(int pays) {
  // This makes FliCandidat use the player's year and condition for such clips.
  if (!PaysValide(pays)) return true;
  for (int e = PremierEtat(pays); e <= DernierEtat(pays); ++e)
    if (Joueur(e)) return true;
  return false;
}

// True once some state in the range has status above 1. Number 0 is always met, and an invalid
// number never is.
bool InventionCree(short i, unsigned char pays) {
  if (i == 0) return true;
  if (!InventionValide(i)) return false;
  for (int e = PremierEtat(pays); e <= DernierEtat(pays); ++e)
    if (StatutInvention(e, i) > 1) return true;
  return false;
}

// True while at least one state in the range has status below 2, so it fails only once every state
// has it.
bool InventionNonCree(short i, unsigned char pays) {
  if (i == 0) return true;
  if (!InventionValide(i)) return false;
  for (int e = PremierEtat(pays); e <= DernierEtat(pays); ++e)
    if (StatutInvention(e, i) < 2) return true;
  return false;
}

// Returns 1 when condition c holds and 0 otherwise. An invention number outside 0 to
// NB_INVENTIONS_FLI shows a message and returns 0. Codes from 100 up test time since discovery:
// 105 requires both inventions to have been found more than 5 years ago.
int TestCondition(unsigned char c, unsigned char pays, short inv1, short inv2) {
  if (!InventionValide(inv1)) {
    MessageBoxA(hWndApp, "inv1 > nb_invention !!", "dans TestCondition", MB_OK);
    return 0;
  }
  if (!InventionValide(inv2)) {
    MessageBoxA(hWndApp, "inv2 > nb_invention !!", "dans TestCondition", MB_OK);
    return 0;
  }
  // inv2 = 0 means only inv1 is tested.
  if (c >= 100) return TrouveeDepuis(inv1, c - 100) && (inv2 == 0 || TrouveeDepuis(inv2, c - 100)) ? 1 : 0;
  const CPays* p = PaysValide(pays) ? ptPays[pays] : nullptr;
  // Unknown codes, 0 among them, fall to default and fail.
  switch (c) {
    // Any riot in a state of the country (all 31 states for an invalid one).
    case 1:
      for (int e = PremierEtat(pays); e <= DernierEtat(pays); ++e)
        if (Emeutes(e) != 0) return 1;
      return 0;
    case 2:
      return PaysValide(pays) && !TraiteFait(pays, 2);
    // Any war entry equal to 1; an invalid country has no row and fails.
    case 3:
      if (p)
        for (int32_t g : p->tGuerre)
          if (g == 1) return 1;
      return 0;
    // No treaty of any of the four types.
    case 4:
      return PaysValide(pays) && !TraiteFait(pays, 0) && !TraiteFait(pays, 1) && !TraiteFait(pays, 2) &&
             !TraiteFait(pays, 3);
    case 5:
      return PaysValide(pays) && !TraiteFait(pays, 1);
    case 6:
      if (p)
        for (const SConflit& k : p->tConflit)
          if (k.Flags != 0) return 1;
      return 0;
    case 7:
      return PaysValide(pays) && !TraiteFait(pays, 0);
    case 8:
      return TroublesJoueur();
    case 9: {
      const int e = Capitale(pays);
      // Capital held by the player, and either unemployment above 34 % or debt above 85 (1.7 × 50)
      // times cash.
      return Joueur(e) && (Compte(e) > 34000 || Mesure(e) > 1.7 * 50 * Autre(e));
    }
    case 10: {
      const int e = Capitale(pays);
      // The calm case: unemployment under 24 % and debt under 60 (1.2 × 50) times cash.
      return Joueur(e) && Compte(e) < 24000 && Mesure(e) < 1.2 * 50 * Autre(e);
    }
    case 11: {
      int n = 0;
      double somme = 0;
      for (int e = 0; e < NB_ETATS; ++e)
        if (Joueur(e)) ++n, somme += Emeutes(e);
      // Average riot level of the player's states, at least 0.25; false when the player holds
      // none.
      return n > 0 && somme / n >= 0.25;
    }
    case 12: {
      int32_t toutes = 0, explorees = 0;
      for (int e = 0; e < NB_ETATS; ++e) {
        if (!Joueur(e) || !ptEtat[e] || !ptEtat[e]->ParcellesT()) continue;
        CTableLong* t = ptEtat[e]->ParcellesT();
        for (int32_t i = 0; i < t->GetCount(); ++i) {
          ++toutes;
          if (CParcel::FromLongs(t->GetRecord(i)).Flags & 8) ++explorees;
        }
      }
      // At least a quarter of the player's parcels carry flag 8: 10 of 40 gives 40 >= 40, true.
      return toutes > 0 && explorees * 4 >= toutes;
    }
    case 13:
      // Always true.
      return 1;
    default:
      return 0;
  }
}

// A clip never played before, inside its year window (inclusive, so Annee 2050 with Duree 3 covers
// 2050 to 2053), whose condition holds and whose inventions are met. The player's countries use
// Annee and CondJoueur, the others AnneeAutre and CondAutre.
bool FliCandidat(int n, int annee) {
  if (n < 0 || n >= NB_FLI || FliJoue[n]) return false;
  const SFli& f = TableDesFli[n];
  // Evaluated last, only after the cheaper tests pass.
  auto inventions = [&f] {
    return InventionCree(f.Inv1, f.Pays) && InventionCree(f.Inv2, f.Pays) && InventionNonCree(f.InvNon, f.Pays);
  };
  if (PaysDuJoueur(f.Pays)) {
    return f.Annee <= annee && TestCondition(f.CondJoueur, f.Pays, f.Inv1, f.Inv2) == 1 &&
           annee <= f.Annee + f.Duree && inventions();
  }
  return TestCondition(f.CondAutre, f.Pays, f.Inv1, f.Inv2) == 1 && f.AnneeAutre <= annee &&
         annee <= f.AnneeAutre + f.Duree && inventions();
}

// Scans the whole table in order each time it is called.
void ChooseFli() {
  const int annee = cHorloge.Annee;
  bool joue = false;
  for (int n = 0; n < NB_FLI; ++n) {
    if (!FliCandidat(n, annee)) continue;
    const SFli& f = TableDesFli[n];
    // After one clip has played in this call, the remaining ones with Duree above 1 wait for a
    // later call; those in their last year and the end clips still play.
    if (joue && !FliDeFin(f.Nom) && f.Duree > 1) continue;
    GoRvfPlayer(f.Nom);
    // Recorded only after playback, which marks it played so FliCandidat never offers it again.
    PlayFli(static_cast<short>(n));
    joue = true;
    // Called after each end clip, and the scan then goes on.
    if (FliDeFin(f.Nom)) GameOverSequence();
  }
}

// Marks the clip played and pushes it at the head of the archive; the oldest record, at
// NB_LAST_FLI - 1, is lost.
void PlayFli(short n) {
  if (n < 0 || n >= NB_FLI) return;
  FliJoue[n] = 1;
  // The records overlap, hence memmove; every record moves down one slot.
  std::memmove(LastFli[1], LastFli[0], sizeof LastFli[0] * (NB_LAST_FLI - 1));
  uint8_t* r = LastFli[0];
  Ecrire40(r, TableDesFli[n].Titre);
  // Zero-filled, so a 4-digit year such as 2100 is stored as four digits and two NULs.
  char annee[TAILLE_TEXTE_FLI] = {};
  std::snprintf(annee, sizeof annee, "%d", static_cast<int>(cHorloge.Annee));
  std::memcpy(r + TAILLE_TITRE_FLI, annee, TAILLE_TEXTE_FLI);
  compat::store_le16(r + OFFSET_NUMERO_FLI, static_cast<uint16_t>(n));
}

// An out-of-range index returns a default record.
SArchiveFli LireArchiveFli(int e) {
  SArchiveFli a;
  if (e < 0 || e >= NB_LAST_FLI) return a;
  const uint8_t* r = LastFli[e];
  a.Numero = static_cast<int16_t>(compat::load_le16(r + OFFSET_NUMERO_FLI));
  a.Titre.assign(reinterpret_cast<const char*>(r), TAILLE_TITRE_FLI);
  // The two-argument string keeps the NUL in the set; a plain " \0" literal would stop at it and
  // trim only spaces.
  const size_t fin = a.Titre.find_last_not_of(std::string(" \0", 2));
  a.Titre.resize(fin == std::string::npos ? 0 : fin + 1);
  // The year is read up to its first NUL, at most 6 bytes.
  a.Annee.assign(reinterpret_cast<const char*>(r + TAILLE_TITRE_FLI),
                 strnlen(reinterpret_cast<const char*>(r + TAILLE_TITRE_FLI), TAILLE_TEXTE_FLI));
  return a;
}

// Resets every record: zeros, a blank title, and number FLI_VIDE.
void ViderArchiveFli() {
  for (uint8_t* r : LastFli) {
    std::memset(r, 0, TAILLE_LAST_FLI);
    Ecrire40(r, "");
    compat::store_le16(r + OFFSET_NUMERO_FLI, static_cast<uint16_t>(FLI_VIDE));
  }
}

// Replays without PlayFli, so neither FliJoue nor the archive order changes; it always returns 0.
int ArchiveLireFli(int e) {
  const SArchiveFli a = LireArchiveFli(e);
  if (!a.Vide()) GoRvfPlayer(TableDesFli[a.Numero].Nom);
  Updatetransparance1();
  return 0;
}

// SKE25 gives Crvf\SKE25fr.rvf before GetExtNameFile resolves it; a null name gives Crvf\fr.rvf.
std::string CheminFli(const char* nom) {
  char code[64];
  std::snprintf(code, sizeof code, "Crvf\\%sfr.rvf", nom ? nom : "");
  return GetExtNameFile(code);
}

// Draws a 4-pixel bevel, light top and left, dark right and bottom, each pass one pixel further
// in.
void CadreRvf() {
  if (!hWndRvf) return;
  HDC dc = GetDC(hWndRvf);
  if (!dc) return;
  RECT r;
  GetClientRect(hWndRvf, &r);
  HPEN clair = CreatePen(PS_SOLID, 1, RGB(140, 132, 140));
  HPEN sombre = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ ancien = SelectObject(dc, clair);
  for (int i = 0; i < 4; ++i) {
    const int g = r.left + i, h = r.top + i, d = r.right - 1 - i, b = r.bottom - 1 - i;
    SelectObject(dc, clair);
    MoveToEx(dc, g, b, nullptr);
    LineTo(dc, g, h);
    LineTo(dc, d + 1, h);
    SelectObject(dc, sombre);
    MoveToEx(dc, d, h + 1, nullptr);
    LineTo(dc, d, b);
    LineTo(dc, g, b);
  }
  // The old pen is selected back before the two created ones are deleted, because a pen still
  // selected into a DC must not be deleted.
  SelectObject(dc, ancien);
  DeleteObject(clair);
  DeleteObject(sombre);
  ReleaseDC(hWndRvf, dc);
}

void GoRvfPlayer(const char* nom) {
  // Centred from HRes and VRes; a failed creation leaves hWndRvf null, and the rest still runs.
  hWndRvf = CreateWindowExA(0, "NRRvf", nullptr, WS_CHILD, (HRes - 504) / 2, (VRes - 385) / 2, 520, 415,
                            hWndApp, nullptr, hInst, nullptr);
  // The library is pointed at the clip window before playback, and pointed back at the frame
  // afterwards.
  GL_SetHwnd(hWndRvf);
  GL_SethInstance(hInst);
  GL_SetErrorMode(2);
  if (hWndRvf) {
    ShowWindow(hWndRvf, SW_SHOW);
    SetWindowPos(hWndRvf, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    GetClientRect(hWndRvf, &hwndRectRvf);
  }
  FlagOnRvf = 1;
  const std::string chemin = CheminFli(nom);
  // The file is opened only to check that it exists; when it is missing nothing plays, but the
  // window is still created, destroyed and repainted around.
  HANDLE f = CreateFileA(chemin.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f != INVALID_HANDLE_VALUE) {
    CloseHandle(f);
    // The music state is saved, music stopped and kept off during the clip, then restored and
    // restarted.
    const int32_t musique = Musique_On;
    if (Musique_On) {
      MusicFadeOut();
      C_StopMusic();
    }
    Musique_On = 0;
    CadreRvf();
    g_lecteur(chemin.c_str());
    Musique_On = musique;
    if (Musique_On) DemarrerMusique();
  }
  if (hWndRvf) DestroyWindow(hWndRvf);
  hWndRvf = nullptr;
  // The library draws and reports on the frame again.
  GL_SetHwnd(hWndApp);
  FlagOnRvf = 0;
  // Repaints the windows the clip covered; null handles are skipped.
  for (HWND h : {hWndMap, hWndStatis, hWndthermometre5, hWndzoom2, hWndtheme3}) Repeindre(h);
}
