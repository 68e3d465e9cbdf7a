kv_add_bench(present LIBS compat)
