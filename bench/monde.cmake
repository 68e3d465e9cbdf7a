kv_add_bench(monde LIBS kvmodel)
