kv_add_bench(siecles LIBS kvmodel)
