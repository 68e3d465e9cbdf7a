// The help pages: one per topic the game opens, in French.  The sample
// data writer turns them into HTML files of the install folder.
#include "shell/aide_pages.h"

#include <cstdio>
#include <iterator>

// Help topics in the order the navigation bar of every generated page lists them; each number here
// also has a PAGE and an ENTREE below, and a topic missing from this table gets no title and so no
// HTML from HtmlAide.
const SSujetAide tSujetsAide[] = {
    {0, "Sommaire"},
    {1, "Commencer une partie"},
    {2, "Le panneau des statistiques"},
    {10, "Le journal et les télex"},
    {11, "Votre disponibilité"},
    {12, "Options et parties"},
    {16, "La carte et les niveaux de vue"},
    {25, "Les archives des actualités"},
    {26, "Chantiers et exploitations"},
    {27, "Les élections"},
    {28, "Dialoguer avec vos conseillers"},
    {29, "La gestion de l'État"},
    {30, "La recherche"},
    {31, "Les grands travaux"},
    {32, "Les lois"},
    {33, "Le commerce"},
    {34, "Les relations internationales"},
};
// Derived from the array, so it follows any topic added or removed; HtmlAide reads its last entry
// to end the navigation bar.
const int NbSujetsAide = static_cast<int>(std::size(tSujetsAide));

