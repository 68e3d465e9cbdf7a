kv_add_bench(sound_adpcm LIBS vorn_adpcm)
