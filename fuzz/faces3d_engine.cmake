kv_add_fuzzer(faces3d_mesh faces3d_mesh.cpp LIBS kvfaces3d)
kv_add_fuzzer(faces3d_scene_files faces3d_scene_files.cpp LIBS kvfaces3d)
