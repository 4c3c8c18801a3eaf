#!/usr/bin/python3
"""The page checks must fail where a page is broken, or their passing on
durvo2's pages says nothing.

    /usr/bin/python3 check_page_test.py WORKDIR

A small hand-written page that passes every check, then copies of it with
one fault each, every one of which check_page.py must refuse with the
message for that fault. The PNG decoder the screenshot check rests on is
held against an encoder here, with every row filter.

Exit status: 0 passed, 1 failed, 77 html5lib or Chromium missing (the
cases that need neither still run first).
"""

import importlib.util
import os
import shutil
import struct
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import check_page  # noqa: E402

# Passes every check: UTF-8 declared, strict HTML5, one picture with a
# title and a description, big enough to ink the screenshot, an A4 print
# style, a link into the page itself.
GOOD = """<!DOCTYPE html>
<html lang="de">
<head>
<meta charset="utf-8">
<title>Probe &#8211; Seite</title>
<style>
body { font-family: sans-serif; margin: 20px; }
svg rect { fill: #2f6fb0; }
@page { size: A4 portrait; margin: 14mm; }
</style>
</head>
<body>
<h1>Gr\u00fc\u00dfe</h1>
<p><a href="#bild">Zum Bild</a>: 1 &lt; 2 &amp; 3 &gt; 2</p>
<svg xmlns="http://www.w3.org/2000/svg" id="bild" viewBox="0 0 900 400"
 width="900" height="400" role="img" aria-labelledby="t d">
<title id="t">Ein Balken</title>
<desc id="d">Ein blauer Balken, 800 breit.</desc>
<rect x="10" y="10" width="880" height="380"/>
</svg>
</body>
</html>
"""

# (name, what is done to the good page, what the checker must say)
STATIC_FAULTS = [
    ("script", lambda p: p.replace("</body>", "<script>1</script>\n</body>"),
     "<script> on the page"),
    ("image", lambda p: p.replace("</h1>", '</h1><img src="x.png" alt="">'),
     "<img> on the page"),
    ("link", lambda p: p.replace("</style>",
                                 '</style>\n<link rel="icon" href="i.png">'),
     "<link> on the page"),
    ("outside href", lambda p: p.replace('href="#bild"',
                                         'href="http://example.com/"'),
     "points outside the page"),
    ("import", lambda p: p.replace("<style>", "<style>\n@import 'x.css';"),
     "@import in <style>"),
    ("url in style", lambda p: p.replace(
        "<h1>", '<h1 style="background: url(x.png)">'),
     "points outside the page"),
    ("event handler", lambda p: p.replace("<body>", '<body onload="f()">'),
     "event handler onload="),
    ("unescaped less-than", lambda p: p.replace("1 &lt; 2", "1 < 2"),
     "HTML5 parse error"),
    ("stray end tag", lambda p: p.replace("</h1>", "</h1></div>"),
     "HTML5 parse error"),
    ("entity XML lacks", lambda p: p.replace("Ein blauer", "Ein&nbsp;blauer"),
     "no well-formed XML"),
    ("picture without desc", lambda p: p.replace(
        '<desc id="d">Ein blauer Balken, 800 breit.</desc>\n', "").replace(
        'aria-labelledby="t d"', 'aria-labelledby="t"'),
     "has no desc with text"),
    ("Latin-1", lambda p: p.replace("Gr\u00fc\u00dfe", "Gr\udcfc\udcdfe"),
     "not UTF-8"),
    ("cut short", lambda p: p[:p.index("</body>")],
     "does not end with </html>"),
]

# Faults only the browser shows.
BROWSER_FAULTS = [
    ("renders blank", lambda p: p.replace("<body>",
                                          '<body style="visibility: hidden">'),
     "the page rendered nearly blank"),
    ("no print style", lambda p: p.replace(
        "@page { size: A4 portrait; margin: 14mm; }", ""),
     "not A4 portrait"),
]


def write_page(path, text):
    # surrogateescape: the Latin-1 case writes a byte that is no UTF-8.
    with open(path, "wb") as page:
        page.write(text.encode("utf-8", errors="surrogateescape"))


def run_checker(page, workdir):
    result = subprocess.run(
        [sys.executable, os.path.join(HERE, "check_page.py"), page, workdir],
        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT)
    return result.returncode, result.stdout.decode("utf-8", "replace")


