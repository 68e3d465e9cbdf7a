kv_add_bench(video_playback LIBS vorn_video kvtools)
