find_package(ZLIB REQUIRED)
kv_add_bench(libsvc_pack LIBS vorn_core ZLIB::ZLIB)
