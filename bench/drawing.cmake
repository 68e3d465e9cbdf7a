kv_add_bench(drawing LIBS kvplatform)
