kv_add_fuzzer(libsvc_lha libsvc_lha.cpp LIBS vorn_core)
