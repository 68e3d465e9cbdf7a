kv_add_fuzzer(model_perso model_perso.cpp LIBS kvmodel)
