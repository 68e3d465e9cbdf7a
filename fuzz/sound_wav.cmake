kv_add_fuzzer(sound_wav sound_wav.cpp LIBS vorn_core)
