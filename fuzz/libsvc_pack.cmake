kv_add_fuzzer(libsvc_pack libsvc_pack.cpp LIBS vorn_core)
