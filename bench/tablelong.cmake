kv_add_bench(tablelong LIBS kvplatform)
