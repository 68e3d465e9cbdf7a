// The parcel window's lines for a parcel record and for an exploitation.
#include <cstdio>

#include "model/terre.h"

static void Ligne(SLigneParc& l, const char* texte, const char* action = nullptr, int code = AP_AUCUNE) {
  // A null text gives an empty line, and a long text is cut to fit Texte.
  std::snprintf(l.Texte, sizeof l.Texte, "%s", texte ? texte : "");
  l.Action = action;
  // The action code is kept only when an action label is given, so a line without an action always
  // carries AP_AUCUNE.
  l.Code = action ? code : AP_AUCUNE;
}

// With no site, there is no cancel action.
static const char* Annuler(const CChantier* site) { return site ? site->GetTxtInverse() : nullptr; }

// Actions are offered only while no work is under way; a line whose work
// is under way offers the cancelling of its site.
void CParcel::GetInfoParcel(SInfoParc& info, const char* ressource, const CChantier* site,
                            const char* nomSite) const {
  info = SInfoParc();
  const bool libre = !TravauxEnCours();
  // The two low bits of Flags hold the urbanisation state: 0 is untouched, 1 is under way, 2 is
  // urbanised and 3 is being undone.
  switch (Flags & 3) {
    case 1: Ligne(info.Ligne[0], " Urbanisation en cours", Annuler(site), AP_ANNULER); break;
    case 2: Ligne(info.Ligne[0], " Urbanisé", libre ? "Désurbaniser" : nullptr, AP_DESURBANISER); break;
    case 3: Ligne(info.Ligne[0], "Désurbanisation en cours", Annuler(site), AP_ANNULER); break;
    default: Ligne(info.Ligne[0], " Vierge", libre ? "Urbaniser" : nullptr, AP_URBANISER); break;
  }
  // Bit 4 marks exploration under way. Bit 8 marks a finished exploration that shows the resource,
  // or "Rien" when there is none.
  if (Flags & 4) Ligne(info.Ligne[1], " Exploration en cours", Annuler(site), AP_ANNULER);
  else if (Flags & 8) Ligne(info.Ligne[1], ressource ? ressource : "Rien");
  else Ligne(info.Ligne[1], " Inconnu", libre ? "Explorer" : nullptr, AP_EXPLORER);
  // Bit 0x20 marks an exploitation, and its line shows the site name given by the caller.
  if (Flags & 0x20) Ligne(info.Ligne[2], nomSite, Annuler(site), AP_ANNULER);
  else Ligne(info.Ligne[2], " Aucune.", libre ? "Construire" : nullptr, AP_CONSTRUIRE);
}

void LignesTerrainVierge(SInfoParc& info, bool constructible) {
  CParcel().GetInfoParcel(info, nullptr, nullptr, nullptr);
  // Only the third line changes: it loses its Construire action.
  if (!constructible) Ligne(info.Ligne[2], " Terrain inconstructible");
}

void LignesEtatEtranger(SInfoParc& info) {
  info = SInfoParc();
  static const char* const kLignes[NB_LIGNES_PARC] = {" Terre d'un autre État", " Travaux : inconnus",
                                                      " Sous-sol : inconnu", " Aucune action possible"};
  for (int i = 0; i < NB_LIGNES_PARC; ++i) Ligne(info.Ligne[i], kLignes[i]);
}

void CConst::GetInfoExplo(SInfoParc& info, const SFaitsExplo& faits, int32_t annee, const CChantier* site) const {
  info = SInfoParc();
  info.Titre = "Etat";
  char txt[64];
  if (faits.Produit) {
    std::snprintf(txt, sizeof txt, "%s: %d %s %s", faits.Produit, faits.Quantite, faits.Unite ? faits.Unite : "",
                  " par mois");
    Ligne(info.Ligne[0], txt);
  } else {
    Ligne(info.Ligne[0], "Rien");
  }
  // The exploitation is free when neither bit 0 (renovation) nor bit 1 (demolition) of Code is
  // set.
  const bool libre = !(Code & 3);
  const int32_t age = annee - AnneeConstruction;
  if (Code & 1) {
    Ligne(info.Ligne[1], " Rénovation en cours", Annuler(site), AP_ANNULER);
  } else {
    std::snprintf(txt, sizeof txt, "%d ans ", age);
    // Renovation is offered only past the age limit: 30 years against a limit of 25 offers it, 25
    // does not.
    Ligne(info.Ligne[1], txt, libre && age > faits.AgeRenovation ? "Rénover" : nullptr, AP_RENOVER);
  }
  if (Code & 2) {
    Ligne(info.Ligne[2], " Démolition en cours", Annuler(site), AP_ANNULER);
  } else {
    // For example, Etat 0.75 shows as " 75 %".
    std::snprintf(txt, sizeof txt, "%3.0f %%", Etat * 100.0);  // the condition 0..1 as a percentage
    Ligne(info.Ligne[2], txt, libre ? "Démolir" : nullptr, AP_DEMOLIR);
  }
}
