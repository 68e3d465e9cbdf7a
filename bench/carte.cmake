kv_add_bench(carte LIBS kvshell RUNS mkdata)
