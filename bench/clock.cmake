kv_add_bench(clock LIBS kvmodel)
