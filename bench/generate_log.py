#!/usr/bin/env python3
"""Writes a large mailer log shaped like a real one, and a matching durvo.cfg.

usage: generate_log.py DIR [SIZE_MB [SHAPE]]

Writes DIR/mailer.log, DIR/durvo.cfg and two facts for bench/run.sh:
DIR/index_bytes (the size of the index a run builds: the four log lines of
every connected call, with CR LF) and DIR/connected_calls. The seed is
fixed, so the same size and shape give the same files.

SHAPE "mixed" (the default): about one line in seven is a Dialling line,
about a third of the dial-outs connect, one in ten is foreign. SHAPE "dense"
packs the dial-outs closer: fewer idle lines between them, three dial-outs
for every connected call, three in ten of them foreign, and one domestic
call in twenty to an area code the table lacks. In both the mailer's clock
runs forward and wraps at the end of 1996.

SHAPE "real" is a mailer's day as its log has it: a dial-out every six or
seven lines, most of them busy, unanswered or failed, and a connected call
every 25 lines or so; between them modem responses, event and outbound-scan
notes and retries; a session of 5 to 40 lines, most of them short, of
transfer lines. Now and then the clock steps back some days, as where logs
were pasted together.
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
# Lines between dial-outs. None may start with Mailing: the scan would take
# it for the start of a call.
IDLE = [
    "Waiting for calls",
    "Event 3 started, 120 min",
    "Scanning outbound, 4 nodes",
    "Incoming call, CONNECT 28800/V.34/ARQ",
    "Inbound session with {node}",
    "Received 3 files, 48211 bytes",
    "Tossing 17 messages",
    "Nodelist index up to date",
]
# Lines of a connected session. None may start with "Connection " or
# "Mail failed": those close the call.
SESSION = [
    "Remote: Mailer v1.4, SysOp Erika Mustermann",
    "Address {node}, password protected",
    "Sending mail.pkt (12345 bytes)",
    "Sent mail.pkt, 1543 cps",
    "Receiving 0000fe12.su1 (23456 bytes)",
    "Received 0000fe12.su1, 1543 cps",
    "Sending nodediff.a12 (65432 bytes)",
    "CPS: 1543 (98%)",
    "Session end, 2 files sent, 1 received",
]
NO_CONNECTION = ["No carrier", "No carrier", "Busy", "No dial tone"]
YEAR = 366 * 86400



def day_names():
    names = []
    for month, days in enumerate(DAYS):
        names.extend(f"{day:02d} {MONTHS[month]}" for day in range(1, days + 1))
    return names


DATES = day_names()


def stamp(t):
    """The columns in front of the event text, at second t of the year."""
    t %= YEAR
    day, rest = divmod(t, 86400)
    hour, rest = divmod(rest, 3600)
    minute, second = divmod(rest, 60)
    return f"+ {DATES[day]} {hour:02d}:{minute:02d}:{second:02d} XEN  "


def write_table(out_dir, rng):
    codes = sorted({"0" + str(rng.randint(20, 9999)) for _ in range(400)})
    sections = {"CITY": codes[:20], "R50": codes[20:80],
                "R200": codes[80:200], "FERN": codes[200:]}
    table = ["Vorwahlen fuer den Lasttest"]
    for keyword, listed in sections.items():
        table.append(keyword)
        table.extend(listed)
    table.append("ENDE")
    (out_dir / "durvo.cfg").write_bytes("".join(l + "\r\n" for l in table).encode())
    return codes


# The "real" shape: the lines of a mailer's day as they come. Most
# dial-outs find the line busy or nobody answering; between them the modem
# and the mailer's events write notes, and a session is a handful to dozens
# of transfer lines. None may begin, at the event column, with a word the
# scan looks for.
MODEM = ["ATZ", "OK", "ATX4&C1&D2", "NO CARRIER", "BUSY", "NO ANSWER",
         "CONNECT 28800/ARQ/V34/LAPM/V42BIS", "RING", "NO DIALTONE"]
NOTES = ["Event 3 started, 120 min", "Rescanning outbound, 7 nodes queued",
         "Outbound scan: 2:2426/1010 crash, 2:2410/100 normal",
         "Waiting for calls", "Nodelist index up to date",
         "Tossing 17 messages", "Exit with errorlevel 3",
         "Begin, Mailer v1.4 (line 1)", "Packing outbound mail",
         "Poll request for {node}"]
TRANSFER = ["Sending {file} ({size} bytes)", "Sent {file}, {cps} cps",
            "Receiving {file} ({size} bytes)", "Received {file}, {cps} cps",
            "CPS: {cps} ({pct}%)", "Remote: Mailer v1.4, SysOp Erika Mustermann",
            "Address {node}, password protected", "Zmodem: resuming at 32768",
            "Hydra: link established", "Freq for NODELIST satisfied",
            "Session end, 2 files sent, 1 received"]
FAILURES = ["Busy", "No carrier", "No answer", "No dial tone",
            "Handshake failed", "Carrier lost before session"]


# What sets the shapes apart, as functions of the generator, each making
# its random draws in a fixed order: the same seed gives the same log.

def plain_idle(counts):
    """Lines between dial-outs, as many as one of `counts` says."""
    def idle(rng, t, node):
        lines = []
        for _ in range(rng.choice(counts)):
            t += rng.randint(5, 300)
            lines.append(stamp(t) + rng.choice(IDLE).format(node=node))
        return lines, t
    return idle


def plain_failure(rng, t):
    lines = [stamp(t) + rng.choice(NO_CONNECTION)]
    if rng.random() < 0.5:
        lines.append(stamp(t + 1) + "Retry in 60 s")
    return lines


def plain_session(rng, t, length, node):
    chatter = rng.randint(3, 9)
    return [stamp(t + length * i // chatter) +
            SESSION[i * len(SESSION) // chatter].format(node=node)
            for i in range(chatter)]


def real_idle(rng, t, node):
    # Logs pasted together: now and then the clock jumps back days.
    if rng.random() < 0.0005:
        t = max(0, t - rng.randint(1, 20) * 86400)
    lines = []
    for _ in range(rng.choice((0, 0, 1, 1, 1, 2))):
        t += rng.randint(5, 600)
        note = rng.choice(NOTES if rng.random() < 0.6 else MODEM)
        lines.append(stamp(t) + note.format(node=node))
    return lines, t


def real_failure(rng, t):
    lines = [stamp(t) + rng.choice(FAILURES)]
    if rng.random() < 0.3:
        lines.append(stamp(t + 1) + "Retry in 60 s")
    return lines


def real_session(rng, t, length, node):
    # 5 to 40 lines, most sessions short.
    chatter = min(40, 5 + int(rng.expovariate(1 / 5)))
    lines = []
    for i in range(chatter):
        text = rng.choice(TRANSFER).format(
            node=node, file=f"{rng.randint(0, 0xffff):08x}.su{i % 10}",
            size=rng.randint(100, 200000), cps=rng.randint(900, 3300),
            pct=rng.randint(40, 99))
        lines.append(stamp(t + length * i // chatter) + text)
    return lines


SHAPES = {
    # the lines before a dial-out; share of foreign dial-outs; share of
    # dial-outs that connect; share of domestic dial-outs to a missing area
    # code (None: any code of table and missing ones alike, 40 in 440); the
    # lines of a dial-out without a connection; the lines of a session
    "mixed": dict(idle=plain_idle((0, 1, 1, 2, 2, 2)), foreign=0.1,
                  connect=0.34, missing=None, failure=plain_failure,
                  session=plain_session),
    "dense": dict(idle=plain_idle((0, 0, 1)), foreign=0.3, connect=1 / 3,
                  missing=0.05, failure=plain_failure, session=plain_session),
    "real": dict(idle=real_idle, foreign=0.1, connect=0.26, missing=None,
                 failure=real_failure, session=real_session),
}


def main():
    out_dir = Path(sys.argv[1])
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 1024
    shape = SHAPES[sys.argv[3] if len(sys.argv) > 3 else "mixed"]
    target = size * 1024 * 1024
    rng = random.Random(1996)
    out_dir.mkdir(parents=True, exist_ok=True)

    codes = write_table(out_dir, rng)
    # Some codes the table lacks, to get the missing-code notice.
    extra = ["0" + str(rng.randint(20, 9999)) for _ in range(40)]
    dialled = codes + extra
    missing = [code for code in extra if code not in set(codes)]

    def domestic_code():
        if shape["missing"] is None:
            return rng.choice(dialled)
        return rng.choice(missing if rng.random() < shape["missing"] else codes)

    written = lines = dial_outs = calls = index_bytes = 0
    t = 0
    with open(out_dir / "mailer.log", "wb", buffering=1 << 20) as log:
        while written < target:
            chunk = []
            for _ in range(1000):
                node = f"2:{rng.randint(200, 2499)}/{rng.randint(1, 999)}"
                idle, t = shape["idle"](rng, t, node)
                chunk += idle

                if rng.random() < shape["foreign"]:
                    number = rng.choice(FOREIGN) + " (abroad)"
                else:
                    number = f"{domestic_code()}-{rng.randint(1000, 999999)} (node)"
                t += rng.randint(5, 300)
                mailing = stamp(t) + f"Mailing to {node}"
                dialling = stamp(t + 1) + f"Dialling {number}"
                chunk += (mailing, dialling)
                dial_outs += 1
                t += 1 + rng.randint(10, 45)
                if rng.random() >= shape["connect"]:
                    chunk += shape["failure"](rng, t)
                    continue

                connected = stamp(t) + "Connected at 28800/V.34"
                chunk.append(connected)
                length = rng.randint(0, 25) * 60 + rng.randint(0, 59)
                chunk += shape["session"](rng, t, length, node)
                t += length
                duration = f"{length // 60}:{length % 60:02d}"
                if rng.random() < 0.05:
                    closing = stamp(t) + f"Mail failed {duration} min, carrier lost"
                else:
                    closing = stamp(t) + f"Connection closed after {duration} min, 1543 cps"
                chunk.append(closing)
                calls += 1
                # The scan keeps at most 120 characters of a line.
                index_bytes += sum(min(len(l), 120) + 2
                                   for l in (mailing, dialling, connected, closing))
            data = "".join(l + "\r\n" for l in chunk).encode()
            log.write(data)
            written += len(data)
            lines += len(chunk)

    (out_dir / "index_bytes").write_text(f"{index_bytes}\n")
    (out_dir / "connected_calls").write_text(f"{calls}\n")
    print(f"{out_dir / 'mailer.log'}: {written / (1024 * 1024):.0f} MB, "
          f"{lines} lines, {dial_outs} dial-outs (one line in "
          f"{lines / dial_outs:.1f}), {calls} connected calls, "
          f"index {index_bytes} bytes")


if __name__ == "__main__":
    main()
