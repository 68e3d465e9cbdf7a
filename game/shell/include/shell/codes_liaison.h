// Codes shared by the panel layouts and the data-binding callbacks.
//
// A zone record names what it shows by 16-bit item ids: below 0x8000 a
// literal (a colour, a sprite, a range, a number), from 0x8000 on
// (variable code << 8) | index.  Every callback has its own table of
// variable codes, and one code means different things in different
// callbacks, so each table has its own prefix:
//   O_  GetOnOff        C_  GetColor       S_  Getspr
//   K_  GetSprCurseur   N_  GetNbItem      R_  GetRange
//   V_  GetValeur and SetValeur            T_  GetTexte
// The layout sources (data/panneaux/*.txt) name these codes; mkdata refuses
// a source that names a code missing here, and the callbacks switch on the
// same enumerators, so the two cannot drift apart.
//
// The lists are X-macros X(name, code): the enumerations and the name
// tables below are both made from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// ---- GetOnOff: is the zone placed and drawn ----------------------------------
#define KV_CODES_ONOFF(X)                                                                 \
  X(O_STAT_PARC, 0x80)          /* parcel statistic i has a value */                    \
  X(O_PARC_CHANTIER, 0x81)      /* the parcel under the cursor is a building site */    \
  X(O_LIGNE_EXPLO, 0x82)        /* country line i / exploitation kind i offered */      \
  X(O_LOI_NOMMEE, 0x83)         /* law i of the page has a name */                      \
  X(O_REPONSE, 0x84)            /* the running dialogue offers answer i */              \
  X(O_REQUETE, 0x85)            /* the presidency has request i */                      \
  X(O_SELECTION_JOUEUR, 0x86)   /* the selected state / country is the player's */      \
  X(O_MANQUE, 0x87)             /* 0: workers missing, 1: products missing */           \
  X(O_INVENTION_TROUVEE, 0x88)  /* invention i is found */                              \
  X(O_INVENTION_POSSIBLE, 0x89) /* invention i is found or can be researched */         \
  X(O_ESPION, 0x8A)             /* a spy placement of the selected country */           \
  X(O_TRAITE_PARTENAIRE, 0x8B)  /* 0: the page's partner is held, 1: it is not */       \
  X(O_INTERLOCUTEUR, 0x8C)      /* an adviser is chosen (4, 5: variants) */             \
  X(O_RECHERCHE_LIBRE, 0x8D)    /* research slot i is free and an invention chosen */   \
  X(O_INVENTION_TROUVEE_SEL, 0x8E) /* the chosen invention is found */                  \
  X(O_GRAND_CHANTIER, 0x8F)     /* large-works slot i is taken */                       \
  X(O_CONSTRUCT_SELECT, 0x90)   /* an exploitation kind is being chosen */              \
  X(O_VILLE_SELECT, 0x91)       /* a city is selected */                                \
  X(O_PRESIDENT, 0x92)          /* the player plays as president */                     \
  X(O_GOUVERNEUR, 0x93)         /* the player plays as governor */                      \
  X(O_BOUTON_ELEC, 0x94)        /* election subject i is shown */                       \
  X(O_LOIS_ELEC, 0x95)          /* the election's law copy is in use */                 \
  X(O_CONFIRMATION, 0x96)       /* pending confirmation (0: none) */                    \
  X(O_GRANDS_CHANTIERS, 0x97)   /* some large-works slot is taken */                    \
  X(O_TRAITE, 0x98)             /* treaty partner i exists */                           \
  X(O_ELEC_ACTIF, 0xC0)         /* election subject i is on */                          \
  X(O_TELEX_ATTENTE, 0xC1)      /* telexes wait for the selected state */               \
  X(O_VIDEO_SOUSTRAITANCE, 0xC2) /* 0: a video plays; 1: sub-contracting possible */    \
  X(O_ROLE, 0xC3)               /* 0 president, 1 governor, 2 not president, 3 not governor */ \
  X(O_CONFIRMER, 0xD0)          /* a confirmation is asked */                           \
  X(O_ERREUR_CHARGEMENT, 0xD1)  /* the typed load name was not found */                 \
  X(O_SON, 0xD2)                /* sound is on */                                       \
  X(O_SANS_SON, 0xD3)           /* sound is off */                                      \
  X(O_SAUVEGARDES, 0xD4)        /* 0: saved games exist, else: none */

