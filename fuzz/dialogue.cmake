kv_add_fuzzer(dialogue_script dialogue_script.cpp LIBS kvdialogue)
kv_add_fuzzer(dialogue_phrase dialogue_phrase.cpp LIBS kvdialogue)
kv_add_fuzzer(dialogue_voix dialogue_voix.cpp LIBS kvdialogue)
