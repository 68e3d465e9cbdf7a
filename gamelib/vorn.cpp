// libvorn.so: its code is the core and video libraries linked whole.