// ---- GetColor: colour numbers ---------------------------------------------------
#define KV_CODES_COULEUR(X)                                                             \
  X(C_COMPTE, 0x80)         /* account line i: its flag */                            \
  X(C_PARCELLE, 0x81)       /* site or ordinary parcel */                             \
  X(C_TOTAL_JOUEUR, 0x82)   /* sign of the player's world total i */                  \
  X(C_SCORE_ELEC, 0x83)     /* sign of election score line i */                       \
  X(C_BUDGET, 0x84)         /* sign of budget line i */                               \
  X(C_SIGNE_COMPTE, 0x90)   /* sign of V_COMPTE i */                                  \
  X(C_SIGNE_DEPENSE, 0x93)  /* sign of V_DEPENSE i */                                 \
  X(C_SIGNE_TABLE, 0x94)    /* positive share / sign of V_TABLE_COMPTE i */

// ---- Getspr: sprite numbers -----------------------------------------------------
#define KV_CODES_SPRITE(X)                                                              \
  X(S_NIVEAU, 0x80)         /* zoom bar tabs */                                       \
  X(S_THEME, 0x81)          /* theme bar tabs */                                      \
  X(S_THERMO, 0x82)         /* gauge arrows */                                        \
  X(S_INFO, 0x83)           /* information buttons */                                 \
  X(S_GLOBE, 0x84)          /* the turning globe */                                   \
  X(S_TRAITE, 0x85)         /* treaty i of the page's partner made */                 \
  X(S_GRAND_CHANTIER, 0x86) /* large-works slot i */                                  \
  X(S_TETE, 0xA0)           /* adviser heads */                                       \
  X(S_OBJECTIF, 0xA5)       /* target light of account line i */                     \
  X(S_INVENTION, 0xB4)      /* invention buttons */                                   \
  X(S_ELEC, 0xC0)           /* election subject switch */                             \
  X(S_SUJET, 0xC1)          /* election subject state */                              \
  X(S_OPTION, 0xC2)         /* option switches */

// ---- GetSprCurseur: cursor index --------------------------------------------------
#define KV_CODES_CURSEUR(X) X(K_JOUEUR, 0x80) /* pointing hand over the player's state */

// ---- GetNbItem: rows of a list or series -------------------------------------------
#define KV_CODES_NBITEM(X)                                                              \
  X(N_ETATS, 0x80)  /* states of the selected country (0 at world level) */           \
  X(N_ETATS2, 0x81) /* the same */

// ---- GetRange: upper end of a gauge or slider ---------------------------------------
#define KV_CODES_RANGE(X)                                                               \
  X(R_PAYS_TOTAL, 0x80)    /* largest country total for the market */                \
  X(R_ETATS_PAYS, 0x81)    /* the country's largest state income or spending */     \
  X(R_FLOTTANT, 0x82)      /* 2 x the larger of V_COMPTE 12 and 11 */                \
  X(R_COMPTE_TOTAL, 0x83)  /* an accounts total of the state */                      \
  X(R_SALAIRES, 0x84)      /* wages and the largest lines */                         \
  X(R_DEFENSE, 0x85)       /* the state's defence total */                           \
  X(R_RECHERCHE, 0x86)     /* 1.1 x the largest research spending */                 \
  X(R_VILLES, 0x87)        /* the state's city spending */                           \
  X(R_LIGNES, 0x88)        /* 1.05 x the largest of five account lines */            \
  X(R_PLAN, 0x89)          /* yearly plan of account line i */                      \
  X(R_POLLUTION, 0x8A)     /* 50 x the pollution removed last year */                \
  X(R_POP_PAYS, 0x8B)      /* 1.05 x the country's planned population */             \
  X(R_POP_ETAT, 0x8C)      /* the state's population */                              \
  X(R_AGES, 0x8D)          /* 1.1 x the largest of V_NB_GENS 0, 2-6 */               \
  X(R_PARCELLE, 0x8E)      /* the cursor parcel's third value, else 100 */           \
  X(R_70, 0x8F)            /* 70, the best rating of a city */                      \
  X(R_BESOIN_VILLE, 0x90)  /* building needs of the cursor city */                   \
  X(R_MAX_CONST, 0x91)     /* most buildings of kind i */                            \
  X(R_LOI, 0x92)           /* span of law i of the page */                           \
  X(R_60000, 0x93)         /* 60000 */                                               \
  X(R_RECH_PAYS, 0x94)     /* the country's research goal */                         \
  X(R_10, 0x95)            /* 10 */                                                  \
  X(R_VOLUME, 0x96)        /* 0: volume, else music */                               \
  X(R_POP_MONDE, 0x97)     /* the world's planned population */                      \
  X(R_POP_ETATS, 0x98)     /* 1.1 x the largest state population of the country */   \
  X(R_COMPTES, 0x99)       /* 1.1 x the largest of six account lines */              \
  X(R_ELEC_BILAN, 0x9A)    /* election balance maxima */                             \
  X(R_ELEC_PROG, 0x9B)     /* election programme maxima */                           \
  X(R_BUDGET, 0x9C)        /* 1.1 x the largest budget line */                       \
  X(R_PAYS_ELEC, 0x9D)     /* 1.05 x the largest country figure */                   \
  X(R_ETATS_TOTAL, 0x9E)   /* 1.05 x the largest state total */

