kv_add_bench(faces3d LIBS kvfaces3d kvtools)
