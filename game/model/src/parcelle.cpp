// Parcel actions: proposing, launching and cancelling building sites.
#include "model/parcelle.h"

#include "model/horloge.h"
#include "model/host.h"
#include "model/journal.h"
#include "model/map.h"

// For a renovation, the age is the number of years since the building's construction year. Other
// kinds, or a parcel without a building record, use 0.
void ProposerChantier(ITerresEtat& etat, int32_t parcelle, uint16_t code) {
  int age = 0;
  CConst c;
  if (GenreChantier(code) == CH_RENOVER && LireConst(etat.Consts(), parcelle, c))
    age = cHorloge.Annee - c.AnneeConstruction;
  etat.InitChantierCour(code, age, parcelle);
}

void Amenager(ITerresEtat& etat, int32_t p) { ProposerChantier(etat, p, CODE_URBANISER); }
void DesAmenager(ITerresEtat& etat, int32_t p) { ProposerChantier(etat, p, CODE_DESURBANISER); }
void Explorer(ITerresEtat& etat, int32_t p) { ProposerChantier(etat, p, CODE_EXPLORER); }

void Demolir(ITerresEtat& etat, int32_t p) {
  CConst c;
  // The building type sits above bit 9 of the building code, so a code of (5 << 9) | 2 gives the
  // demolition code 0x205 and the renovation code 0x305. Nothing is proposed when no building
  // record exists.
  if (LireConst(etat.Consts(), p, c)) ProposerChantier(etat, p, static_cast<uint16_t>((c.Code >> 9) | 0x200));
}

void Renover(ITerresEtat& etat, int32_t p) {
  CConst c;
  if (LireConst(etat.Consts(), p, c)) ProposerChantier(etat, p, static_cast<uint16_t>((c.Code >> 9) | 0x300));
}

void Construire(ITerresEtat& etat, int32_t p, int typeExplo) {
  // Puts the low byte of the exploitation type under 0x100, so type 5 gives 0x105.
  ProposerChantier(etat, p, static_cast<uint16_t>((typeExplo & 0xFF) + 256));
}

// Keeps the low 14 bits of the cell and replaces bits 14 and 15. A null map or grid, or a parcel
// out of range, is ignored.
static void MarquerCellule(CMap* map, int32_t p, uint16_t bits) {
  if (map && map->pGeo && p >= 0 && p < MAP_CELLULES)
    map->pGeo[p] = static_cast<uint16_t>((map->pGeo[p] & 0x3FFF) | bits);
}

int LancerChantier(ITerresEtat& etat, CMap* map) {
  const CChantier site = ChantierCour;
  const int32_t p = site.Parcelle;
  const int genre = site.Genre();
  CConst c;
  // An existing building gets bit 1 for a demolition and bit 0 for a renovation. Otherwise a
  // parcel record is created when missing, with its cell bits 14 and 15 set to 01, and it is
  // flagged by kind.
  if (LireConst(etat.Consts(), p, c)) {
    if (genre == CH_DEMOLIR) c.Code |= 2;
    if (genre == CH_RENOVER) c.Code |= 1;
    EcrireConst(etat.Consts(), c);
  } else {
    CParcel parc;
    if (!LireParcel(etat.Parcelles(), p, parc)) {
      parc = CParcel();
      parc.Parcelle = p;
      MarquerCellule(map, p, 0x4000);
    }
    if (genre == CH_CONSTRUIRE) parc.Flags |= 0x20;
    if (genre == CH_URBANISER || genre == CH_DESURBANISER) parc.Flags |= 0x1;
    if (genre == CH_EXPLORER) parc.Flags |= 0x4;
    EcrireParcel(etat.Parcelles(), parc);
  }
  etat.NewChantier(site);
  IModelHost& host = ModelHost();
  host.UpdateParcelle();
  host.Update_Dispo_info();
  host.UpdateStatis();
  host.Updatethermometre5();
  if (genre == CH_CONSTRUIRE) {
    // The duration is the goal divided by the workers in whole numbers: 120 over 8 gives 15, and
    // no workers gives 0.
    const int mois = site.Ouvriers ? static_cast<int>(site.But / site.Ouvriers) : 0;
    cJournal.AddNewTelex(120, etat.NumEtat(), etat.NomTypeExplo(site.Code & 0xFF), mois, -1);
  }
  return 1;
}

// A construction cancelled turns into a built exploitation marked for
// demolition (its cell becomes an exploitation cell, bits 14-15 = 10), and
// its site into that demolition, whose goal is the work done.
int InverseChantier(ITerresEtat& etat, CMap* map, int32_t p) {
  CChantier site;
  // Returns 0 when the parcel has no site. Otherwise the function always returns 1.
  if (!LireChantier(etat.Chantiers(), p, site)) return 0;
  CParcel parc;
  const bool aParcelle = LireParcel(etat.Parcelles(), p, parc);
  if (site.Code == CODE_URBANISER && aParcelle) {
    parc.Flags |= 2;
    EcrireParcel(etat.Parcelles(), parc);
  } else if (site.Genre() == CH_CONSTRUIRE) {
    CConst c;
    c.Parcelle = p;
    // The code gets the demolition bit 2, plus 4 when the parcel had flag 8.
    c.Code = static_cast<uint16_t>((site.Code << 9) | 2 | (aParcelle && (parc.Flags & 8) ? 4 : 0));
    c.AnneeConstruction = static_cast<uint16_t>(cHorloge.Annee);
    c.Etat = c.Second = 0;
    EcrireConst(etat.Consts(), c);
    MarquerCellule(map, p, 0x8000);
    if (aParcelle) EffacerRecord(etat.Parcelles(), p);
  }
  const int genre = site.Genre();
  if (site.Inverse()) {
    CConst c;
    // The mask 0xFEDA clears bits 0, 2, 5 and 8, which removes the kind flags set when the site
    // was launched. After a cancelled construction the parcel record is already gone, so only the
    // site is removed.
    if (genre != CH_RENOVER && LireParcel(etat.Parcelles(), p, parc)) {
      parc.Flags &= 0xFEDA;
      EcrireParcel(etat.Parcelles(), parc);
    } else if (genre == CH_RENOVER && LireConst(etat.Consts(), p, c)) {
      c.Code &= static_cast<uint16_t>(~3);
      EcrireConst(etat.Consts(), c);
    }
    EffacerRecord(etat.Chantiers(), p);
  } else {
    EcrireChantier(etat.Chantiers(), site);
  }
  ModelHost().UpdateParcelle();
  return 1;
}
