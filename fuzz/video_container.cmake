kv_add_fuzzer(video_container video_container.cpp LIBS vorn_video)
