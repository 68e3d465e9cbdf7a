kv_add_bench(idle LIBS kvshell kvtools RUNS mkdata kv)
if(TARGET bench_idle)
  target_include_directories(bench_idle PRIVATE ${CMAKE_SOURCE_DIR}/tests/game/shell ${CMAKE_SOURCE_DIR}/tools/mkdata/src)
endif()
