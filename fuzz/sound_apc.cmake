kv_add_fuzzer(sound_apc sound_apc.cpp LIBS vorn_adpcm)
