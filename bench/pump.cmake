kv_add_bench(pump LIBS compat)
