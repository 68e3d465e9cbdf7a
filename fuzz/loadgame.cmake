kv_add_fuzzer(loadgame loadgame.cpp LIBS kvmodel)
