// What the model asks of the shell and the dialogue system.
//
// The model never draws and never touches a window: whenever it needs the
// interface (a refresher, the time display, the newspaper window, music, the
// run flags) it calls the host installed with SetModelHost.  The shell
// implements it; tests install a recording fake.  Without a host every call
// does nothing and the run flags read 0.
#pragma once

#include <cstdint>

struct SRequete;  // the 16-byte request record of an adviser

constexpr int NB_PROGRAMME = 20;  // items of the election panel

// An entry of the election panel's programme (a 14-byte record).
struct SBoutonElection {
  uint32_t OnOff = 0;
  uint16_t Poids = 1;
  double Changement = 0;  // proposed change, in percent
};

// The election window and the selection, which the shell holds (its
// globals of these names are this record's fields): the programme the
// player sets with its subjects' marks, the window open, the election's
// level, the law table of the programme filled, the selected state and
// country, and the selection to return to once the election is settled.
// The elections open, read and close the window through it; they act on
// the election it shows.
struct SFenetreElection {
  SBoutonElection BoutonsElectionsOnOff[NB_PROGRAMME];
  int32_t SujetImportant = 0;  // a subject of the programme is marked important
  int32_t SujetOcculte = 0;    // a subject of the programme is hidden
  int32_t Election_On = 0;     // an election window is open
  int32_t NiveauElec = 0;      // 1 country election, 2 state election
  int32_t LoisElec_On = 0;     // the programme's law table was filled from the state
  int32_t NumEtatSelect = 0;
  int32_t NumPaysSelect = 0;
  int32_t OldSelection = 0;

  // A game that begins (loaded, or new from the start state) has no
  // election waiting and a programme of its own: a saved game holds
  // neither.  The selection is the game's to set.
  void NouvellePartie() {
    for (SBoutonElection& b : BoutonsElectionsOnOff) b = SBoutonElection{};
    SujetImportant = SujetOcculte = 0;
    Election_On = 0;
    LoisElec_On = 0;
  }
};

struct IModelHost {
  virtual ~IModelHost() = default;

  // Globals of the shell that the clock reads.
  virtual bool Modal() { return false; }           // bModal
  virtual int32_t GetRunFlags() { return 0; }      // RunFlags
  virtual bool DialogueOuvert() { return false; }  // dial_ouvert
  virtual void SetRunFlags(int32_t flags) { (void)flags; }

  // Starts an adviser dialogue (CDialogue::StartDialogue): 0 when one is
  // already running or the script cannot start.
  virtual int StartDialogue(SRequete* requete) { (void)requete; return 0; }

  // The shell's side of the adviser dialogues.
  // DispoJoueur: the player's availability (1-10).
  virtual int DispoJoueur() { return 5; }
  // An urgent subject: the dialogue window is selected (NumHWinTrans = 31,
  // adviser selection and icon) before its dialogue starts.
  virtual void SelectionnerDialogue() {}
  // A request of priority 10 arrived in the queue (the urgent notice).
  virtual void AvisUrgent() {}
  // A treaty dialogue opens: NumHWinTrans saved and set to 31, the
  // transparency updated, the adviser selection and icon and
  // DialogueTraites set.
  virtual void OuvrirDialogueTraite() {}
  // A treaty dialogue ended: ReponseTraiteDia (country, kind, f), then the
  // information flag, the information window, dial_ouvert = 1, the saved
  // NumHWinTrans back and the transparency updated.
  virtual void ReponseTraiteDia(int pays, int genre, int f) { (void)pays; (void)genre; (void)f; }

  // Selection state of the interface, read by the map's status text.
  virtual bool CurseurCarteNormal() { return true; }  // the map cursor is the plain one
  virtual int Niveau() { return 0; }                   // selection level
  virtual bool EtatSelectionne(int etat) { (void)etat; return false; }  // tEtatSelect

  // The election window and the selection: the shell's; without a shell,
  // one record the model keeps for the runs without a window.
  virtual SFenetreElection& FenetreElection();

  // Music: feeds the stream before a long run of days (Musique_On, then
  // C_LoadBlockMusic until it returns 0).
  virtual void NourrirMusique() {}

  // Time display of the information window: the three bttime rectangles
  // invalidated and painted at once, the day button's text ("Sam 1") and,
  // at a change of year, the year button's text ("2001").
  virtual void AfficherJour(const char* txtJour) { (void)txtJour; }
  virtual void AfficherAnnee(const char* txtAnnee) { (void)txtAnnee; }

  // Year change: the year's cinematic clip and the yearly scripted events.
  virtual void ChooseFli() {}
  virtual void RunEventAn() {}
  // Scripted monthly events, run every day; non-zero stops a multi-day run.
  virtual int RunEventMois() { return 0; }

  // Refreshers.
  virtual void UpdateDialog() {}
  virtual void UpdateMap() {}
  virtual void Update_Dispo_info() {}
  virtual void UpdateStatis() {}
  virtual void Updateinfo6() {}
  virtual void Updatethermometre5() {}
  virtual void UpdateParcelle() {}  // the parcel panel

  // Shows the newspaper of a state at once: the shell sets NumEtatSelect to
  // the state for the duration of its Journal call and restores it.
  virtual void Journal(int etat) { (void)etat; }

  // Loads the atlas picture of the world view (a TGA of the data disc,
  // coded name such as "Catlasgui.tga") into pbmAtlas; false on failure,
  // with the last error text set.
  virtual bool ChargerAtlas(const char* nom) { (void)nom; return true; }

  // The election window and the selection (the shell's globals Niveau and
  // NumHWinTrans): EffaceJournal; the election entry of PaysStatSelect set
  // and CreateElecWin; the selection level set; the overlay closed
  // (ExitDialog); NumHWinTrans set to a page and the overlay opened on it
  // (Updatetransparance1).
  virtual void EffaceJournal() {}
  virtual void CreateElecWin() {}
  virtual void SetNiveau(int niveau) { (void)niveau; }
  virtual void ExitDialog(int n) { (void)n; }
  virtual void OuvrirTransparence(int page) { (void)page; }

  // A message box with the error icon (caption, text), as the model shows
  // its few immediate errors.
  virtual void MessageErreur(const char* titre, const char* texte) { (void)titre; (void)texte; }
};

// The installed host (never null: a host that does nothing by default).
IModelHost& ModelHost();
// Installs a host (null restores the default); returns the previous one.
IModelHost* SetModelHost(IModelHost* host);
