kv_add_bench(idle)
