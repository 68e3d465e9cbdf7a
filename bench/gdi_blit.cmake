kv_add_bench(gdi_blit LIBS compat)