namespace {

// One topic's text: its number and the first of its `nombre` paragraph strings.
struct SPage {
  int numero;
  const char* const* paragraphes;
  int nombre;
};

// Defines only the array kPageN; the topic is reached through kPages only once an ENTREE(n) for it
// is added below.
#define PAGE(n, ...)                                      \
  constexpr const char* kPage##n[] = {__VA_ARGS__};

// Each string becomes one paragraph, passed through Echapper, so any markup written here is shown
// as text; the page declares utf-8, so these accented literals show right only if their bytes are
// UTF-8.
PAGE(0,
     "Kalvenor vous confie le destin d'un monde de trente et un États répartis en cinq pays. Vous "
     "commencez à la tête d'un seul État ; à vous de le faire prospérer, de gagner la confiance de "
     "vos voisins et de gravir les échelons jusqu'à la présidence de votre pays, puis au-delà.",
     "Le temps avance de lui-même : un jour de jeu passe toutes les vingt-quatre secondes. Les "
     "boutons du jour, du mois et de l'année, dans le panneau d'information, font avancer le "
     "calendrier d'un coup.",
     "La partie s'achève le 1er janvier 2500. Seul celui qui aura réuni les cinq pays sous son "
     "autorité verra le monde uni. Mais prenez garde : ruiner deux de vos États, ou écraser votre "
     "peuple d'impôts, met fin à votre carrière bien plus tôt.",
     "Touches utiles : F1 ouvre cette aide à la page de l'écran en cours ; F5 à F8 choisissent le "
     "niveau de vue ; F9 à F12 le thème ; J ouvre le journal, N passe au télex suivant ; Échap "
     "referme la fenêtre ouverte ; Page précédente et Page suivante changent de musique.")

PAGE(1,
     "Choisissez le pays dans lequel vous ferez vos débuts. Chacun vous confie un État de départ "
     "différent, avec ses richesses, ses faiblesses et ses voisins.",
     "Tapez votre nom dans le champ prévu (lettres, chiffres du pavé numérique et espaces), puis "
     "validez avec Entrée. Les flèches haut et bas font défiler les pays.",
     "Si vous laissez le nom vide, Entrée vous propose plutôt de reprendre la dernière partie "
     "sauvegardée.")

PAGE(2,
     "Le panneau des statistiques montre, pour le niveau de vue et le thème choisis, les chiffres "
     "qui comptent : production, budget, population, pollution, recherche.",
     "Les thèmes Économie, Environnement, Société et Sciences se choisissent avec les onglets ou les "
     "touches F9 à F12. Pour un pays que vous ne gouvernez pas, seuls vos espions peuvent vous "
     "renseigner.")

PAGE(10,
     "Le journal rassemble les télex reçus par l'État sélectionné : grèves, découvertes, "
     "catastrophes, élections, et tout ce que la presse juge digne d'intérêt.",
     "Le temps s'arrête pendant la lecture. La touche N ou le bouton du journal passent au télex "
     "suivant ; quand il n'y en a plus, le journal se referme et le temps repart.")

PAGE(11,
     "La jauge de disponibilité indique le temps que vous consacrez à vos conseillers, de 1 à 10. "
     "Plus vous êtes disponible, plus ils vous sollicitent, et plus vous pesez sur leurs décisions.",
     "Les flèches de la jauge augmentent ou diminuent votre disponibilité d'un cran.")

PAGE(12,
     "Les options règlent la musique et son volume, les bulles d'explication qui apparaissent sous "
     "la souris et la sous-traitance des travaux urbains, possible à partir de deux États gouvernés.",
     "Sauver : choisissez un nom existant avec les flèches, ou cliquez sur le nom pour en taper un "
     "nouveau (dix caractères au plus, lettres, chiffres du pavé numérique et espaces), puis "
     "confirmez. Une partie du même nom est remplacée.",
     "Charger : choisissez la partie ou tapez son nom, puis confirmez. Rejouer et Quitter demandent "
     "aussi une confirmation ; le Générique présente ceux qui ont fait Kalvenor.")

PAGE(16,
     "La carte montre le monde à quatre niveaux : le monde entier, un pays, un État, puis une "
     "région vue de près, où chaque parcelle apparaît avec ses villes, ses exploitations et ses "
     "chantiers.",
     "Un clic sur la carte descend d'un niveau, un clic droit remonte. Les boutons du zoom ou les "
     "touches F5 à F8 choisissent directement le niveau. Au niveau de la région, approchez la "
     "souris d'un bord pour faire défiler la vue.")

PAGE(25,
     "Les grands reportages de l'année sont diffusés dès qu'ils tombent. Les dix derniers restent "
     "dans les archives : choisissez-en un pour le revoir.",
     "Le temps s'arrête pendant la diffusion ; la touche Échap interrompt un reportage.")

PAGE(26,
     "Sur une parcelle libre de votre État, vous pouvez urbaniser, explorer le sous-sol ou "
     "construire une exploitation. Choisissez le type d'exploitation dans la liste : seuls ceux que "
     "votre pays maîtrise sont proposés.",
     "Les touches U (urbaniser), E (explorer) et Inser (construire la dernière exploitation "
     "choisie) lancent directement ces chantiers sur la parcelle sélectionnée.",
     "Un chantier demande des ouvriers et des matériaux chaque mois ; il avance d'autant plus vite "
     "que votre économie les fournit.")

PAGE(27,
     "La fenêtre des élections présente votre bilan, puis votre programme : production, impôts, "
     "recherche, défense, salaires, villes, commerce et dette.",
     "Marquez un sujet comme important pour en faire le cœur de votre campagne, ou taisez-en un "
     "autre. Quand vous êtes prêt, lancez les élections. Un échec peut vous coûter votre poste... "
     "à moins d'un coup d'État.")

PAGE(28,
     "Vos conseillers vous sollicitent quand un sujet demande votre arbitrage. Choisissez un "
     "interlocuteur parmi les visages, puis dialoguez en cliquant sur les réponses proposées.",
     "Vos réponses ont des conséquences : budgets accordés, lois votées, opérations secrètes, "
     "traités. La touche Suppr interrompt un dialogue sans répondre.")

PAGE(29,
     "La gestion de l'État réunit les salaires de chaque catégorie de travailleurs, la production "
     "des cinq secteurs, le budget de la recherche, le commerce extérieur, la dépense des villes "
     "et le bilan de l'année.",
     "Des importations ou des salaires impayés, une trésorerie vide et une épargne épuisée signent "
     "la ruine d'un État. Deux États ruinés, et votre carrière s'arrête là. Un impôt sur le revenu "
     "au-delà de 85 % fait fuir votre peuple tout entier.")

PAGE(30,
     "Chaque État consacre une part de son budget à la recherche, répartie entre quatre secteurs. "
     "Les inventions découvertes doivent encore être appliquées avant de porter leurs fruits.",
     "Certaines inventions ouvrent de nouveaux types d'exploitation, d'autres prolongent la vie "
     "ou réduisent la pollution.")

PAGE(31,
     "Les grands travaux transforment toute une région autour d'une ville : choisissez jusqu'à "
     "quatre types d'exploitation et lancez le projet.",
     "Le projet doit respecter le plan d'occupation des sols ; sinon il est refusé.")

PAGE(32,
     "Les lois de votre État s'appliquent dès leur adoption : durée du travail, retraite, "
     "protection de l'environnement, censure, service militaire...",
     "Chaque loi plaît à certains groupes de la population et en mécontente d'autres. Surveillez "
     "l'humeur de vos électeurs : grèves, manifestations et émeutes ne préviennent pas.")

PAGE(33,
     "Le commerce montre, produit par produit, ce que votre pays achète et vend sur le marché "
     "mondial, et à quel prix.",
     "Un pays qui ne produit pas assez doit importer ; s'il ne peut plus payer, ses États "
     "s'endettent et ses usines manquent de tout.")

PAGE(34,
     "Président d'un pays, vous pouvez proposer des traités aux autres : économie, environnement, "
     "société, sciences. Un traité accepté lie les deux pays pour longtemps.",
     "Un traité refusé ne se propose pas de nouveau avant plusieurs dizaines d'années.")

#undef PAGE

#define ENTREE(n) {n, kPage##n, static_cast<int>(std::size(kPage##n))}
constexpr SPage kPages[] = {
    ENTREE(0),  ENTREE(1),  ENTREE(2),  ENTREE(10), ENTREE(11), ENTREE(12), ENTREE(16), ENTREE(25), ENTREE(26),
    ENTREE(27), ENTREE(28), ENTREE(29), ENTREE(30), ENTREE(31), ENTREE(32), ENTREE(33), ENTREE(34),
};
#undef ENTREE

}  // namespace

