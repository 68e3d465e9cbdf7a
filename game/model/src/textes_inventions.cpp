// Names, objectives and descriptions of the 48 inventions.
#include "model/textes.h"

// These three tables share one index per invention, so the name, objective and description at
// index a describe the same invention. They must be edited together.
const char* const ttNomInvention[NB_INVENTIONS] = {
    "Bactéries et champignons antipollution", "Kit Autarcique", "Ozone artificiel", "Réacteur Tokamak",
    "Usine orbitale", "Cargo A.D.V.", "Supraconducteur", "NetWatcher", "Prothèse osseuse Bio-Synthétique",
    "Chirurgie Virtuelle", "Prothèse Bionique", "Interféron Viral Partiel 1", "Psychochimie", "Projet SETI",
    "Programme de consultation mondiale", "Psychanalyse du travail", "Projet SETO", "Nouveaux Animaux",
    "Projecteur sonique", "Fusion Froide", "Ile Artificielle", "Capteur Solaire Orbital", "Astroport 1",
    "Programme Maison Automatique", "Armure sous-dermique", "Vaccin radical",
    "Autorégéneration de tissus vivants", "Robot chirurgical", "Traducteur temps réel",
    "Ville Transcontinentale", "Ecole Verte", "Hyperlecture", "Projecteur d'images mentales",
    "Intelligence de l'eau", "Concrétiseur de rêves", "Nouveaux Matériaux", "Bébés à la carte",
    "Bombe mentale", "Vaccin virus extraterrestre", "Empathie", "Ville Martienne", "Astro-Tourisme",
    "Communication avec l'animal", "Thérapie anti-violence", "Astroport 2", "Tour céleste", "Androïde",
    "Intelligence Artificielle",
};

// One objective sentence per invention, in the same order as ttNomInvention.
const char* const ttObjectifInvention[NB_INVENTIONS] = {
    "Dépolluer les sols et les eaux par des organismes vivants.",
    "Rendre nos soldats indépendants de tout ravitaillement.",
    "Reconstituer la couche d'ozone au-dessus de nos terres.",
    "Maîtriser la fusion nucléaire pour produire une énergie abondante.",
    "Installer nos premières usines en orbite.",
    "Relier nos ports par un cargo à décollage vertical.",
    "Transporter l'énergie sans aucune perte.",
    "Surveiller et protéger nos réseaux de communication.",
    "Remplacer les os brisés par une matière vivante.",
    "Opérer à distance, sans erreur possible.",
    "Remplacer un membre perdu par un membre meilleur.",
    "Protéger la population contre les virus connus.",
    "Soigner l'esprit par des molécules sur mesure.",
    "Écouter le ciel à la recherche d'autres civilisations.",
    "Consulter chaque citoyen du globe en temps réel.",
    "Réconcilier l'employé avec son travail.",
    "Explorer les grands fonds océaniques.",
    "Créer des espèces d'élevage plus productives.",
    "Doter notre armée d'une arme sonore.",
    "Produire de l'énergie à température ambiante.",
    "Gagner sur la mer des terres nouvelles.",
    "Capter l'énergie du soleil depuis l'espace.",
    "Ouvrir la route de l'orbite à nos navettes.",
    "Mettre la maison au service de ses habitants.",
    "Protéger le soldat sous sa propre peau.",
    "Vaincre la plupart des maladies d'une seule injection.",
    "Permettre au corps de se réparer lui-même.",
    "Confier les opérations délicates à des robots.",
    "Abolir la barrière des langues.",
    "Bâtir des cités à l'échelle des continents.",
    "Enseigner au contact de la nature.",
    "Lire et assimiler plus vite que jamais.",
    "Projeter les images de la pensée.",
    "Comprendre la mémoire de l'eau pour mieux la traiter.",
    "Fabriquer ce que l'on imagine.",
    "Construire plus léger et plus solide.",
    "Choisir les qualités de nos enfants.",
    "Briser la volonté de l'ennemi sans un coup de feu.",
    "Nous protéger contre les maux venus d'ailleurs.",
    "Ressentir ce que ressent autrui.",
    "Fonder une ville sur Mars.",
    "Ouvrir l'espace aux voyageurs.",
    "Dialoguer avec les animaux.",
    "Guérir la violence.",
    "Multiplier les liaisons avec l'orbite.",
    "Relier le sol à l'espace par un ascenseur.",
    "Confier le travail pénible aux androïdes.",
    "Créer une machine qui pense.",
};

