kv_add_bench(annee RUNS kvrun)
