kv_add_bench(mainloop LIBS kvshell)
