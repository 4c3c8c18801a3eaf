#!/usr/bin/env python3
"""Makes data/ortsnetze.txt, the centre of every German local network
(Ortsnetzbereich) by its area code, from the Bundesnetzagentur's GIS data
as kept in data/onb/: the .dbf holds each network's area code in the order
of the shapes, the .sbn the spatial index with each shape's bounding box.

usage: network_centres.py [DIRECTORY] > data/ortsnetze.txt
DIRECTORY holds ONB_BnetzA_DHDN_Gauss3d-3.dbf and .sbn (default data/onb).

A shape's box is kept in the index in steps of 1/255 of the whole map's
extent (about 2.5 km east to west, 3.4 km north to south); the centre of a
network is the centre of its box, or of the box around all its shapes.
"""
import os
import struct
import sys

STEM = "ONB_BnetzA_DHDN_Gauss3d-3"


def area_codes(dbf):
    """The first field of every record, in order: the codes without 0."""
    count, header_size, record_size = struct.unpack("<IHH", dbf[4:12])
    codes = []
    for record in range(count):
        start = header_size + record * record_size
        # Each record begins with its deletion mark.
        codes.append(dbf[start + 1:start + record_size].decode("ascii").strip())
    return codes


def boxes(sbn):
    """Every shape's box by its number (from 1), in map coordinates."""
    if struct.unpack(">I", sbn[0:4])[0] != 9994:
        raise SystemExit("network_centres: not a spatial index (.sbn)")
    shapes = struct.unpack(">I", sbn[28:32])[0]
    xmin, ymin, xmax, ymax = struct.unpack(">4d", sbn[32:64])
    # The bins follow the array of tree nodes; every shape stands in one.
    nodes_size = struct.unpack(">I", sbn[104:108])[0] * 2
    at = 108 + nodes_size
    found = {}
    while at + 8 <= len(sbn):
        _, size = struct.unpack(">II", sbn[at:at + 8])
        at += 8
        for _ in range(size * 2 // 8):
            x0, y0, x1, y1 = sbn[at:at + 4]
            shape = struct.unpack(">I", sbn[at + 4:at + 8])[0]
            at += 8
            if shape in found:
                raise SystemExit("network_centres: shape %d twice" % shape)
            found[shape] = (xmin + x0 / 255 * (xmax - xmin),
                            ymin + y0 / 255 * (ymax - ymin),
                            xmin + x1 / 255 * (xmax - xmin),
                            ymin + y1 / 255 * (ymax - ymin))
    if len(found) != shapes:
        raise SystemExit("network_centres: %d of %d shapes" %
                         (len(found), shapes))
    return found


def main(directory):
    with open(os.path.join(directory, STEM + ".dbf"), "rb") as f:
        codes = area_codes(f.read())
    with open(os.path.join(directory, STEM + ".sbn"), "rb") as f:
        by_shape = boxes(f.read())
    if len(codes) != len(by_shape):
        raise SystemExit("network_centres: %d codes, %d shapes" %
                         (len(codes), len(by_shape)))
    # A network of several shapes takes the box around them all.
    by_code = {}
    for shape, code in enumerate(codes, 1):
        x0, y0, x1, y1 = by_shape[shape]
        if code in by_code:
            a0, b0, a1, b1 = by_code[code]
            x0, y0, x1, y1 = min(a0, x0), min(b0, y0), max(a1, x1), max(b1, y1)
        by_code[code] = (x0, y0, x1, y1)
    out = sys.stdout
    out.write(
        "# Die Mittelpunkte der Ortsnetzbereiche Deutschlands, je Vorwahl\n"
        "# (ohne die 0): Rechtswert und Hochwert in Metern, DHDN, Gauss-Krueger\n"
        "# Streifen 3 (EPSG:31467).\n"
        "# Quelle: Bundesnetzagentur, \"Ortsnetzbereiche, -kennzahlen und\n"
        "# -bereichsgrenzen\", GIS-Daten ONB_BnetzA_DHDN_Gauss3d-3, Stand\n"
        "# 16.07.2024 (Kopf der .dbf), https://www.bundesnetzagentur.de/DE/\n"
        "# Fachthemen/Telekommunikation/Nummerierung/ONRufnr/Einteilung_ONB/\n"
        "# start.html; als Kopie im Verzeichnis raw/ von\n"
        "# https://github.com/railslove/german-onb-geojson (f3c6646).\n"
        "# Bedingungen der Quelle: \"Die GIS-Daten stehen jedermann zur\n"
        "# kostenlosen Nutzung zur Verfuegung. Die Information kann auch\n"
        "# innerhalb einer freien oder kostenpflichtigen Software genutzt und\n"
        "# Dritten zur Verfuegung gestellt werden.\"\n"
        "# Genauigkeit: die Mitte des umschliessenden Rechtecks aus dem\n"
        "# raeumlichen Index (.sbn), in Schritten von 1/255 der Ausdehnung der\n"
        "# Karte: etwa 2,5 km in Ost-West- und 3,4 km in Nord-Sued-Richtung; ein\n"
        "# Ortsnetz aus mehreren Flaechen nimmt das Rechteck um alle.\n"
        "# Gemacht von tools/network_centres.py aus data/onb/.\n")
    for code in sorted(by_code):
        x0, y0, x1, y1 = by_code[code]
        out.write("%s %d %d\n" % (code, round((x0 + x1) / 2),
                                  round((y0 + y1) / 2)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else
                  os.path.join(os.path.dirname(__file__), "..", "data",
                               "onb")))
