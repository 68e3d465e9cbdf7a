kv_add_bench(idle RUNS mkdata kv)
