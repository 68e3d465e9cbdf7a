kv_add_bench(disc LIBS kvmodel RUNS mkdata)
