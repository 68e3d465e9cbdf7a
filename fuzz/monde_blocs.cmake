kv_add_fuzzer(monde_blocs monde_blocs.cpp LIBS kvmodel)
