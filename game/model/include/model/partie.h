// A whole game: what the saved game holds of the shell and of the player's
// situation, the hooks the load needs from the shell, the saved-game list,
// and the building of the model's objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int TAILLE_FLI_JOUE = 172;
constexpr int NB_LAST_FLI = 10;
constexpr int TAILLE_LAST_FLI = 48;

// What the saved game holds of the shell's own state: the popup switch, the
// last exploitation kind chosen, the clips played and the archive list (10
// records of 48 bytes, kept as bytes).  The save holds it here; the shell
// reaches it through this one record (its globals of these names are the
// record's fields).
struct SInterfaceSauvee {
  int32_t Popup_On = 0;
  int32_t LastExploSelect = 0;
  uint8_t FliJoue[TAILLE_FLI_JOUE] = {};
  uint8_t LastFli[NB_LAST_FLI][TAILLE_LAST_FLI] = {};
};
extern SInterfaceSauvee InterfaceSauvee;

// --- land management global (saved; tGrandChantier in etat_terres.h) ---
extern int32_t SousTraitanceOn;

// What a load asks of the shell.  Without a host: no sound, nothing shown.
struct IPartieHote {
  virtual ~IPartieHote() = default;
  virtual bool SonActif() { return false; }  // SoundOn
  virtual void JouerMusique() {}             // the music table's current track
  virtual void ArreterMusique() {}           // C_StopMusic
  virtual void DetruireFenetreParcelle() {}  // DestroyWinParc
};
IPartieHote& PartieHote();
IPartieHote* SetPartieHote(IPartieHote* hote);  // null restores the default

// Resets the map's geography and every state.
void ResetGame();

// --- what the shell changes of the player's situation (the saved game
// holds it: the shell does it through these, never by writing the tables) ---
// The name the player typed, cut to PlayerName and ended with a zero.
void NommerJoueur(const char* nom);
// The player holds nothing: no country, no state, neither president nor
// governor; the first country 0.
void OublierJoueur();
// Every state shown as the player's (the map of a victory).
void DonnerTousLesEtats();
// The treaty of a kind with a country accepted: its mark, and the theme of
// espionage it opens; or its year recorded (the current year).
void AccepterTraite(int pays, int genre);
void DaterTraite(int pays, int genre);
// The sub-contracting of the player's sites switched on or off.
void ChoisirSousTraitance(bool on);

// The saved-game list of the save and load panel.
struct STableSave {
  std::vector<std::string> Noms;  // without ".sav", ascending byte order
  int Courant = 0;                // the entry written last
  bool Vide = true;               // no saved game: one entry " "
};
extern STableSave TableSave;
// Lists "D1saves\*.sav" (only names a player could have typed: a file
// named otherwise is not listed), making the folder when it is missing and
// removing what saves stopped on the way left there; the save and load
// fields then show the newest save (written last) and stand on its entry.
void InitTableSave();
// The save field and the load field: the text shown, and the entry of the
// list that Valider writes or reads (the two agree but while a name is
// typed in the save field, NewSave).
extern char txtNomSave[256];
extern char txtNomLoad[256];
extern int32_t index_ecriture;
extern int32_t index_lecture;
// The entry of a name in the list as the file system compares names
// (without regard to case), searched from the end; -1 when none.
int ChercherSauvegarde(const char* nom);
// Makes the saves folder of the install folder when it is missing.
void CreerDossierSaves();

// A name typed for a saved game keeps it inside the saves folder: letters,
// digits, blanks, '-', '_', accented letters; no separator, no "..", no
// control character, not empty, at most kMaxNomSauvegarde characters.
// Empty text when it is fine, else what to tell the player.
constexpr int kMaxNomSauvegarde = 10;
const char* RefusNomSauvegarde(const char* nom);
// The name under which the saved-games list offers a file of the saves
// folder ("a.b.sav" is "a.b"): its name up to the last '.', for a file
// that ends in ".sav" (any case) under a name RefusNomSauvegarde takes;
// empty for a file the list passes over.
std::string NomOffert(const std::string& fichier);
// The path of a saved game of that name ("D1saves\<nom>.sav" expanded);
// "" for a name RefusNomSauvegarde refuses.
std::string CheminSave(const char* nom);

// Builds the model's global objects (map, groups, persons, countries,
// world, research; the states when their class is present) and frees them.
// CreerModele(nullptr) builds a map without grids (no data disc needed).
void CreerModele(bool avecCartes = false);
void DetruireModele();

// The sample world's start state: CreerModele, then the sample laws, group
// shares, persons (drawn from the runtime's generator seeded with 1), the
// holdings and career of a new game and the clock on 1 January 2000.
void CreerPartieExemple(bool avecCartes = false);
