kv_add_bench(panneaux LIBS kvtools kvshell)