// ---- GetValeur / SetValeur: values ----------------------------------------------------
#define KV_CODES_VALEUR(X)                                                              \
  X(V_PAYS_TOTAL, 0x80)     /* country i's market total, thousands */                 \
  X(V_ETAT_RECETTES, 0x81)  /* state i of the country: income, thousands */           \
  X(V_ETAT_FLOTTANT, 0x82)  /* a float of the state record (slider) */                \
  X(V_ETAT_DEPENSES, 0x83)  /* state i of the country: spending, thousands */         \
  X(V_TOTAL_JOUEUR, 0x84)   /* the player's world total i */                          \
  X(V_SCORE_ELEC, 0x85)     /* election score line i */                               \
  X(V_ORIENTATION, 0x86)    /* 0 political, 1 religious orientation */                \
  X(V_BUDGET, 0x87)         /* budget line i, thousands */                            \
  X(V_25, 0x89)             /* 25 */                                                  \
  X(V_COMPTE, 0x90)         /* account and tax line i, thousands */                   \
  X(V_TAUX, 0x91)           /* state rate i, percent (slider) */                      \
  X(V_MARCHE_PAYS, 0x92)    /* market share of product i (slider) */                  \
  X(V_DEPENSE, 0x93)        /* research, defence, service and trade line i */         \
  X(V_TABLE_COMPTE, 0x94)   /* value i of the account table */                        \
  X(V_PAYS_FLOTTANT, 0x95)  /* a float of country i */                                \
  X(V_POLLU_ETATS, 0x96)    /* city pollution of state i of the country */            \
  X(V_POLLU_VILLES, 0x97)   /* city pollution of the state */                         \
  X(V_POLLUTION, 0x98)      /* the state's pollution figures */                       \
  X(V_PARCELLE, 0x99)       /* the cursor parcel's value */                           \
  X(V_CONSTRUCTION, 0x9A)   /* requested city buildings of kind i (slider) */         \
  X(V_PAYS_DEMO, 0x9B)      /* country i's population figure */                       \
  X(V_NIV_RECHERCHE, 0x9C)  /* research level: 0 the selection, 1 + p country p */    \
  X(V_SOMME_PAYS, 0x9D)     /* sums over the country / cursor city values */          \
  X(V_AGES, 0x9F)           /* people by age band, hired, unemployed */               \
  X(V_CLASSEMENT, 0xA0)     /* rankings over the player's states */                   \
  X(V_NB_GENS, 0xA1)        /* the state's population */                              \
  X(V_CHOMAGE, 0xA2)        /* unemployment rate of category i */                     \
  X(V_SALAIRE, 0xA3)        /* wage of category i (slider) */                         \
  X(V_BUDGET_PART, 0xA4)    /* budget-area share i (slider) */                        \
  X(V_FLAG_COMPTE, 0xA5)    /* flag word of account line i */                         \
  X(V_VILLE, 0xA6)          /* a value of the cursor city */                          \
  X(V_VILLE_NB, 0xAB)       /* a count of the cursor city */                          \
  X(V_LOI, 0xB1)            /* law i of the page (slider) */                          \
  X(V_MORAL, 0xB2)          /* morale and research figures */                         \
  X(V_NB_REQUETES, 0xB3)    /* waiting requests */                                    \
  X(V_GENS_ETAT, 0xB5)      /* population of state i of the country */                \
  X(V_PERF_RECH, 0xB7)      /* research performance of sector i */                    \
  X(V_ZERO, 0xB8)           /* 0 */                                                   \
  X(V_CHOMAGE_ETAT, 0xB9)   /* unemployment of state i of the country */              \
  X(V_TUTORIEL, 0xBA)       /* tutorial step (slider) */                              \
  X(V_HAUTEUR_REQUETES, 0xBB) /* height of the request pile, pixels */                \
  X(V_REPRESENTATIVITE, 0xBC) /* representativity of party / group i */              \
  X(V_MARCHE, 0xBD)         /* market demand and supply of product i */               \
  X(V_MARCHE_TAUX, 0xBE)    /* market rate of product i (slider) */                   \
  X(V_ELEC_PROG, 0xD0)      /* election programme line i (slider) */                  \
  X(V_VOLUME, 0xD1)         /* 0: music volume; else wanted wage i (slider) */        \
  X(V_SALAIRE_VOULU, 0xD5)  /* wanted wage of category i (slider) */                  \
  X(V_FACTEUR_PROD, 0xD6)   /* production factor line i */                           \
  X(V_ETAT_POURCENT, 0xD7)  /* a state value as a percentage */                       \
  X(V_VRES, 0xFE)           /* screen height */                                       \
  X(V_HRES, 0xFF)           /* screen width */

