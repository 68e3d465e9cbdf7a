// The game's answers to the countries and the world about the states and
// their populations (IPaysEtats), through ptEtat.  Elections, attacks and
// state gains belong to modules still to come: their answers stay the
// neutral ones of IPaysEtats.
#pragma once

#include "model/pays_etats.h"

class CPaysEtatsEtats : public IPaysEtats {
 public:
  CCompta* Compta(int etat) override;
  void EtatBilan(int etat) override;
  void EtatRunAn(int etat) override;
  void EtatReset(int etat) override;
  int EtatSave(int etat, HANDLE h) override;
  int EtatLoad(int etat, HANDLE h) override;
  void EtatInitGeo(int etat) override;
  void EtatDeclarerGuerre(int etat, int attaquant) override;
  void EtatCessezLeFeu(int etat, int attaquant) override;
  float EtatAttaque(int etat, int frappe, float force, int arme) override;  // etat_politique.cpp
  bool EtatIsDesequilibre(int etat) override;
  float EtatValeurSujet(int etat, UIdSujet sujet) override;
  int32_t EtatPollutionVilles(int etat) override;
  float EtatNbConst(int etat, int k) override;
  float EtatEfficaciteConst(int etat, int k) override;
  double EtatProdRecherche(int etat) override;
  float EtatForceEspion(int etat) override;
  uint32_t EtatEmploi(int etat, int c) override;
  float EtatEmploiRempli(int etat, int c) override;
  double Personnes(int etat) override;
  void AjouterPersonnes(int etat, double n) override;
  uint32_t GetNbGens(int etat, int c) override;
  float GetMoral(int etat) override;
  float GetFecondite(int etat) override;
  void SetFecondite(int etat, float f) override;
  double SalairesAn(int etat) override;
  double NbChercheurs(int etat) override;
  void Assassiner(int etat, int c, int32_t n) override;
  int PremierAge(int etat, int c) override;
  int DernierAge(int etat, int c) override;
  uint32_t NbAge(int etat, int c, int age) override;
  void DeplacerAge(int de, int vers, int c, int age, uint32_t n) override;
};
