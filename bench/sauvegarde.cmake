kv_add_bench(sauvegarde LIBS kvmodel)
