// The help pages' texts (French, CP1252), shared by the game and the sample
// data writer, which writes them as HTML into the install folder.
#pragma once

#include <string>

// Every topic that has a page, in increasing order, with its title.
struct SSujetAide {
  int numero;
  const char* titre;
};
extern const SSujetAide tSujetsAide[];
extern const int NbSujetsAide;

// Title of a topic; null for a topic without a page.
const char* TitreAide(int sujet);
// Paragraphs of a topic's page; 0 for a topic without a page.
int ParagraphesAide(int sujet, const char* const** paragraphes);
// The whole page as HTML (CP1252 text, declared as UTF-8: the writer
// converts it), with links to the other topics.
std::string HtmlAide(int sujet);
