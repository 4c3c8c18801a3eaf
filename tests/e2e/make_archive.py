"""Makes the packed logs the end-to-end tests read, with Python's own
modules, so that what the tool unpacks was not packed by the library it
unpacks with.

usage: make_archive.py KIND OUT [NAME=FILE | NAME/ | NAME=]...
  KIND: gz, bz2, xz (OUT is the one FILE compressed), zip, tar, tar.gz,
        tar.bz2, tar.xz,
        bomb (a zip whose one member is OUT's size times many: 200 MB of
        the same log line),
        many (a .tar.gz of N members, N the one argument instead of the
        members: each the same call of one minute, m0000001.log and on,
        mailing to a node of its own, so that no two members hold the
        same bytes)
  NAME=FILE  a member NAME with FILE's bytes; NAME/ a directory entry;
  NAME=      an empty member
  NAME=FILE@YYYY-MM-DD  the member dated noon of that day (UTC in a tar,
             as a zip's clock shows it in a zip); else a zip's member is
             dated now and a tar's 1970
"""
import bz2
import calendar
import gzip
import io
import lzma
import sys
import tarfile
import zipfile


def members(entries):
    """(name, bytes or None for a directory, (y, m, d) or None)"""
    for entry in entries:
        if entry.endswith("/"):
            yield entry, None, None
            continue
        name, _, path = entry.partition("=")
        path, _, day = path.partition("@")
        date = tuple(int(part) for part in day.split("-")) if day else None
        data = b""
        if path:
            with open(path, "rb") as f:
                data = f.read()
        yield name, data, date


def write_many(out, count):
    """Writes the tar blocks by hand: tarfile takes minutes for a million."""
    log = (b"+ 02 Jan 09:15:00 XEN  Mailing to 2:0000/0000\r\n"
           b"+ 02 Jan 09:15:01 XEN  Dialling 0221-4711 (Koeln)\r\n"
           b"+ 02 Jan 09:15:31 XEN  Connected at 28800/V.34\r\n"
           b"+ 02 Jan 09:16:31 XEN  Connection closed after 1:00 min\r\n")
    info = tarfile.TarInfo("m0000000.log")
    info.size = len(log)
    info.mtime = 0
    template = bytearray(info.tobuf(tarfile.USTAR_FORMAT))
    data = bytearray(log + b"\0" * (-len(log) % 512))
    node = log.index(b"0000/0000")
    with gzip.open(out, "wb", compresslevel=6) as f:
        for i in range(1, count + 1):
            header = bytearray(template)
            header[0:12] = b"m%07d.log" % i
            header[148:156] = b" " * 8
            header[148:156] = b"%06o\0 " % sum(header)
            data[node:node + 9] = b"%04d/%04d" % (i // 10000 % 10000, i % 10000)
            f.write(bytes(header) + data)
        f.write(b"\0" * 1024)


def main(kind, out, entries):
    if kind in ("gz", "bz2", "xz"):
        (_, data, _), = members(entries)
        opener = {"gz": gzip.open, "bz2": bz2.open, "xz": lzma.open}[kind]
        with opener(out, "wb") as f:
            f.write(data)
    elif kind == "zip":
        with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
            for name, data, date in members(entries):
                if data is None:
                    z.writestr(zipfile.ZipInfo(name), b"")
                elif date:
                    z.writestr(zipfile.ZipInfo(name, date + (12, 0, 0)), data,
                               zipfile.ZIP_DEFLATED)
                else:
                    z.writestr(name, data)
    elif kind in ("tar", "tar.gz", "tar.bz2", "tar.xz"):
        mode = "w" if kind == "tar" else "w:" + kind.split(".")[1]
        with tarfile.open(out, mode) as t:
            for name, data, date in members(entries):
                info = tarfile.TarInfo(name.rstrip("/"))
                if date:
                    info.mtime = calendar.timegm(date + (12, 0, 0))
                if data is None:
                    info.type = tarfile.DIRTYPE
                    t.addfile(info)
                else:
                    info.size = len(data)
                    t.addfile(info, io.BytesIO(data))
    elif kind == "bomb":
        line = b"+ 01 Jan 00:00:00 XEN  a line of no interest, written again\r\n"
        with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
            with z.open("bomb.log", "w", force_zip64=True) as f:
                chunk = line * (1 << 14)
                for _ in range(200 * (1 << 20) // len(chunk)):
                    f.write(chunk)
    elif kind == "many":
        write_many(out, int(entries[0]))
    else:
        sys.exit("unknown kind " + kind)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
