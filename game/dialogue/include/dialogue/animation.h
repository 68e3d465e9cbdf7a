// The face animation and lip sync of a speaking adviser.  Window timer 1 of
// the face window (50 ms, TimerRunAnim) drives everything: while the voice
// plays it reads the voice's play position, looks a few ticks ahead in the
// phrase's lip-sync list and starts the morph moves of the coming phoneme's
// mouth shape; it blinks and raises the brows now and then.  When the voice
// has ended the ticks keep the face alive (blinks, slight head turns) and
// start the voice of the next queued phrase (CDialogue::PrepareLecturePhrase).
//
// Voice and lip-sync files are read under the data disc's root: the name
// "francais\homme\fra0057" gives "<disc>\francais\homme\fra0057.wav" and
// ".syc".  A missing file shows "Fichier non trouve : <name>", a broken one
// "Fichier incorrect : <name>", captioned "RB Error !!", and the phrase goes
// on without it.
//
// So that a broken file never stops a conversation: a lip-sync list of
// fewer than two entries is refused, and the list's cursor and its
// look-ahead stay inside the list; a phrase without a list (or whose list
// was refused) plays without lip sync and ends when its voice has played
// out; the voice loads only its data chunk, cut to the file; a voice below
// 1000 Hz is refused.  The play request repeats only until the voice is
// heard, so a voice that has ended is never started again.  No key pauses
// the ticks: the main thread goes on while a face speaks.  The voice's
// sound buffer is freed when its phrase ends.
#pragma once

#include <cstdint>
#include <vector>

#include <compat/win32.h>

#include "dialogue/voix.h"

// The voice's sound slot (DirectSound slot 0 of the game library).
struct IVoixDialogue {
  virtual ~IVoixDialogue() = default;
  // Loads the samples of the file (checked format) into the slot.
  virtual bool Charger(const char* chemin, const SFormatVoix& format) = 0;
  virtual void Jouer() = 0;          // once
  virtual bool Joue() = 0;           // playing now
  virtual uint32_t Position() = 0;   // play position in bytes (0 once a voice has played out)
  virtual void Liberer() = 0;        // stopped and freed
};

// The face engine, on the speaker's head.
struct SPositionSommet {
  float x, y, z;
};
struct IVisageDialogue {
  virtual ~IVisageDialogue() = default;
  // The head's vertices at rest (vertex 0 first), magnets of the sex set.
  virtual std::vector<SPositionSommet> InitDataMorph(uint8_t sexe) = 0;
  virtual void CloseDataMorph() = 0;
  virtual void InitMorph(uint8_t aimant, float fx, float fy, float fz, int16_t pas) = 0;
  virtual void Morphing() = 0;
  virtual void DirectMorph(int32_t sommet, int16_t x, int16_t y, int16_t z) = 0;
  virtual int32_t GetObs(int axe) = 0;  // camera angle, 0 X, 1 Y, 2 Z
  virtual void PutObs(int axe, int32_t angle) = 0;
  virtual void NouvelleImage() = 0;     // one frame into the face surface
};
// Install a voice or face (null: the game library's slot 0, the face engine
// on pDialogue's surface); the previous one.
IVoixDialogue* SetVoixDialogue(IVoixDialogue* voix);
IVisageDialogue* SetVisageDialogue(IVisageDialogue* visage);

// Phoneme table: the seven magnet moves of each phoneme.
struct SMouvementAimant {
  uint8_t Aimant;
  float fx, fy, fz;
};
extern const SMouvementAimant (&phoneme)[NB_PHONEMES][7];

// ---- state ----------------------------------------------------------------
extern uint8_t SexeVisage;            // the speaker's sex (1 a woman)
extern int32_t flag_synchro;          // a phrase is under way (timer set)
extern int16_t fin;                   // the current phrase's voice has ended
extern int16_t first_of_the_first;    // no phrase started yet in this run
extern std::vector<SEntreeSynchro> liste_pho;  // the phrase's list (N + 10 entries), empty: none
extern size_t curseur_pho;            // the cursor in it
extern SFormatVoix wavheader;         // the current voice
extern int32_t voix_chargee;          // the voice is in the slot
extern int32_t voix_entendue;         // the voice has been heard playing
extern int32_t ancienne_trame, temps_de_retour;
extern int16_t synchro_parti, cligne, sourcil;
extern int32_t head_mov_original_X, head_mov_original_Y, head_mov_original_Z;
extern int32_t head_mov_decal_X, head_mov_decal_Y, head_mov_decal_Z;
extern int16_t head_mov_sens_X, head_mov_sens_Y, head_mov_sens_Z;  // 1 down, 2 up, 5 still
extern int16_t delai_de_mouvement;
extern uint8_t DelayPlayVoice;
extern uint8_t DelayBlitHead3D;       // the face is shown while above 2
extern std::vector<SPositionSommet> coord;  // the head's vertices at rest

// Every global back to its value at start (a new run, tests).
void ReinitAnimation();

// ---- the animation ---------------------------------------------------------
void CommenceLecturePhrase(const char* nom);
void TermineLecturePhrase(uint8_t restart_camera);
void CALLBACK TimerRunAnim(HWND hwnd, UINT msg, UINT_PTR id, DWORD temps);
int16_t AffSynchro();
void InitSynchro(const char* nom);
int16_t test_vide();
void MorphPhoneme(int num, int pas);
void RestartVisage();
void RestartCamera();
void CligneDesYeux(int16_t chance);
void BougeLesSourcils();
void MouvementDeTeteX();
void MouvementDeTeteY();
void MouvementDeTeteZ();
void MouvementHorsDialogue();
