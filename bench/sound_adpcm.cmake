kv_add_bench(sound_adpcm LIBS kvplatform)
