kv_add_fuzzer(setup_ini setup_ini.cpp LIBS setup_lib)
kv_add_fuzzer(setup_demo_text setup_demo_text.cpp LIBS setup_lib)
kv_add_fuzzer(setup_journal setup_journal.cpp LIBS setup_lib)