def encode_png(width, height, bpp, rows):
    """An 8-bit RGB(A) PNG of `rows`, row y filtered with filter y % 5."""
    def predictor(kind, a, b, c):
        if kind == 1:
            return a
        if kind == 2:
            return b
        if kind == 3:
            return (a + b) >> 1
        if kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            return a if pa <= pb and pa <= pc else b if pb <= pc else c
        return 0

    raw = bytearray()
    previous = bytes(width * bpp)
    for y, row in enumerate(rows):
        kind = y % 5
        raw.append(kind)
        for i, value in enumerate(row):
            a = row[i - bpp] if i >= bpp else 0
            c = previous[i - bpp] if i >= bpp else 0
            raw.append((value - predictor(kind, a, previous[i], c)) & 0xFF)
        previous = row

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body)))

    colour = 2 if bpp == 3 else 6
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour,
                                       0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b""))


def check_png_decoder(failures):
    state = 12345
    for bpp in (3, 4):
        width, height = 7, 11
        rows = []
        for _ in range(height):
            row = bytearray()
            for _ in range(width * bpp):
                state = (1103515245 * state + 12345) % 2**31
                row.append(state >> 23)
            rows.append(bytes(row))
        decoded = check_page.png_rows(encode_png(width, height, bpp, rows))
        if decoded != (width, height, bpp, rows):
            failures.append("the PNG decoder misreads a %d-byte-per-pixel "
                            "image" % bpp)
    broken = bytearray(encode_png(2, 2, 3, [bytes(6), bytes(6)]))
    broken[-20] ^= 0xFF  # inside the IDAT chunk: its CRC no longer fits
    try:
        check_page.png_rows(bytes(broken))
        failures.append("the PNG decoder took a damaged file")
    except ValueError:
        pass


def check_load_judgement(failures, workdir):
    """Pages the static checks would stop, given to the browser directly:
    what it says of them must count as a failed load."""
    chromium = check_page.find_chromium()
    scripted = os.path.join(workdir, "console.html")
    write_page(scripted, GOOD.replace(
        "</body>", "<script>console.log('da')</script>\n</body>"))
    for name, page, message in [
            ("a page that is not there", os.path.join(workdir, "none.html"),
             "Page load failed"),
            ("a page that writes to the console", scripted, ":CONSOLE")]:
        checks = check_page.Checks(echo=False)
        png = os.path.join(workdir, "load.png")
        pdf = os.path.join(workdir, "load.pdf")
        check_page.run_chromium(checks, chromium, page, png, pdf)
        if not any(message in failure for failure in checks.failures):
            failures.append("%s: the browser check said %r, not %r"
                            % (name, checks.failures, message))
        else:
            print("ok: %s counts as a failed load (%s)" % (name, message))


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: check_page_test.py WORKDIR\n")
        return 2
    workdir = argv[1]
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(workdir)
    failures = []

    check_png_decoder(failures)
    if importlib.util.find_spec("html5lib") is None:
        for failure in failures:
            print("FAIL: " + failure)
        print("SKIP: html5lib (Debian: python3-html5lib) does not load in %s"
              % sys.executable)
        return 1 if failures else 77
    have_chromium = check_page.find_chromium() is not None

    cases = STATIC_FAULTS + (BROWSER_FAULTS if have_chromium else [])
    for name, fault, message in cases:
        page = os.path.join(workdir, name.replace(" ", "-") + ".html")
        write_page(page, fault(GOOD))
        status, output = run_checker(page, workdir)
        if status != 1 or message not in output:
            failures.append("%s: status %d, and the checker said\n%s\n"
                            "instead of %r" % (name, status, output, message))
        else:
            print("ok: %s is refused (%s)" % (name, message))

    if have_chromium:
        check_load_judgement(failures, workdir)

    good = os.path.join(workdir, "good.html")
    write_page(good, GOOD)
    status, output = run_checker(good, workdir)
    if status != (0 if have_chromium else 77):
        failures.append("the good page: status %d\n%s" % (status, output))
    else:
        print("ok: the good page passes")

    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        return 1
    if not have_chromium:
        print("SKIP: Chromium (Debian: chromium) is missing; the checks of "
              "the rendered page were not tested")
        return 77
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