// One longer description per invention, again in ttNomInvention's order. NB_INVENTIONS sizes all
// three tables, so a missing entry would leave a null pointer in the tail of the table.
const char* const ttDescriptionInvention[NB_INVENTIONS] = {
    "Des bactéries et des champignons sélectionnés dévorent hydrocarbures et métaux lourds. Nos sols retrouvent leur fertilité.",
    "Eau recyclée, vivres concentrés et micro-générateur: le soldat emporte tout ce qu'il lui faut pour tenir des mois.",
    "Des stations d'altitude libèrent un ozone de synthèse qui referme peu à peu les trous de la couche protectrice.",
    "Un anneau magnétique confine un plasma à des millions de degrés. L'énergie produite alimente des villes entières.",
    "En apesanteur, les cristaux poussent parfaits et les alliages se mélangent sans défaut. L'industrie prend de la hauteur.",
    "Le cargo à décollage vertical se pose partout, sans port ni piste. Le commerce y gagne en vitesse et en souplesse.",
    "Des matériaux sans résistance électrique transportent le courant sans perte, de la centrale jusqu'à l'usine.",
    "Des programmes de veille patrouillent nos réseaux et traquent les intrus avant qu'ils ne frappent.",
    "Une matière de synthèse colonisée par les cellules du patient remplace l'os et se confond avec lui.",
    "Le chirurgien opère dans un monde virtuel; ses gestes sont reproduits au micron près sur le patient.",
    "Bras et jambes artificiels répondent à la pensée et surpassent les membres d'origine. Un luxe, pour l'instant.",
    "Un fragment d'interféron viral stimule les défenses de l'organisme contre les virus connus.",
    "Des molécules taillées sur mesure corrigent les troubles de l'humeur sans les effets des anciens traitements.",
    "De grandes antennes écoutent le ciel jour et nuit. Le contribuable se demande ce qu'on espère entendre.",
    "Chaque foyer est relié à un réseau de vote permanent: le citoyen donne son avis sur tout, à tout moment.",
    "Des psychanalystes en entreprise aident chacun à trouver sa place. Les conflits reculent, la productivité grimpe.",
    "Bathyscaphes et robots sous-marins explorent les abysses et y découvrent des ressources insoupçonnées.",
    "La génétique donne naissance à des animaux d'élevage plus robustes et plus productifs. L'éthique fait grise mine.",
    "Un faisceau sonore concentré désoriente l'adversaire. Arme redoutable, à manier avec précaution.",
    "Une réaction de fusion obtenue à température ambiante: l'énergie devient presque gratuite.",
    "Des plates-formes flottantes couvertes de terre accueillent cultures, exploitations et quartiers d'habitation.",
    "D'immenses panneaux en orbite captent le soleil sans interruption et renvoient l'énergie vers la Terre.",
    "Une première base de lancement régulière ouvre l'orbite aux navettes de transport.",
    "La maison règle la lumière, la chaleur, les courses et le ménage. Ses habitants se reposent.",
    "Une fine couche de fibres implantée sous la peau arrête lames et projectiles.",
    "Un vaccin polyvalent prépare l'organisme à la plupart des maladies infectieuses.",
    "Le corps apprend à reconstituer ses tissus blessés. L'espérance de vie s'en trouve allongée.",
    "Des robots d'une précision absolue opèrent jour et nuit, sans fatigue ni tremblement.",
    "Un petit appareil traduit instantanément toutes les langues parlées du globe.",
    "Des villes continues s'étirent sur des milliers de kilomètres le long de grands axes rapides.",
    "L'école sort des murs: on apprend au grand air, en cultivant et en construisant.",
    "Des techniques de lecture accélérée permettent d'assimiler un livre en quelques minutes.",
    "Un casque lit les images que forme le cerveau et les projette sur un écran.",
    "L'eau garde la trace de ce qu'elle a traversé. Cette mémoire guide une dépollution plus efficace.",
    "Une machine fabrique l'objet que l'on imagine, sans plan ni outil.",
    "Alliages et composites nouveaux allègent les constructions tout en les rendant plus solides.",
    "Les parents choisissent les qualités de leur enfant avant sa naissance. Les délires ne sont pas loin.",
    "Une onde mentale sape le moral des troupes ennemies. On joue avec le feu.",
    "Un vaccin protège contre des virus dont l'origine reste un mystère.",
    "Un traitement éveille la faculté de ressentir les émotions d'autrui. La violence recule.",
    "Sous de grands dômes pressurisés, les premiers colons cultivent le sol martien.",
    "Croisières orbitales et séjours lunaires: l'espace devient une destination de vacances.",
    "Des interfaces traduisent les signaux des animaux. Les éleveurs en apprennent beaucoup.",
    "Une thérapie supprime les pulsions violentes. Encore faut-il savoir à qui l'appliquer.",
    "Une seconde base de lancement multiplie les liaisons avec l'orbite.",
    "Un câble tendu jusqu'à l'orbite porte un ascenseur: l'espace est à quelques heures du sol.",
    "Des androïdes prennent en charge les travaux pénibles. Les syndicats s'inquiètent.",
    "Une machine raisonne, apprend et décide. Reste à savoir ce qu'elle pense de nous.",
};

