kv_add_bench(play)
if(TARGET bench_play)
  target_compile_definitions(bench_play PRIVATE KV_BENCH_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
