// A literal in a header, for cp1252_literals_test.cpp: headers are compiled
// to CP1252 as the sources that include them.
#pragma once

inline const char* HeaderLiteral() { return "Défense"; }
