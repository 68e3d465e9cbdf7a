kv_add_bench(idle LIBS kvshell RUNS mkdata)
if(TARGET bench_idle)
  target_include_directories(bench_idle PRIVATE ${CMAKE_SOURCE_DIR}/tests/game/shell)
endif()
