kv_add_fuzzer(etat_blocs etat_blocs.cpp LIBS kvmodel)