// ---- GetTexte: texts ----------------------------------------------------------------
#define KV_CODES_TEXTE(X)                                                               \
  X(T_INTERFACE, 0x80)      /* interface word i */                                    \
  X(T_PAYS, 0x81)           /* country name i */                                      \
  X(T_MILLIERS, 0x82)       /* "%s M#" of a thousands value */                        \
  X(T_ETAT, 0x83)           /* state name i */                                        \
  X(T_RESULTAT_GC, 0x84)    /* result text of large works */                         \
  X(T_MONTANT, 0x85)        /* "%s M#" of an amount */                                \
  X(T_UNITE_PAGE, 0x86)     /* a number with the page's unit word */                  \
  X(T_PRODUIT, 0x87)        /* product name i */                                      \
  X(T_BATIMENT, 0x88)       /* building kind i */                                     \
  X(T_EXPLO, 0x89)          /* exploitation kind i */                                 \
  X(T_SECTEUR, 0x8A)        /* economic sector i */                                   \
  X(T_MARCHE, 0x8B)         /* a market rate of the page's partner */                 \
  X(T_DEPENSES_AN, 0x8C)    /* "Dépenses en %d" */                                    \
  X(T_RECETTES_AN, 0x8D)    /* "Recettes en %d" */                                    \
  X(T_OBJECTIF, 0x8E)       /* percentage, amount or "Obj: %d" */                     \
  X(T_ANNEE, 0x8F)          /* the year */                                            \
  X(T_COMPTE, 0x90)         /* V_COMPTE i with Mille */                               \
  X(T_POURCENT_SIGNE, 0x91) /* "%s %%", "+%s %%" */                                   \
  X(T_DEPENSE_VILLES, 0x92) /* the state's city spending */                           \
  X(T_DEVISE, 0x93)         /* "%s #" of an amount */                                 \
  X(T_QUANTITE, 0x94)       /* quantity of product i with its unit */                 \
  X(T_PAYS_FLOTTANT, 0x95)  /* V_PAYS_FLOTTANT i with Mille */                        \
  X(T_INTERFACE2, 0x96)     /* interface word 256 + i */                              \
  X(T_TITRE_AN, 0x97)       /* title i with last year: budget, accounts, year end */  \
  X(T_TONNES, 0x98)         /* "%s T" */                                              \
  X(T_ETHNIE, 0x99)         /* ethnic group i */                                      \
  X(T_KM, 0x9A)             /* "%s Km" */                                             \
  X(T_PAYS_DEMO, 0x9B)      /* V_PAYS_DEMO i with Mille */                            \
  X(T_POURCENT_9C, 0x9C)    /* "%s %%" of V_NIV_RECHERCHE */                          \
  X(T_NOMBRE_MOT, 0x9D)     /* a number and an interface word */                      \
  X(T_PERFORMANCE, 0x9E)    /* the population's performance */                       \
  X(T_EFFECTIF, 0x9F)       /* V_AGES i with Mille */                                 \
  X(T_CAT_POP, 0xA0)        /* population category i */                               \
  X(T_NB_GENS, 0xA1)        /* V_NB_GENS with Mille */                                \
  X(T_CHOMAGE, 0xA2)        /* "%s %%" of V_CHOMAGE i */                              \
  X(T_VALEUR_ETAT, 0xA3)    /* "%s M#" of V_DEPENSE i in thousands */                 \
  X(T_POURCENT_ENTIER, 0xA4) /* "%d %%", "+%d %%" */                                  \
  X(T_STAT_PARC, 0xA5)      /* parcel statistic i: label */                           \
  X(T_STAT_PARC2, 0xA6)     /* parcel statistic i: value */                           \
  X(T_TITRE_PARC, 0xA7)     /* title of the parcel window */                          \
  X(T_TITRE_CHANTIER, 0xA8) /* title of the current building site */                 \
  X(T_DESC_CHANTIER, 0xA9)  /* description of the current building site */           \
  X(T_FICHE_EXPLO, 0xAA)    /* card: 0 kind chosen, 1 parcel's */                      \
  X(T_VILLE_NB, 0xAB)       /* V_VILLE_NB i with Mille */                             \
  X(T_VILLE, 0xAC)          /* name of the cursor city */                             \
  X(T_RELIGION, 0xAD)       /* religion i */                                          \
  X(T_EXPLO_COURT, 0xAE)    /* exploitation kind i, short */                          \
  X(T_LOI, 0xAF)            /* name of law i of the page */                           \
  X(T_TEXTE, 0xB0)          /* one of 14 texts */                                     \
  X(T_LOI_TEXTE, 0xB1)      /* value text of law i of the page */                     \
  X(T_FICHE_PERSO, 0xB2)    /* card of the person in dialogue */                      \
  X(T_NB_REQUETES, 0xB3)    /* waiting requests with Mille */                         \
  X(T_INFO_ETAT, 0xB4)      /* state name of the information */                       \
  X(T_GENS_ETAT, 0xB5)      /* V_GENS_ETAT i with Mille */                            \
  X(T_DESC_INVENTION, 0xB6) /* description / objective / shortages */                 \
  X(T_DIALOGUE_LISTE, 0xB7) /* entry selected in the dialogue's list */               \
  X(T_PAYS2, 0xB8)          /* country name i */                                      \
  X(T_CHOMAGE_ETAT, 0xB9)   /* "%s %%" of V_CHOMAGE_ETAT i */                         \
  X(T_PAYS_SELECT, 0xBA)    /* the selected country's name */                         \
  X(T_ETAT_SELECT, 0xBB)    /* the selected state's name */                           \
  X(T_VILLE_SELECT, 0xBC)   /* the cursor city's name */                              \
  X(T_DISPO, 0xBD)          /* the availability text */                               \
  X(T_JOUEUR, 0xBE)         /* the player's name and figures */                       \
  X(T_REQUETES, 0xC0)       /* waiting requests against the maximum */                \
  X(T_DATE, 0xC1)           /* 1 year, 2 month, 3 day */                              \
  X(T_SELECTION, 0xC2)      /* "Pays :" / "Etat :" and the name */                    \
  X(T_PARTI, 0xC3)          /* party i */                                             \
  X(T_ANNEE_NOMBRE, 0xC4)   /* the year with a number */                              \
  X(T_PARTENAIRE, 0xC5)     /* partner country of treaty i */                         \
  X(T_STATUT_TRAITE, 0xC6)  /* treaty status of the page's partner */                 \
  X(T_RECHERCHE_SLOT, 0xC7) /* research slot i */                                     \
  X(T_STATUT_INVENTION, 0xC8) /* status of the chosen invention */                    \
  X(T_ELEC_CHANGE, 0xD0)    /* "%d %%" of the change of election line i */            \
  X(T_NOM_SAUVEGARDE, 0xD1) /* the save name field */                                 \
  X(T_PAYS_CHIFFRE, 0xD2)   /* a figure of the state's country */                     \
  X(T_PAYS_CHIFFRE2, 0xD3)  /* another figure of the state's country */               \
  X(T_POURCENT_MOIS, 0xD4)  /* "%d %%" of a monthly value */                          \
  X(T_VALEUR, 0xD5)         /* a formatted value */                                   \
  X(T_ANNEE_TEXTE, 0xD6)    /* "%s %d" with the year */                               \
  X(T_NOM_ETAT, 0xD7)       /* state name i */                                        \
  X(T_VIDE, 0xEE)           /* empty text */

