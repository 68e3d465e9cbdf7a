// The reader of the saved-game format, written apart from the game's code
// (Python struct): the blocks of a saved game, by name, offset and size.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "testutil.h"

namespace kvtest {

// Python script that walks the saved file from its start and stops at the first mismatch. It reads
// fixed-size blocks and CRLF-ended lines compared in cp1252, then a clock line that must split
// into six tab fields. Then come five countries, each with a 16-byte header holding the country
// number and its first and last state, followed by blocks for each state. Each state has four
// counted lists: a 4-byte count n, then n times 8, 16, 104 or 24 bytes, or nothing when n is 0; n
// = 3 in list 2 gives a 312-byte block. Leftover bytes fail; otherwise it prints one "name offset
// size" line per block.
inline const char* const kLecteur = R"PY(# -*- coding: cp1252 -*-
import struct, sys
d = open(sys.argv[1], 'rb').read()
pos = 0
out = []
def bloc(nom, n):
    global pos
    if n < 0 or pos + n > len(d):
        sys.exit('court: %s a %d' % (nom, pos))
    out.append((nom, pos, n))
    pos += n
def ligne(nom, attendu=None):
    global pos
    i = d.find(b'\r\n', pos)
    if i < 0:
        sys.exit('pas de fin de ligne: %s' % nom)
    if attendu is not None and d[pos:i] != attendu.encode('cp1252'):
        sys.exit('ligne differente: %s' % nom)
    out.append((nom, pos, i + 2 - pos))
    pos = i + 2
ligne('marque', 'Fichier de données Kalvenor.')
ligne('version', 'Version 1.00 16/11/97')
for n, t in [('lois', 88 * 124), ('tPaysTraite', 4), ('tTraiteStatus', 40), ('tAnneeTraite', 80),
             ('FirstPaysJoueur', 4), ('NumEtatSuivant', 4), ('tEtatSuivant', 10), ('tPaysJoueur', 20),
             ('tEtatJoueur', 33), ('tThemesJoueur', 16), ('tEspions', 80)]:
    bloc(n, t)
ligne('horloge1', 'Chrono\tJour semaine\tJour\tMois\tAnnée')
ligne('horloge2')
champs = d[out[-1][1]:out[-1][1] + out[-1][2] - 2].split(b'\t')
if len(champs) != 6:
    sys.exit('horloge')
for n, t in [('map', 4360), ('banque', 1108), ('tdDemande', 440), ('tdOffre', 440), ('dMaxDemandeOffre', 8),
             ('ethnie', 1296), ('religion', 256), ('parti', 384), ('presidence', 5 * 11),
             ('gouvernement', 62 * 11), ('revendicateurs', 155 * 11), ('espionnage', 5 * 11)]:
    bloc(n, t)
for p, (a, b) in enumerate([(0, 5), (6, 14), (15, 19), (20, 27), (28, 30)]):
    if pos + 16 > len(d):
        sys.exit('court: pays%d' % p)
    num, _, premier, dernier = struct.unpack_from('<iiii', d, pos)
    if (num, premier, dernier) != (p, a, b):
        sys.exit('pays %d: %r' % (p, (num, premier, dernier)))
    bloc('pays%d' % p, 15202)
    bloc('election%d' % (31 + p), 254)
    for e in range(a, b + 1):
        bloc('etat%d' % e, 1318)
        for k, taille in enumerate((8, 16, 104, 24)):
            if pos + 4 > len(d):
                sys.exit('court: compte')
            n, = struct.unpack_from('<I', d, pos)
            bloc('compte%d_%d' % (e, k), 4)
            if n:
                bloc('terres%d_%d' % (e, k), n * taille)
        bloc('gens%d' % e, 5350)
        bloc('compta%d' % e, 1566)
        bloc('recherche%d' % e, 964)
        bloc('election%d' % e, 254)
for n, t in [('tGrandChantier', 8), ('Musique_On', 4), ('Popup_On', 4), ('PlayerName', 256), ('bGouverneur', 4),
             ('bPresident', 4), ('SousTraitanceOn', 4), ('LastExploSelect', 4), ('FliJoue', 172),
             ('LastFli', 480), ('OrdiPassif', 4), ('GuerreEnCours', 4), ('DureeGuerre', 4),
             ('Pays_Attaquant', 4), ('Pays_Cible', 4)]:
    bloc(n, t)
if pos != len(d):
    sys.exit('octets en trop: %d' % (len(d) - pos))
for nom, o, n in out:
    print(nom, o, n)
)PY";

// One line printed by the script; its names hold no spaces, so whitespace reading splits each line
// into its three fields.
struct SBlocLu {
  std::string nom;
  size_t offset, taille;
};

// Runs the reader on the saved game at `chemin` (its files in `dossier`);
// empty on its failure, with its message in `erreur`.
inline std::vector<SBlocLu> ParcourirSauvegarde(const std::string& dossier, const std::string& chemin,
                                                std::string* erreur = nullptr) {
  const std::string script = dossier + "/lecteur.py";
  // The script is written again from kLecteur on every call.
  write_file(script, std::string(kLecteur));
  const std::string sortie = dossier + "/blocs.txt";
  // Standard output goes to blocs.txt and the script's exit message goes to blocs.txt.err.
  std::string cmd = "python3 '" + script + "' '" + chemin + "' > '" + sortie + "' 2> '" + sortie + ".err'";
  int rc = std::system(cmd.c_str());
  // Filled whatever the outcome; after a sys.exit with a message, it holds that message.
  if (erreur) *erreur = read_text(sortie + ".err");
  std::vector<SBlocLu> blocs;
  // Any nonzero status, from the script or from the shell, gives an empty list; the script prints
  // nothing until every check has passed.
  if (rc != 0) return blocs;
  std::istringstream in(read_text(sortie));
  // Reading stops at the first line that does not parse as a name and two numbers.
  SBlocLu b;
  while (in >> b.nom >> b.offset >> b.taille) blocs.push_back(b);
  return blocs;
}

// The offset of the block `nom`, or npos.
inline size_t OffsetBloc(const std::vector<SBlocLu>& blocs, const std::string& nom) {
  // A linear scan that returns the first match. The script's names are distinct, including the
  // countries' election31 to election35 beside the states' election0 to election30.
  for (const SBlocLu& b : blocs)
    if (b.nom == nom) return b.offset;
  return std::string::npos;
}

}  // namespace kvtest
