kv_add_bench(disc RUNS mkdata)
