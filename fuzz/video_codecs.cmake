kv_add_fuzzer(video_ubb2 video_ubb2.cpp LIBS vorn_video)
kv_add_fuzzer(video_rvf6 video_rvf6.cpp LIBS vorn_video)
