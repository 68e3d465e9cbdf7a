# Writes OUT: the panel layout sources IN (files separated by '|') as C++
# raw string literals, for mkdata/panneaux.h's Sources().
string(REPLACE "|" ";" IN "${IN}")
set(code "// Generated from data/panneaux by embed_panneaux.cmake.\n#include \"mkdata/panneaux.h\"\n\n")
string(APPEND code "namespace mkdata::panneaux {\nconst std::vector<Source>& Sources() {\n  static const std::vector<Source> sources = {\n")
foreach(f IN LISTS IN)
  get_filename_component(nom ${f} NAME_WE)
  file(READ ${f} texte)
  string(APPEND code "      {\"${nom}\", R\"kv_panneau(${texte})kv_panneau\"},\n")
endforeach()
string(APPEND code "  };\n  return sources;\n}\n}  // namespace mkdata::panneaux\n")
file(WRITE ${OUT}.tmp "${code}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
