kv_add_fuzzer(libsvc_tga libsvc_tga.cpp LIBS vorn_core)
