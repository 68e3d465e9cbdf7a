#!/usr/bin/env python3
# fuzz_pictures.py TAG OUT N CLIP...: writes the first N picture chunks
# ("IV", "IX") of the clips whose header tag is TAG ("UBB2" or "RVF6") as
# seeds for a frame decoder's fuzz target, OUT/seed-0, OUT/seed-1...  A
# UBB2 picture gets the byte by which the target picks its width and
# height first.
import struct
import sys

tag, out, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
n = 0
for clip in sys.argv[4:]:
    with open(clip, 'rb') as f:
        d = f.read()
    if len(d) < 64 or d[:4] != tag.encode():
        continue
    width, height = struct.unpack_from('<hh', d, 8)
    prefix = b''
    if tag == 'UBB2':
        widths = [320, 500, 640]
        if width not in widths:
            continue
        rows = min(max(height, 1), 48)
        prefix = bytes([next(b for b in range(256) if b % 3 == widths.index(width) and (b >> 2) % 48 + 1 == rows)])
    at = 64
    while at + 4 <= len(d) and n < count:
        length = struct.unpack_from('<I', d, at)[0] & 0xFFFFFF
        if length < 8 or at + length > len(d):
            break
        end, c = at + (length & ~3), at + 4
        while c + 8 <= at + length and c < end:
            size = struct.unpack_from('<I', d, c)[0]
            if size < 8 or c + size > at + length:
                break
            if d[c + 4:c + 6] in (b'IV', b'IX'):
                with open('%s/seed-%d' % (out, n), 'wb') as s:
                    s.write(prefix + d[c + 8:c + size])
                n += 1
                break
            c += 8 + ((size - 8 + 3) & ~3)
        at += length
    if n >= count:
        break
