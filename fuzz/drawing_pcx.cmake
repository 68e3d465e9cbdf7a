kv_add_fuzzer(drawing_pcx drawing_pcx.cpp LIBS kvplatform)
