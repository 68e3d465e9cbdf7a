kv_add_bench(installation LIBS setup_lib)