#define KV_ENUM_CODE(name, code) name = code,
enum CodeOnOff : uint8_t { KV_CODES_ONOFF(KV_ENUM_CODE) };
enum CodeCouleur : uint8_t { KV_CODES_COULEUR(KV_ENUM_CODE) };
enum CodeSprite : uint8_t { KV_CODES_SPRITE(KV_ENUM_CODE) };
enum CodeCurseur : uint8_t { KV_CODES_CURSEUR(KV_ENUM_CODE) };
enum CodeNbItem : uint8_t { KV_CODES_NBITEM(KV_ENUM_CODE) };
enum CodeRange : uint8_t { KV_CODES_RANGE(KV_ENUM_CODE) };
enum CodeValeur : uint8_t { KV_CODES_VALEUR(KV_ENUM_CODE) };
enum CodeTexte : uint8_t { KV_CODES_TEXTE(KV_ENUM_CODE) };
#undef KV_ENUM_CODE

// The item id of a variable code and its index.
constexpr uint16_t ItemId(uint8_t code, uint8_t index) {
  return static_cast<uint16_t>((code << 8) | index);
}
constexpr bool EstVariable(int32_t id) { return (id & 0xFFFF) >= 0x8000; }
constexpr uint8_t CodeDe(int32_t id) { return static_cast<uint8_t>((id >> 8) & 0xFF); }
constexpr uint8_t IndexDe(int32_t id) { return static_cast<uint8_t>(id & 0xFF); }