#include <string>

#include "model/recherche.h"

// Each research domain is a chain of 12 inventions, each needing the one
// before it, dearer and later as the chain goes on.
const char* TexteInventionsExemple() {
  // The text is built on the first call and kept. Later calls return the same buffer without
  // rebuilding it.
  static std::string texte;
  if (!texte.empty()) return texte.c_str();
  // Per invention, these hold its place in its domain's chain, its domain and the 1-based number
  // of the invention it needs. An invention missing from tNumInventionDomaine keeps 0 in all
  // three.
  int rang[NB_INVENTIONS] = {}, domaine[NB_INVENTIONS] = {}, precedent[NB_INVENTIONS] = {};
  // Four domains of 12 inventions fill the 48 slots. Each invention is expected to appear in
  // exactly one slot, or a later slot overwrites its values.
  for (int d = 0; d < 4; ++d)
    for (int k = 0; k < 12; ++k) {
      int a = tNumInventionDomaine[d][k];
      rang[a] = k;
      domaine[a] = d;
      // The prerequisite is stored as number + 1, matching the 1-based Numero column, so 0 means
      // no prerequisite. That is the case for the first invention of each chain.
      precedent[a] = k == 0 ? 0 : tNumInventionDomaine[d][k - 1] + 1;
    }
  // The output is a tab-separated table with CRLF line ends. The header lists the columns in the
  // order the loop writes them.
  texte = "Numero\tPrerequis\tPoints\tMois\tApplication\tSecteur\tAnnee\r\n";
  for (int a = 0; a < NB_INVENTIONS; ++a) {
    // Every cost and date below depends only on the invention's place k in its chain, not on its
    // domain.
    const int k = rang[a];
    // Points are 400 + 350k, months 6 + 2k, application level 4 + k and year 2000 + 35k. The first
    // invention of a chain (k = 0) gives 400, 6, 4 and 2000. The fourth (k = 3) gives 1450, 12, 7
    // and 2105. The last (k = 11) gives 4250, 28, 15 and 2385.
    texte += std::to_string(a + 1) + "\t" + std::to_string(precedent[a]) + "\t" + std::to_string(400 + 350 * k) +
             "\t" + std::to_string(6 + 2 * k) + "\t" + std::to_string(4 + k) + "\t" + std::to_string(domaine[a]) +
             "\t" + std::to_string(2000 + 35 * k) + "\r\n";
  }
  // The pointer refers to the kept string, and since later calls never modify it, it stays valid
  // for the rest of the run.
  return texte.c_str();
}
