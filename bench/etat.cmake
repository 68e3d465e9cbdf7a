kv_add_bench(etat LIBS kvmodel)
