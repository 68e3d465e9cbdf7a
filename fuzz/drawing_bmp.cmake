kv_add_fuzzer(drawing_bmp drawing_bmp.cpp LIBS kvplatform)
