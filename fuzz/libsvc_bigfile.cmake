kv_add_fuzzer(libsvc_bigfile libsvc_bigfile.cpp LIBS vorn_core)