// ---- colour numbers of the panels -------------------------------------------------
// Entries of the panels' palette (the colour table of their sprite banks).
// The callbacks and the control use 2, 9, 11, 13, 16-19; the others are the
// layouts' own.  Entries 32-63 are the same colours lightened: the shading
// of gauge and slider tracks adds 32 to an index.
enum CouleurPanneau : uint8_t {
  COUL_NOIR = 0,          // black; transparent in sprites
  COUL_BLANC = 1,
  COUL_BISEAU_CLAIR = 2,  // light edge of a bevel
  COUL_FOND = 3,          // panel background
  COUL_FOND_CLAIR = 4,    // raised area, list rows
  COUL_TITRE = 5,         // titles
  COUL_TEXTE = 6,         // ordinary text
  COUL_TEXTE_PALE = 7,    // secondary text
  COUL_BOUTON = 8,        // face of a text button
  COUL_BISEAU_SOMBRE = 9, // dark edge of a bevel
  COUL_JAUGE = 10,        // gauge and slider bars
  COUL_NEGATIF = 11,      // a negative or missing value
  COUL_ALERTE = 12,       // warnings
  COUL_POSITIF = 13,      // a positive value
  COUL_ENERGIE = 14,      // sector and chart colours
  COUL_EAU = 15,
  COUL_PARCELLE = 16,     // an ordinary parcel
  COUL_ACTIF = 17,        // positive share; pressed button text; hover frame
  COUL_TEXTE_BOUTON = 18, // button text; a building site
  COUL_SELECTION = 19,    // frame of a selected or checked zone
  COUL_CADRE = 20,        // panel frame lines
  COUL_GRILLE = 21,       // chart grid
  COUL_AGRICULTURE = 22,  // sector and chart colours
  COUL_INDUSTRIE = 23,
  COUL_SERVICES = 24,
  COUL_RESSOURCES = 25,
  COUL_SOCIAL = 26,
  COUL_PAYS0 = 27,        // the countries' colours, 27-31
  NB_COULEURS_PANNEAU = 32,
};

// ---- names for the layout sources --------------------------------------------------
struct NomCode {
  const char* nom;
  uint8_t code;
};

// One table per callback family (in the order of the enumerations above).
enum class FamilleCode : uint8_t { OnOff, Couleur, Sprite, Curseur, NbItem, Range, Valeur, Texte, Nb };

struct TableCodes {
  FamilleCode famille;
  const NomCode* codes;
  size_t nb;
};
// The tables of every family.
const TableCodes& CodesDe(FamilleCode famille);
// The code of a name within a family; false when the family has none.
bool ChercherCode(FamilleCode famille, std::string_view nom, uint8_t* code);
// The name of a code within a family; null when unknown.
const char* NomDeCode(FamilleCode famille, uint8_t code);
// Colour names (COUL_...) for the layout sources.
bool ChercherCouleur(std::string_view nom, uint8_t* couleur);
