kv_add_bench(drawing LIBS kvplatform kvtools)
if(TARGET bench_drawing)
  target_include_directories(bench_drawing PRIVATE ${CMAKE_SOURCE_DIR}/tools/mkdata/src)
endif()
