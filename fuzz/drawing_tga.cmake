kv_add_fuzzer(drawing_tga drawing_tga.cpp LIBS kvplatform)
