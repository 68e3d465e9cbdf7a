kv_add_fuzzer(election_record election_record.cpp LIBS kvmodel)
