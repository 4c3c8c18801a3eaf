#!/usr/bin/env python3
"""Writes a large, realistic mailer log and a matching durvo.cfg.

usage: generate_log.py DIR [SIZE_MB]

Most calls are domestic, to a table of a few hundred area codes; a tenth
go abroad, and some dial-outs get no connection. Between calls the mailer
logs its session chatter, so that calls are a small part of the lines.
"""
import random
import sys
from pathlib import Path

MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun",
          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
DAYS = [31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
FOREIGN = ["00-33-1-4567890", "00-1-212-5550100", "00-44-171-1234567",
           "00-353-1-234567", "00-61-2-9876543", "00-7-095-1234567",
           "00-27-11-123456", "00-81-3-1234567", "00-49-221-4711"]
CHATTER = [
    "Session with {node}",
    "Remote: Mailer v1.4, SysOp Erika Mustermann",
    "Sending mail.pkt (12345 bytes)",
    "Receiving 0000fe12.su1 (23456 bytes)",
    "CPS: 1543 (98%)",
    "Session end, 2 files sent, 1 received",
]


def main():
    out_dir = Path(sys.argv[1])
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 1024
    target = size * 1024 * 1024
    rng = random.Random(1996)
    out_dir.mkdir(parents=True, exist_ok=True)

    codes = sorted({"0" + str(rng.randint(20, 9999)) for _ in range(400)})
    sections = {"CITY": codes[:20], "R50": codes[20:80],
                "R200": codes[80:200], "FERN": codes[200:]}
    table = ["Vorwahlen fuer den Lasttest"]
    for keyword, listed in sections.items():
        table.append(keyword)
        table.extend(listed)
    table.append("ENDE")
    (out_dir / "durvo.cfg").write_bytes("".join(l + "\r\n" for l in table).encode())
    # A tenth of the domestic calls go to codes the table does not list.
    dialled = codes + ["0" + str(rng.randint(20, 9999)) for _ in range(40)]

    written = 0
    calls = 0
    with open(out_dir / "mailer.log", "wb", buffering=1 << 20) as log:
        while written < target:
            chunk = []
            for _ in range(1000):
                month = rng.randrange(12)
                day = rng.randint(1, DAYS[month])
                hour = rng.randrange(24)
                minute = rng.randrange(60)
                head = f"+ {day:02d} {MONTHS[month]} {hour:02d}:{minute:02d}"
                node = f"2:{rng.randint(200, 2499)}/{rng.randint(1, 999)}"
                if rng.random() < 0.1:
                    number = rng.choice(FOREIGN) + " (abroad)"
                else:
                    number = f"{rng.choice(dialled)}-{rng.randint(1000, 999999)} (node)"
                chunk.append(f"{head}:00 XEN  Mailing to {node}")
                chunk.append(f"{head}:01 XEN  Dialling {number}")
                if rng.random() < 0.1:
                    chunk.append(f"{head}:40 XEN  No carrier")
                    continue
                chunk.append(f"{head}:31 XEN  Connected at 28800/V.34")
                for text in CHATTER:
                    chunk.append(f"{head}:45 XEN  " + text.format(node=node))
                duration = f"{rng.randint(0, 25)}:{rng.randint(0, 59):02d}"
                if rng.random() < 0.05:
                    chunk.append(f"{head}:59 XEN  Mail failed {duration} min, carrier lost")
                else:
                    chunk.append(f"{head}:59 XEN  Connection closed after {duration} min, 1543 cps")
                calls += 1
            data = "".join(l + "\r\n" for l in chunk).encode()
            log.write(data)
            written += len(data)
    print(f"{out_dir / 'mailer.log'}: {written // (1024 * 1024)} MB, {calls} connected calls")


if __name__ == "__main__":
    main()
