kv_add_fuzzer(drawing_bank drawing_bank.cpp LIBS kvplatform)
