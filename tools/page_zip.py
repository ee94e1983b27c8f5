#!/usr/bin/env python3
"""The page as a ZIP that any static web server can serve unpacked.

    page_zip.py PAGE_DIR OUT.zip TOP EPOCH

Every file of PAGE_DIR under the folder TOP/, in name order, each dated
EPOCH (the last commit's time) and stored with mode 0644, so that the same
page gives the same bytes whatever the clock, the umask or the order the
file system lists.
"""
import os
import sys
import time
import zipfile


def main():
    page, out, top, epoch = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    # ZIP dates start in 1980 and have two-second steps.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    files = []
    for root, dirs, names in os.walk(page):
        dirs.sort()
        for name in names:
            files.append(os.path.relpath(os.path.join(root, name), page))
    tmp = out + ".part"
    with zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for rel in sorted(files, key=lambda p: p.split(os.sep)):
            info = zipfile.ZipInfo(top + "/" + rel.replace(os.sep, "/"), stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o100644 << 16
            info.create_system = 3
            with open(os.path.join(page, rel), "rb") as f:
                z.writestr(info, f.read())
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
