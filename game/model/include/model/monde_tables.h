// The small world tables shared by the countries, the world and the shell:
// countries and their states, names, the player's holdings and career,
// espionage placements, treaties and the war globals.  Their layouts are
// fixed here once; the saved game writes them in these sizes.
#pragma once

#include <cstdint>

#include "model/journal.h"  // NB_ETATS

constexpr int NB_PAYS = 5;
constexpr int ACTEUR_PAYS = 31;  // actor numbers 31-35 are the countries

// First, last and capital state of each country (NUMETAT bytes 0, 1, 2).
extern const uint8_t tNumEtat[NB_PAYS][3];
// Country of each state (33 bytes: states 0-30 and two spare bytes).
extern const uint8_t tPaysEtat[33];
// The NUMETAT value of a country: byte 0 first, byte 1 last, byte 2 capital.
uint32_t NumEtatPays(int pays);
// Country of a state (0-4), or 0xFF for a number outside 0-30.
unsigned char GetPaysEtat(unsigned char etat);

// Names of the states and countries (CP1252 texts).
extern const char* const ttEtat[NB_ETATS];
extern const char* const ttPays[NB_PAYS];

// --- the player's holdings (saved) ---
extern int32_t tPaysJoueur[NB_PAYS];  // non-zero: the player holds the country
extern uint8_t tEtatJoueur[33];       // non-zero: the player holds the state
extern int32_t FirstPaysJoueur;
extern int32_t bPresident;
extern int32_t bGouverneur;
extern uint8_t tThemesJoueur[16];
extern char PlayerName[256];

// Career sequence: codes s (gain state s), 0x80 | s (become president of
// the state's country and gain s), 0xF0 | c (gain country c), 0xFF end.
// The saved field is 10 bytes; memory keeps the longest start sequence
// (country 0's, 12 bytes) whole.
constexpr int TAILLE_ETAT_SUIVANT = 16;
constexpr int TAILLE_ETAT_SUIVANT_SAUVE = 10;
extern int32_t NumEtatSuivant;
// The last position a career can reach: the end mark of the longest start
// sequence (country 0's).
constexpr int32_t NumEtatSuivantMax = 11;
extern uint8_t tEtatSuivant[TAILLE_ETAT_SUIVANT];
extern const uint8_t* const ptEtatSuivant[NB_PAYS];  // start sequences, 0xFF-terminated
// Starts the career of a country: copies its start sequence, terminator
// included, and sets the position to 0.
void InitEtatSuivant(int pays);
// After a load of the 10 saved bytes: the tail of the start sequence whose
// first 10 bytes match is put back (country 0's last two codes).
void RestaurerEtatSuivant();

// Espionage placements: per country, 4 flags (one per theme).  80 bytes.
extern int32_t tEspions[NB_PAYS][4];

// The start choices 1-5 of a new game: the country and the state whose
// governor the player becomes (a choice out of range is taken as the
// nearest).
struct SDepartJeu {
  int pays, etat;
};
SDepartJeu DepartJeu(int choix);
// A new career: the player governs that state alone, his country's career
// sequence starts, his spies are on his own country.
void CommencerCarriere(const SDepartJeu& depart);

// Treaties: per country, 8 kinds (TestTraite kinds 0-7): a status byte
// and the year signed (16 bits).  40 and 80 bytes.
constexpr int NB_TRAITES = 8;
extern uint8_t tTraiteStatus[NB_PAYS][NB_TRAITES];
extern int16_t tAnneeTraite[NB_PAYS][NB_TRAITES];
extern uint8_t tPaysTraite[4];  // treaty partners, 0xFF for an empty place
extern uint8_t tPaysImpExp[NB_PAYS - 1];

// Fills tPaysTraite with the countries the player does not hold (when a
// presidency is held; at most 4), 0xFF in the empty places; returns the count.
int InitPaysTraite();
// The other countries than the given one, in order.
void InitPaysImpExp(int pays);

// War globals (saved).
extern int32_t OrdiPassif;     // years during which the computer does not attack
extern int32_t GuerreEnCours;  // a war runs
extern int32_t DureeGuerre;    // years of the running war
extern int32_t Pays_Attaquant;
extern int32_t Pays_Cible;

// Clears the holdings, career, espionage, treaties and war globals.
void ResetTablesMonde();
