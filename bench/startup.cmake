kv_add_bench(startup LIBS kvshell RUNS mkdata)
