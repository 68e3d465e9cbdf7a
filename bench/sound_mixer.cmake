kv_add_bench(sound_mixer)
