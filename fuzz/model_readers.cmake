kv_add_fuzzer(model_readers model_readers.cpp LIBS kvmodel)
