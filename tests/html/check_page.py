#!/usr/bin/python3
"""Checks a page written by durvo2 --html the way a reader's browser meets it.

    /usr/bin/python3 check_page.py PAGE SHOT_DIR

1. The page is UTF-8, says so in its first 1024 bytes, and parses with
   html5lib's strict HTML5 parser: any parse error fails, where a browser
   would quietly repair it and show something else than was written.
2. Every <svg>...</svg> parses as XML on its own, is in the SVG namespace
   and carries a non-empty <title> and <desc>.
3. Nothing on the page can run or fetch: no <script>, <link>, <iframe>,
   <object>, <embed> or <img> at all, no event-handler attribute, no src,
   href or url() that points anywhere but into the page itself, no @import
   and no @font-face.
4. Headless Chromium loads the page from file://, takes a screenshot at
   1280 x 3000 into SHOT_DIR/<page>.png and prints it with the page's A4
   print style into SHOT_DIR/<page>.pdf. The screenshot is decoded here
   (zlib only, no imaging library) and must not be blank; the PDF must be
   a PDF of A4 pages.

Exit status: 0 all checks passed; 1 a check failed (each failure is
printed); 2 wrong usage; 77 html5lib or Chromium is missing, so that CTest
counts the test as skipped (the checks that need neither still run, and a
failure among them is still 1).

html5lib is Debian's python3-html5lib, which loads in /usr/bin/python3;
Chromium is Debian's chromium. CHROMIUM in the environment names another
binary.
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zlib

SVG = "{http://www.w3.org/2000/svg}"

# Elements that load or run something: none may appear on the page.
FORBIDDEN_TAGS = ("script", "link", "iframe", "object", "embed", "img")
# Attributes that make a browser fetch or navigate.
URL_ATTRIBUTES = {"src", "href", "srcset", "action", "formaction", "poster",
                  "data", "background", "ping", "cite", "longdesc",
                  "manifest", "codebase", "lowsrc", "dynsrc"}

# A4 in PostScript points, and how far Chromium's rounding to whole device
# pixels may move it.
A4_POINTS = (595.28, 841.89)
A4_TOLERANCE = 2.0

WINDOW = (1280, 3000)
# An empty white page is all white; the bundled example's page has about
# 9 % of its pixels inked, a year's page more. A page that rendered only
# some lines of an error message stays far below.
MIN_INK_SHARE = 0.03
# Pixels whose channels differ by this much are coloured, not the grey of
# text: the charts' bars, cells and lines. A page with charts whose SVG did
# not render has text but hardly any colour.
COLOURED_SPREAD = 60
MIN_COLOURED_SHARE = 0.002

# Chromium is stopped when it runs longer than this: a guard against a
# browser that never returns, not a measure of speed.
CHROMIUM_GUARD_SECONDS = 180


class Checks:
    def __init__(self, echo=True):
        self.failures = []
        self.missing = []  # tools that were not there, for the skip
        self.echo = echo

    def fail(self, message):
        self.failures.append(message)
        if self.echo:
            print("FAIL: " + message)

    def mark(self):
        return len(self.failures)

    def ok(self, since, message):
        """Reports `message` when nothing failed since mark() gave `since`."""
        if len(self.failures) == since and self.echo:
            print("ok: " + message)


# ---------------------------------------------------------------------------
# 1. The bytes and the strict HTML5 parse.

def check_encoding(checks, data):
    since = checks.mark()
    try:
        data.decode("utf-8", errors="strict")
    except UnicodeDecodeError as error:
        checks.fail("the page is not UTF-8: %s" % error)
        return False
    head = data[:1024].lower()
    if not re.search(rb'<meta charset="?utf-8"?\s*/?>', head):
        checks.fail('the first 1024 bytes hold no <meta charset="utf-8">: '
                    'a browser would have to guess the encoding')
    if not data.lower().startswith(b"<!doctype html>"):
        checks.fail("the page does not begin with <!DOCTYPE html>")
    if not data.endswith(b"</html>\n"):
        checks.fail("the page does not end with </html> and a line end: "
                    "it may be cut short")
    checks.ok(since, "UTF-8, declared, %d bytes" % len(data))
    return True


def position_of(text, line, column):
    """The text around a parse error, for the message."""
    lines = text.splitlines()
    if 1 <= line <= len(lines):
        shown = lines[line - 1]
        start = max(0, column - 40)
        return " near: " + repr(shown[start:column + 40])
    return ""


def parse_strictly(checks, data):
    """The html5lib tree of the page, or None when it could not be made."""
    since = checks.mark()
    try:
        import html5lib
    except ImportError:
        checks.missing.append("html5lib (Debian: python3-html5lib; it must "
                              "load in the interpreter that runs this "
                              "script, %s)" % sys.executable)
        return None
    parser = html5lib.HTMLParser(strict=True)
    try:
        tree = parser.parse(data)
    except html5lib.html5parser.ParseError:
        text = data.decode("utf-8", errors="replace")
        for (line, column), code, datavars in parser.errors:
            checks.fail("HTML5 parse error at line %d, column %d: %s %s%s"
                        % (line, column, code, datavars or "",
                           position_of(text, line, column)))
        return None
    encoding = parser.tokenizer.stream.charEncoding[0].name
    if encoding != "utf-8":
        checks.fail("html5lib read the page as %s, not UTF-8" % encoding)
    checks.ok(since, "strict HTML5 parse without errors")
    return tree


# ---------------------------------------------------------------------------
# 2. The pictures as XML.

def local_name(tag):
    return tag.rsplit("}", 1)[-1] if isinstance(tag, str) else ""


def check_svgs(checks, text, tree):
    """Returns the number of pictures on the page."""
    since = checks.mark()
    # Pictures are not nested, so each runs from its <svg to the next
    # </svg>. Text from a log cannot hold a "<" (it is escaped), so every
    # "<svg" in the source is a picture.
    sources = re.findall(r"<svg\b.*?</svg>", text, flags=re.S | re.I)
    opened = len(re.findall(r"<svg\b", text, flags=re.I))
    if opened != len(sources):
        checks.fail("%d <svg> opened, %d closed" % (opened, len(sources)))
    if tree is not None:
        in_tree = [e for e in tree.iter() if e.tag == SVG + "svg"]
        if len(in_tree) != len(sources):
            checks.fail("the HTML5 parser found %d pictures, the source "
                        "holds %d" % (len(in_tree), len(sources)))
    ids = {}
    for number, source in enumerate(sources, 1):
        try:
            svg = ElementTree.fromstring(source)
        except ElementTree.ParseError as error:
            checks.fail("picture %d is no well-formed XML: %s" % (number,
                                                                  error))
            continue
        if svg.tag != SVG + "svg":
            checks.fail("picture %d is not in the SVG namespace: %s"
                        % (number, svg.tag))
            continue
        for what in ("title", "desc"):
            element = svg.find(SVG + what)
            if element is None or not "".join(element.itertext()).strip():
                checks.fail("picture %d has no %s with text" % (number, what))
        for element in svg.iter():
            if element.get("id") is not None:
                ids[element.get("id")] = ids.get(element.get("id"), 0) + 1
        for label in svg.get("aria-labelledby", "").split():
            if not any(e.get("id") == label for e in svg.iter()):
                checks.fail("picture %d is labelled by %s, which it does not "
                            "hold" % (number, label))
    if tree is not None:
        # The whole page: a label must find its own picture's title.
        ids = {}
        for element in tree.iter():
            if element.get("id") is not None:
                ids[element.get("id")] = ids.get(element.get("id"), 0) + 1
    duplicates = sorted(i for i, count in ids.items() if count > 1)
    if duplicates:
        checks.fail("ids used more than once: %s" % ", ".join(duplicates))
    checks.ok(since, "%d pictures, each well-formed SVG with a title and "
              "a description" % len(sources))
    return len(sources)


# ---------------------------------------------------------------------------
# 3. Nothing that runs or fetches.

def points_into_the_page(value):
    return value.strip().startswith("#")


def check_css(checks, css, where):
    lowered = css.lower()
    for word in ("@import", "@font-face"):
        if word in lowered:
            checks.fail("%s in %s" % (word, where))
    for target in re.findall(r"url\(\s*['\"]?([^)'\"]*)", css, flags=re.I):
        if not points_into_the_page(target):
            checks.fail("url(%s) in %s points outside the page" % (target,
                                                                  where))
    if "expression(" in lowered or "javascript:" in lowered:
        checks.fail("script in %s" % where)


def check_self_contained(checks, text, tree):
    since = checks.mark()
    # The source first: any "<" that is no markup is escaped, so a tag name
    # after "<" is a tag, whatever the tree made of it.
    for tag in FORBIDDEN_TAGS:
        if re.search(r"<%s\b" % tag, text, flags=re.I):
            checks.fail("<%s> on the page" % tag)
    if tree is None:
        return
    for element in tree.iter():
        name = local_name(element.tag)
        # <base> redirects every link, <frame> and SVG's <image> load.
        if name in FORBIDDEN_TAGS or name in ("base", "frame", "image"):
            checks.fail("<%s> element in the document" % name)
        if name == "meta" and element.get("http-equiv", "").lower() in (
                "refresh", "set-cookie"):
            checks.fail('<meta http-equiv="%s">' % element.get("http-equiv"))
        if name == "style":
            check_css(checks, "".join(element.itertext()), "<style>")
        for attribute, value in element.attrib.items():
            attribute = local_name(attribute).lower()
            if attribute.startswith("on"):
                checks.fail("event handler %s= on <%s>" % (attribute, name))
            if attribute in URL_ATTRIBUTES and not points_into_the_page(value):
                checks.fail('%s="%s" on <%s> points outside the page'
                            % (attribute, value, name))
            if "javascript:" in value.lower():
                checks.fail("javascript: in %s= on <%s>" % (attribute, name))
            if attribute == "style":
                check_css(checks, value, "the style of a <%s>" % name)
    checks.ok(since, "self-contained: no script, nothing fetched")


# ---------------------------------------------------------------------------
# 4. Chromium, the screenshot and the PDF.

def find_chromium():
    named = os.environ.get("CHROMIUM")
    if named:
        return named if os.access(named, os.X_OK) else None
    for candidate in ("chromium", "chromium-browser"):
        found = shutil.which(candidate)
        if found:
            return found
    return "/usr/bin/chromium" if os.access("/usr/bin/chromium",
                                            os.X_OK) else None


# How "loads without errors" is judged. Chromium's exit status alone says
# little: it is 0 even when the page cannot be read at all (it then logs
# "Page load failed: net::ERR_FILE_NOT_FOUND" and writes no screenshot). Its
# standard error is full of ERROR lines that have nothing to do with the
# page (no D-Bus, no GPU in a container, its own calls home refused by the
# resolver rule), so neither "no ERROR line" nor "no net:: error" can be
# the rule. What counts:
#   - exit status 0 (a crash or a failure to start is not);
#   - the screenshot and the PDF written afresh (they are removed first);
#   - with --enable-logging=stderr, no "Page load failed" of the headless
#     command handler, no console message at all (the page has no script,
#     so anything on its console is the browser complaining about the
#     page: a blocked or failed load, a security error), and no line that
#     names a file:// URL together with an error or a refusal;
#   - --dump-dom, the document as the browser built it after loading,
#     holds the page's title and as many <svg> elements as the file, so the
#     browser read the whole file as HTML, not an error page or plain text.
BAD_LOG_LINE = re.compile(
    r"Page load failed|:CONSOLE|Not allowed to load local resource|"
    r"file://.*(ERR_|error|fail|refused)", re.I)


def run_chromium(checks, chromium, page, png, pdf):
    since = checks.mark()
    profile = tempfile.mkdtemp(prefix="durvo-chromium-")
    try:
        for stale in (png, pdf):
            if os.path.exists(stale):
                os.remove(stale)
        # Chromium's own home and caches go to the scratch profile too, so
        # that a run leaves nothing behind in the user's home.
        environment = dict(os.environ, HOME=profile,
                           XDG_CONFIG_HOME=os.path.join(profile, "config"),
                           XDG_CACHE_HOME=os.path.join(profile, "cache"))
        command = [
            chromium, "--headless", "--no-sandbox", "--disable-gpu",
            "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update",
            "--disable-sync",
            # The page needs no network, and Chromium's own calls home
            # (updates, accounts, time) would only make CI wait for DNS.
            "--host-resolver-rules=MAP * ~NOTFOUND",
            "--user-data-dir=" + profile,
            "--window-size=%d,%d" % WINDOW, "--hide-scrollbars",
            "--enable-logging=stderr", "--v=0",
            "--no-pdf-header-footer",
            "--screenshot=" + png, "--print-to-pdf=" + pdf, "--dump-dom",
            "file://" + os.path.abspath(page),
        ]
        try:
            result = subprocess.run(
                command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                stderr=subprocess.PIPE, env=environment,
                timeout=CHROMIUM_GUARD_SECONDS)
        except subprocess.TimeoutExpired:
            checks.fail("Chromium did not finish within %d s"
                        % CHROMIUM_GUARD_SECONDS)
            return None
        except OSError as error:
            checks.fail("Chromium could not be started: %s" % error)
            return None
    finally:
        shutil.rmtree(profile, ignore_errors=True)

    log = result.stderr.decode("utf-8", errors="replace")
    if result.returncode != 0:
        checks.fail("Chromium ended with status %d; its messages:\n%s"
                    % (result.returncode, log))
    bad = [line for line in log.splitlines() if BAD_LOG_LINE.search(line)]
    for line in bad:
        checks.fail("Chromium on the page: " + line.strip())
    for path in (png, pdf):
        if not os.path.isfile(path) or os.path.getsize(path) == 0:
            checks.fail("Chromium wrote no %s" % path)
    checks.ok(since, "Chromium loaded the page without errors")
    return result.stdout.decode("utf-8", errors="replace")


def check_dom(checks, dom, text, pictures):
    since = checks.mark()
    title = re.search(r"<title>(.*?)</title>", text, flags=re.S)
    built_title = re.search(r"<title>(.*?)</title>", dom, flags=re.S)
    if not title or not built_title:
        checks.fail("no <title> in the page or in the document Chromium "
                    "built (%d bytes)" % len(dom))
        return
    # The file writes the title's dash as a character reference; the
    # serialised document has the character itself.
    expected = re.sub(r"&#(\d+);", lambda m: chr(int(m.group(1))),
                      title.group(1))
    if built_title.group(1) != expected:
        checks.fail("Chromium's document has the title %r, not %r"
                    % (built_title.group(1), expected))
    built = len(re.findall(r"<svg\b", dom, flags=re.I))
    if built != pictures:
        checks.fail("Chromium's document holds %d pictures, the page %d"
                    % (built, pictures))
    if not dom.rstrip().endswith("</html>"):
        checks.fail("Chromium's document does not end with </html>")
    checks.ok(since, "Chromium built the whole document (%d pictures)"
              % built)


def png_rows(data):
    """The rows of an 8-bit RGB or RGBA PNG as bytes, and the bytes per
    pixel. Raises ValueError on anything else."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    position = 8
    header = None
    compressed = []
    while position < len(data):
        if position + 8 > len(data):
            raise ValueError("chunk header cut short")
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if len(body) != length:
            raise ValueError("chunk %r cut short" % kind)
        crc, = struct.unpack(">I", data[position + 8 + length:
                                         position + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError("chunk %r has a wrong CRC" % kind)
        position += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError("no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError("not 8-bit RGB(A) without interlace: depth %d, "
                         "colour type %d, interlace %d"
                         % (depth, colour, interlace))
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(compressed))
    stride = width * bpp
    if len(raw) != height * (stride + 1):
        raise ValueError("%d bytes of pixel data for %d x %d"
                         % (len(raw), width, height))
    rows = []
    previous = bytes(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = raw[start + 1:start + 1 + stride]
        if kind == 0:
            row = line
        elif kind == 1:  # Sub
            row = bytearray(line)
            for i in range(bpp, stride):
                row[i] = (row[i] + row[i - bpp]) & 0xFF
        elif kind == 2:  # Up
            row = bytes((a + b) & 0xFF for a, b in zip(line, previous))
        elif kind == 3:  # Average
            row = bytearray(line)
            for i in range(stride):
                left = row[i - bpp] if i >= bpp else 0
                row[i] = (row[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:  # Paeth
            row = bytearray(line)
            for i in range(stride):
                b = previous[i]
                if i >= bpp:
                    a = row[i - bpp]
                    c = previous[i - bpp]
                else:
                    a = c = 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                if pa <= pb and pa <= pc:
                    predicted = a
                elif pb <= pc:
                    predicted = b
                else:
                    predicted = c
                row[i] = (row[i] + predicted) & 0xFF
        else:
            raise ValueError("row %d has the unknown filter %d" % (y, kind))
        row = bytes(row)
        rows.append(row)
        previous = row
    return width, height, bpp, rows


def check_screenshot(checks, png, has_pictures):
    since = checks.mark()
    try:
        with open(png, "rb") as file:
            width, height, bpp, rows = png_rows(file.read())
    except (OSError, ValueError, zlib.error) as error:
        checks.fail("the screenshot %s cannot be decoded: %s" % (png, error))
        return
    if (width, height) != WINDOW:
        checks.fail("the screenshot is %d x %d, not the window's %d x %d"
                    % (width, height, WINDOW[0], WINDOW[1]))
    pixels = width * height
    white = 0
    coloured = 0
    colours = set()
    for y, row in enumerate(rows):
        channels = [row[c::bpp] for c in range(3)]
        # A pixel is white when all three of its channels are 255.
        white += bytes(r & g & b for r, g, b in zip(*channels)).count(255)
        # Every fourth row is enough for the share of colour and for
        # telling one colour from many.
        if y % 4 == 0:
            for r, g, b in zip(*channels):
                if max(r, g, b) - min(r, g, b) >= COLOURED_SPREAD:
                    coloured += 1
            colours.update(zip(*(channel[::16] for channel in channels)))
    ink = 1 - white / pixels
    coloured_share = coloured / (pixels / 4)
    if len(colours) < 2:
        checks.fail("the screenshot is a single colour: the page rendered "
                    "blank")
    if ink < MIN_INK_SHARE:
        checks.fail("only %.1f %% of the screenshot is not white (at least "
                    "%.0f %% expected): the page rendered nearly blank"
                    % (100 * ink, 100 * MIN_INK_SHARE))
    if has_pictures and coloured_share < MIN_COLOURED_SHARE:
        checks.fail("only %.2f %% of the screenshot is coloured although the "
                    "page has pictures: the charts did not render"
                    % (100 * coloured_share))
    checks.ok(since, "screenshot %d x %d: %.1f %% not white, %.1f %% "
              "coloured, %d colours or more"
              % (width, height, 100 * ink, 100 * coloured_share,
                 len(colours)))


def check_pdf(checks, pdf):
    since = checks.mark()
    try:
        with open(pdf, "rb") as file:
            data = file.read()
    except OSError as error:
        checks.fail("the PDF cannot be read: %s" % error)
        return
    if not data.startswith(b"%PDF-"):
        checks.fail("%s does not start with %%PDF-" % pdf)
        return
    if b"%%EOF" not in data[-1024:]:
        checks.fail("%s does not end with %%%%EOF: cut short" % pdf)
    boxes = re.findall(rb"/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)"
                       rb"\s+([-\d.]+)\s*\]", data)
    if not boxes:
        checks.fail("%s has no page" % pdf)
        return
    for box in boxes:
        x0, y0, x1, y1 = (float(v) for v in box)
        size = (x1 - x0, y1 - y0)
        if any(abs(got - want) > A4_TOLERANCE
               for got, want in zip(size, A4_POINTS)):
            checks.fail("a page of the PDF is %.1f x %.1f pt, not A4 "
                        "portrait (%.1f x %.1f): the print style was not "
                        "applied" % (size + A4_POINTS))
            return
    checks.ok(since, "PDF of %d A4 page(s)" % len(boxes))


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: check_page.py PAGE SHOT_DIR\n")
        return 2
    page, shot_dir = argv[1], argv[2]
    checks = Checks()
    try:
        with open(page, "rb") as file:
            data = file.read()
    except OSError as error:
        print("FAIL: the page cannot be read: %s" % error)
        return 1
    text = data.decode("utf-8", errors="replace")

    check_encoding(checks, data)
    tree = parse_strictly(checks, data)
    pictures = check_svgs(checks, text, tree)
    check_self_contained(checks, text, tree)

    chromium = find_chromium()
    if chromium is None:
        checks.missing.append("Chromium (Debian: chromium)")
    elif not checks.failures:
        os.makedirs(shot_dir, exist_ok=True)
        stem = os.path.splitext(os.path.basename(page))[0]
        png = os.path.join(shot_dir, stem + ".png")
        pdf = os.path.join(shot_dir, stem + ".pdf")
        dom = run_chromium(checks, chromium, page, png, pdf)
        if dom is not None:
            check_dom(checks, dom, text, pictures)
            if os.path.isfile(png):
                check_screenshot(checks, png, pictures > 0)
            if os.path.isfile(pdf):
                check_pdf(checks, pdf)

    if checks.failures:
        print("%s: %d check(s) failed" % (page, len(checks.failures)))
        return 1
    if checks.missing:
        print("SKIP: %s not available; the checks that need it did not run"
              % " and ".join(checks.missing))
        return 77
    print("%s: all checks passed" % page)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