// Linear search of kPages; on a hit it sets the out pointer and returns the count (topic 11 gives
// 2), and for an unknown topic such as 5 it sets nullptr and returns 0. The out pointer itself
// must not be null, since it is always written.
int ParagraphesAide(int sujet, const char* const** paragraphes) {
  for (const SPage& p : kPages)
    if (p.numero == sujet) {
      *paragraphes = p.paragraphes;
      // The count is the one ENTREE computed with std::size, so it always matches the array.
      return p.nombre;
    }
  *paragraphes = nullptr;
  // Callers can loop on the count without testing the pointer.
  return 0;
}

// Linear search of tSujetsAide; nullptr for a number not listed there, which is how HtmlAide
// refuses unknown topics.
const char* TitreAide(int sujet) {
  for (const SSujetAide& s : tSujetsAide)
    if (s.numero == sujet) return s.titre;
  return nullptr;
}

namespace {

// Text as HTML: the markup characters escaped.
std::string Echapper(const char* t) {
  // A null text gives an empty string; only &, < and > are replaced, which covers element text,
  // the only place its results are put.
  std::string s;
  // Walks byte by byte, so multi-byte UTF-8 characters are copied through untouched.
  for (; t && *t; ++t) {
    switch (*t) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      default: s += *t;
    }
  }
  return s;
}

// Relative file name of a topic: 7 gives kv07.html, 34 gives kv34.html; the same pattern as
// PageAide in aide.cpp without its folder, so the links work only when every page sits in one
// folder.
std::string Fichier(int sujet) {
  char nom[16];
  // snprintf truncates instead of overflowing; the topic numbers in use need at most two digits.
  std::snprintf(nom, sizeof nom, "kv%02d.html", sujet);
  return nom;
}

}  // namespace

// Builds a complete standalone page: head with inline style, the title as h1, one p per paragraph,
// then a navigation bar; returns an empty string for a topic TitreAide does not know.
std::string HtmlAide(int sujet) {
  const char* titre = TitreAide(sujet);
  if (!titre) return {};
  const char* const* p = nullptr;
  // A topic with a title but no PAGE would give n = 0 and p = nullptr, and the loop below would
  // not run.
  const int n = ParagraphesAide(sujet, &p);
  std::string h =
      "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n<title>Kalvenor - " +
      Echapper(titre) +
      "</title>\n<style>\n"
      "body{font-family:sans-serif;background:#101820;color:#e8e0c8;max-width:44em;margin:2em auto;"
      "line-height:1.5}\n"
      "h1{color:#e0b020;border-bottom:1px solid #8c848c}\na{color:#a0c0e0}\n"
      "nav{margin-top:2em;font-size:90%;border-top:1px solid #8c848c;padding-top:.5em}\n"
      "</style>\n</head>\n<body>\n<h1>" +
      Echapper(titre) + "</h1>\n";
  // Paragraph order is the order of the strings in the PAGE.
  for (int i = 0; i < n; ++i) h += "<p>" + Echapper(p[i]) + "</p>\n";
  h += "<nav>\n";
  // Every topic appears in the bar; the current one is bold instead of a link, so a page never
  // links to itself.
  for (const SSujetAide& s : tSujetsAide) {
    if (s.numero == sujet)
      h += "<b>" + Echapper(s.titre) + "</b>";
    else
      h += "<a href=\"" + Fichier(s.numero) + "\">" + Echapper(s.titre) + "</a>";
    // Numbers are unique, so only the last topic (34) ends with a bare newline; every other one,
    // such as 33, is followed by a middle dot separator.
    h += s.numero == tSujetsAide[NbSujetsAide - 1].numero ? "\n" : " &middot;\n";
  }
  // Closes the nav, body and html elements opened above.
  h += "</nav>\n</body>\n</html>\n";
  return h;
}
