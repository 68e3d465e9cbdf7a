kv_add_fuzzer(panneau_layout panneau_layout.cpp LIBS kvshell)
