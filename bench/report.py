#!/usr/bin/env python3
"""Writes docs/performance.md from the results scripts/bench leaves in a folder.

Each section reads its own result files; a benchmark is added with a function that returns
its markdown and an entry in SECTIONS."""
import json
import re
import statistics
import sys
from pathlib import Path

MIB = 1 << 20


def load_benchmarks(path):
    """name (the parts before /iterations or /min_time) -> Google Benchmark's record."""
    records = {}
    for record in json.loads(path.read_text())["benchmarks"]:
        # Of repeated benchmarks only the median is kept.
        if record.get("run_type") == "aggregate" and record.get("aggregate_name") != "median":
            continue
        parts = [p for p in record["run_name"].split("/")
                 if not p.startswith(("iterations:", "min_time:", "manual_time", "repeats:"))]
        records["/".join(parts)] = record
    return records


def ms(record):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[record["time_unit"]]
    return record["real_time"] * scale


def verdict(met):
    return "met" if met else "**missed**"


def table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + " --- |" * len(header)]
    lines += ["| " + " | ".join(str(cell) for cell in row) + " |" for row in rows]
    return "\n".join(lines)


def failed(records):
    return [f"{name}: {r['error_message']}" for name, r in records.items()
            if r.get("error_occurred")]


def emulator(results):
    records = load_benchmarks(results / "emulator.json")
    model = records["BM_ReplayThroughModel"]["bytes_per_second"] / MIB
    scan = records["BM_FindEnableEdges"]["bytes_per_second"] / MIB
    goal = 100
    text = f"""## Emulator: port bytes per second through the display model

A 16 MiB capture of display updates (texts, glyph loads, backlight switches, as the capture
recorder writes them) replayed through the emulated module (`FeedCapture`: port, controller,
glass); the replay's result is checked on every round. The peer is the least any model of the
cable must do with the same bytes: one pass that finds the falling edges of E.

{table(["figure", "peer", "ratio", "goal"], [[
    f"{model:.0f} MiB/s", f"{scan:.0f} MiB/s (E edges only)", f"{model / scan:.2f}",
    f"at least {goal} MiB/s: {verdict(model >= goal)}"]])}

Measured by hand at 32-36 MiB/s before this benchmark. The profile (`perf record`) put most of
the time in `THd44780Controller::drive`: the pins, copied whole as an `std::optional` and
passed by reference, were read back from just-stored single bytes for every port byte (a
store-forwarding stall), and the port divided once per byte to place it on the timeline. The
pins now come by value, the common case (E unchanged) is inline, and the port steps its clock
without a division. The model's tests and the capture replays give the same results as before;
a differential run of the old and new model on random streams, rates and modes agreed on every
state and fault. Since then the port hands each byte to the controller through a call inlined
into its loop (a `std::function` call per byte before, 8 % of a replay's profile), and the
byte that leaves E as it was is the marked likely case: about twice the figure before, in
interleaved runs of the old and new benchmark (median of 5 pairs 2.1, the machine's two speeds
mixed).

The port's timing after a rate change was wrong: bytes still queued when a new rate was set
were forgotten by the chip's buffer, so a following write of fewer than 128 bytes returned at
once and a `--simulate` run's host waited up to 128 byte periods too little. They now count
against the buffer until they are clocked out (rate 62500, 1000 bytes at 0, the rate set again
at 3,488,000 ns and 100 bytes at 3,488,001 ns: the write returns at 3,888,000 ns). Where the
bytes land on the lines, and so every replay, is as before.
"""
    return text, failed(records)


REPLAY_RATE_GOAL = 150
REPLAY_MEMORY_GOAL = 1.5


def replay(results):
    figures = parse_lines(results / "replay.txt")
    empty = figures["empty"]
    rounds = len(empty)
    empty_ms = statistics.median(f["elapsed_ns"] for f in empty) / 1e6
    empty_kb = statistics.median(f["maxrss_kb"] for f in empty)
    rows = []
    for mib in sorted({f["mib"] for f in figures["capture"]}):
        runs = [f for f in figures["capture"] if f["mib"] == mib]
        # Each round's capture net of the same round's empty replay.
        net_ms = statistics.median(run["elapsed_ns"] - e["elapsed_ns"]
                                   for run, e in zip(runs, empty)) / 1e6
        rate = runs[0]["port_bytes"] / MIB / (net_ms / 1e3)
        kb = statistics.median(f["maxrss_kb"] for f in runs)
        rows.append([f"{runs[0]['port_bytes'] / MIB:.0f} MiB ({runs[0]['file_bytes'] / MIB:.0f} MiB file)",
                     f"{statistics.median(f['elapsed_ns'] for f in runs) / 1e6:.1f} ms",
                     f"{rate:.0f} MiB/s", f"at least {REPLAY_RATE_GOAL}: {verdict(rate >= REPLAY_RATE_GOAL)}",
                     f"{kb / 1024:.1f} MiB", f"{kb / empty_kb:.2f}",
                     f"under {REPLAY_MEMORY_GOAL}: {verdict(kb / empty_kb < REPLAY_MEMORY_GOAL)}"])
    text = f"""## Replay of a long capture, as a whole process

`ftlcd-send --replay CAPTURE --show` on captures of display updates as the capture recorder
writes them (`bench/capture_file`, the same updates as the emulator's figure), against the
same program replaying an empty capture: the port bytes per second of the time beyond the
empty replay (each round's own pair, medians of {rounds} rounds), and the peak resident memory
against the empty replay's {empty_kb / 1024:.1f} MiB ({empty_ms:.1f} ms). The goal, 150 MiB/s,
is about what reading the file, one pass over its lines and the display model in sequence
allow.

{table(["port bytes", "replay", "net of an empty replay", "goal", "peak memory",
        "memory / empty", "goal"], rows)}

Before, the replay read the whole file into records first (every record kept: 28.5 MiB peak
for 16 MiB of port bytes against 9.8 MiB empty, 83.5 MiB for 64 MiB) and read every line with
the JSON parser, checked its digits over a `QString` and decoded them with `QByteArray::fromHex`
(66 % of the profile): 50-57 MiB/s net on this machine's slow phase, 96 MiB/s on its fast one.
Now the records are fed to the module one by one as they are read, in 256 KiB blocks that hold
only the line at hand; the recorder's own write lines are read on a fast path (fixed field
order, the hex checked eight digits at a time and decoded through a table straight into the
record's bytes, reused from line to line), every other line by the JSON parser with its
messages; the port hands each byte to the controller through a call inlined into its loop
instead of a `std::function`. Measured by hand with `perf record` on the 64 MiB capture: the
model's loop and its edges about 59 %, the fast path 27 % (the check and the decode, each one
pass over a line already in the cache), reading the file 7 %. The old and new programs, run in
turn on the 16 MiB capture (15 pairs), took 0.29 of the old one's time; on 200 random captures
(texts, glyph loads, rate and mode changes, failed calls, lines spelt with spaces or upper-case
hex) they printed the same text and wrote the same picture, and on 300 damaged ones the same
message.
"""
    return text, []


WAYS = [("ours", "the display component"),
        ("four_bytes_and_sleep", "4 port bytes a write + 40 µs sleep"),
        ("byte_per_write", "1 port byte a write")]
OPERATIONS = [("open", "open's preparation"), ("text", "text"), ("glyphs", "glyph load"),
              ("backlight", "backlight"), ("session", "whole session (open, glyphs, text, close)")]


def wire(results):
    records = load_benchmarks(results / "wire.json")
    factors = sorted({int(name.split("/")[3]) for name in records if name.startswith("Wire/")})
    out = ["""## Display update, on the wire

Each operation on the emulated FT232R of the USB tests, through the real libftdi1 and libusb
(under umockdev), on a freshly powered module; time until the host is free again (the chip
may still hold up to 128 bytes in its buffer). Beside the display component, the same
controller bytes sent the two usual ways of other tools, through libftdi1 directly, with the
same pauses in the open. The floors: the time the chip needs to clock the component's bytes
out, and the sum of the execution times of the controller bytes they carry.
Goal: fewer transfers than either usual way and no more time (within 10 %, the noise of one
transfer) than the faster one.
"""]
    for factor in factors:
        out.append(f"### At {factor} pin updates per baud period\n")
        rows = []
        for op, op_title in OPERATIONS:
            ours = records[f"Wire/{op}/ours/{factor}"]
            usual = [records[f"Wire/{op}/{way}/{factor}"] for way, _ in WAYS[1:]]
            for (way, title), record in zip(WAYS, [ours] + usual):
                ratio = ms(record) / ms(ours)
                rows.append([op_title if way == "ours" else "", title,
                             f"{record['transfers']:.0f}", f"{record['port_bytes']:.0f}",
                             f"{ms(record):.2f} ms", f"{ratio:.2f}" if way != "ours" else "1",
                             f"{record['lost_strobes']:.0f}"])
            fewest = all(ours["transfers"] <= r["transfers"] for r in usual)
            # The same single transfer in all three ways: only the noise tells them apart.
            same_work = all(ours["transfers"] == r["transfers"] and
                            ours["port_bytes"] == r["port_bytes"] for r in usual)
            met = fewest and (same_work or ms(ours) <= 1.1 * min(ms(r) for r in usual))
            floor_ms = max(ours["wire_ns"], ours["controller_floor_ns"]) / 1e6
            rows.append(["", "floor: wire / controller",
                         "", "", f"{ours['wire_ns'] / 1e6:.2f} / "
                         f"{ours['controller_floor_ns'] / 1e6:.2f} ms",
                         f"ours / floor {ms(ours) / floor_ms:.2f}"
                         if op in ("text", "glyphs") else "", f"goal {verdict(met)}"])
        out.append(table(["operation", "way", "transfers", "port bytes", "elapsed",
                          "time / ours", "lost strobes"], rows))
        out.append("")
    out.append("""Lost strobes: the one the component loses is the expected one of the initialisation
(the first nibble switches the power-on 8-bit bus to 4 bits; see README). The backlight is one
port byte and one transfer in all three ways. The hand-measured 2.8 s for single-byte writes
sent the component's own stream (about 5,000 port bytes with its settle bytes) one byte a
write; here the usual way writes the four port bytes of each controller byte, one a write.
""")
    return "\n".join(out), failed(records)


def device_open(results):
    records = load_benchmarks(results / "wire.json")
    rows = []
    missed = []
    for name in sorted(n for n in records if n.startswith("Wire/open/ours/")):
        factor = name.split("/")[3]
        record = records[name]
        lookup = ms(records[f"DeviceOpen/ours/{factor}"])
        floor = record["host_free_floor_ns"] / 1e6
        whole = ms(record)
        preparation = whole - lookup
        rows.append([f"{factor}×", f"{whole:.2f} ms", f"{floor:.2f} ms", f"{whole / floor:.2f}",
                     f"within 1.05: {verdict(whole / floor <= 1.05)}"])
        rows.append([f"{factor}×, without the device lookup", f"{preparation:.2f} ms",
                     f"{floor:.2f} ms", f"{preparation / floor:.2f}",
                     f"within 1.05: {verdict(preparation / floor <= 1.05)}"])
        rows.append([f"{factor}×, the device lookup and open alone", f"{lookup:.2f} ms",
                     "", "", ""])
        missed.append(whole / floor > 1.05)
    text = f"""## Device open

`SetActive(True)` through the libftdi1 backend on the emulated USB chip, against its floor:
the three pauses (23 ms) and the writes of the idle, init and welcome streams on the chip's
timeline, each write returning once all but the chip's 128-byte buffer is clocked out. The
device lookup and open alone (`FtOpenByDescription`) is measured in the same run.

{table(["clock", "figure", "floor", "ratio", "goal"], rows)}
"""
    if any(missed):
        text += """
Where the whole open misses the goal, the device lookup is the larger part: libftdi1 lists the
FTDI devices, opens each to read the string it is looked up by, then opens the chosen one,
resets it, sets 9600 baud and reads its latency timer; under umockdev each USB request is a
round trip to the emulation's thread of about 0.7 ms. The lookup now reads only the string
asked for (the description, or the serial number): each string is two requests (the language
list and the string), so two fewer than when both were read (7.5-9 ms before). The reset, the
9600 baud and the latency read happen inside `ftdi_usb_open_dev`; skipping them would mean
opening the chip past libftdi1 and keeping its state by hand, for about 1.5 ms on an open
that happens once, so they stay. The floor has no term for any of it. Without the lookup,
the rate and mode requests (about 1.4 ms) are the part the floor leaves out. The 20 ms settle
pause must start after the mode request (the lines settle in bit-bang mode), and nothing that
has to happen anyway follows it but building the idle and init streams, a few microseconds,
so it cannot hide other work; the bytes, their order and the pauses' minimum lengths are as
before. A real chip answers a control request within a USB frame or two (1-2 ms at full
speed), so on hardware the lookup costs as much or more.
"""
    return text, failed(records)


def host_work(results):
    records = load_benchmarks(results / "host_work.json")
    rows = []
    updates = ("text", "glyphs", "backlight", "text_20x4", "scroll_step_20x4")
    for update in [name + cable for name in updates for cable in ("", "_other_cable")]:
        record = records[f"BM_HostWork/{update}"]
        host_ns = ms(record) * 1e6
        wire_ns = record["wire_16x_ns"]
        share = host_ns / wire_ns
        rows.append([update, f"{host_ns / 1e3:.2f} µs", f"{wire_ns / 1e3:.0f} µs "
                     f"({record['port_bytes']:.0f} port bytes)", f"{share * 100:.2f} %",
                     f"under 5 %: {verdict(share < 0.05)}"])
    text = f"""## Host work per update

Building the stream and handing it to the chip API (`TFtLcd::SetText`, `WriteCGRam`,
`SetBacklight`), in process, with a chip behind the API that takes the bytes and does nothing;
against the time the chip needs to clock that stream out at 16 pin updates per baud period.
On a 20x4 module, the whole announcement's text (`text_20x4`) beside a marquee's step, one row
written alone (`scroll_step_20x4`, `TFtLcd::SetRow`). Each update also on another cable
(`_other_cable`: every line on another bit, D4-D7 reversed, the backlight switched on when
high): the encoder builds each stream for the cable's map, as the settings' `[wiring]` names
it, looking each nibble's bits up in a table the wiring made once.

{table(["update", "host work", "wire time at 16×", "ratio", "goal"], rows)}

The backlight's one-byte update allocated a one-byte stream and swapped it into the
component's last-stream buffer on every switch (0.04 µs, 4.1 % of its wire time, noisy); the
backlight byte is now a plain byte written from the stack, and the component hands every
stream to the chip API without keeping a copy. The bytes are the same.

With the cable a value rather than constants, the tool's own cable costs what another does;
against the build before it (the same machine, one core, medians of three runs of five
rounds) the own cable's updates take 0.01-0.2 µs more (text 0.57 to 0.59 µs, glyphs 1.57 to
1.66 µs, text_20x4 1.93 to 2.13 µs, scroll_step_20x4 0.64 to 0.71 µs, the backlight 0.026 µs
both), some 0.05 ns a port byte, under a thousandth of the wire time.
"""
    return text, failed(records)


def parse_lines(path):
    figures = {}
    for line in path.read_text().splitlines():
        program, *pairs = line.split()
        values = dict(pair.split("=") for pair in pairs)
        figures.setdefault(program, []).append({k: int(v) for k, v in values.items()})
    return figures


def start(results):
    figures = parse_lines(results / "start.txt")
    floor_ms = int((results / "send_floor.txt").read_text().split("=")[1]) / 1e6

    def median(program, key, scale):
        return statistics.median(f[key] for f in figures[program]) * scale

    window_ms, minimal_ms = median("window", "elapsed_ns", 1e-6), median("minimal", "elapsed_ns", 1e-6)
    window_kb, minimal_kb = median("window", "maxrss_kb", 1), median("minimal", "maxrss_kb", 1)
    send_ms, send_kb = median("send", "elapsed_ns", 1e-6), median("send", "maxrss_kb", 1)
    help_ms, core_ms = median("send_help", "elapsed_ns", 1e-6), median("core", "elapsed_ns", 1e-6)
    rounds = len(figures["window"])
    rows = [
        ["window: start to mapped", f"{window_ms:.1f} ms", f"{minimal_ms:.1f} ms (minimal)",
         f"{window_ms / minimal_ms:.2f}", f"within 1.1: {verdict(window_ms / minimal_ms <= 1.1)}"],
        ["window: peak memory", f"{window_kb / 1024:.1f} MiB", f"{minimal_kb / 1024:.1f} MiB (minimal)",
         f"{window_kb / minimal_kb:.2f}", f"within 1.05: {verdict(window_kb / minimal_kb <= 1.05)}"],
        ["`ftlcd-send --simulate --text`", f"{send_ms:.1f} ms", f"{floor_ms:.1f} ms (floor)",
         f"{send_ms / floor_ms:.2f}", f"within 1.3: {verdict(send_ms / floor_ms <= 1.3)}"],
        ["`ftlcd-send`: peak memory", f"{send_kb / 1024:.1f} MiB", "", "", ""],
        ["`ftlcd-send --help` (start and end only)", f"{help_ms:.1f} ms",
         f"{core_ms:.1f} ms (empty Qt Core program)", f"{help_ms / core_ms:.2f}", ""],
    ]
    text = f"""## Start and memory

Medians of {rounds} rounds, each running the program and its peer in turn. The window: `ftlcd`
from its start until its window is mapped on Xvfb (no window manager), and its peak resident
memory (`getrusage` of the stopped process, 300 ms after the map, once it has painted),
against a minimal Qt Widgets program with one button (`bench/minimal_window`).
`ftlcd-send --simulate --text "NAPIS TESTOWY"` as a whole process, against its floor: the
open's pauses and the writes of its streams and the text's on the simulated chip's timeline.

{table(["figure", "measured", "floor or peer", "ratio", "goal"], rows)}
"""
    text += f"""
`ftlcd-send` links no Qt Gui: the picture code behind `--png` is a module of its own
(`src/cli/png`), loaded only for `--png`; ftlcd's window likewise (`src/app/window`), so
`ftlcd --check-mail` starts without Qt Widgets. `ftlcd-send --help` now starts and ends
within {help_ms - core_ms:.1f} ms of an empty Qt Core program (8.1 ms more before).

`ftlcd` itself links no mail library: `ftlcd --check-mail` runs from a module of its own
(`src/app/check_mail`), and the window reaches its mail watch through a small interface
(`gui/mail_watch.h`) whose implementation is a module of its own too (`src/app/mail_watch`),
loaded the first time the watch is used: "Poczta" checked, its menu used, or `[watch] enabled`
at start, which is read on Qt Core alone. The window without the watch no longer loads Qt
Network, QtKeychain and the Kerberos, proxy and resolver libraries below them: ten libraries
fewer (75 mapped against the one-button program's 70, 85 before), and 2.1 MiB less at its peak
(30.9 MiB, 1.14, before).

What is left between the window and the one-button program, by the resident pages of each
mapping (`/proc/PID/smaps`, 1.5 s after the start, window against minimal, measured by hand):
Qt Widgets' code for the window's other controls (line edit, check boxes, status bar, frame,
the context menu's actions: 448 kB more of `libQt6Widgets`), the window module's own code
(display component, emulator, backend chain, inbox window lookup: 324 kB) and ftlcd's
(104 kB), libftdi1, libusb and libudev for the chip (232 kB), more of libstdc++ (192 kB), the X
server's shared image of a larger window (184 kB) and the widgets' heap (176 kB). Only the
chip's libraries could still wait: the backend chain, and so libftdi1, is built before the
window shows, although the chip is first opened by "Open FT232" or the watch; loading it then
would bring the figure to about 1.05, at the cost of a chain built on first use. The rest is
the window itself.
"""
    if send_ms / floor_ms > 1.3:
        text += f"""
What is left of the miss ({send_ms - floor_ms - help_ms:.1f} ms beyond the floor and the
start and end of `ftlcd-send --help`) is in the run itself, not in loading libraries; it has
not been profiled yet.
"""
    return text, []


MAIL_WAYS = [("ftlcd", "`ftlcd --check-mail`"), ("poplib", "Python `poplib`"),
             ("curl", "`curl -X STAT`")]


def mail_check(results):
    records = load_benchmarks(results / "mail.json")
    sizes = sorted({int(name.split("/")[2]) for name in records if name.startswith("MailCheck/")})
    rows = []
    missed = []
    for security, title in (("plain", "plain POP3"), ("tls", "TLS")):
        for size in sizes:
            record = records[f"MailCheck/{security}/{size}"]
            figure = {way: record[f"{way}_ns"] / 1e6 for way, _ in MAIL_WAYS}
            fastest = min(figure[way] for way, _ in MAIL_WAYS[1:])
            ratio = figure["ftlcd"] / fastest
            met = ratio <= 1.0
            missed += [] if met else [f"{title} with {size:,} messages"]
            client, raw = record["client_ns"] / 1e6, record["raw_session_ns"] / 1e6
            rows.append([f"{title}, {size:,} messages",
                         *[f"{figure[way]:.1f} ms" for way, _ in MAIL_WAYS],
                         f"{ratio:.2f}", f"no slower: {verdict(met)}",
                         f"{client:.1f} ms", f"{raw:.1f} ms",
                         f"{record['server_stat_ns'] / 1e6:.2f} ms", f"{client - raw:+.1f} ms"])
    text = f"""## Mailbox check

One check against a local Dovecot (started by the benchmark with the tests' fixture) holding
0, 100 and 10,000 messages, in plain POP3 and with TLS from the first byte (a CA and a server
certificate made with openssl; every way verifies against that CA file). Medians of the rounds;
each round runs every way in turn. As whole processes: `ftlcd --check-mail` with its settings
file and its password command (`cat` of a file), against a Python `poplib` script doing the
same (connect, user, pass_, stat, quit; `bench/mail/poplib_check.py`) and `curl -X STAT -I`
(the same STAT, its one-line reply taken as there is no body). In process: the client
(`TPop3Client`) against a raw blocking socket that sends the same commands and checks nothing
but `+OK`; the raw socket's STAT alone, timed once it has logged in, is the server's own time
for STAT. Goal: `ftlcd --check-mail` no slower than the fastest peer, and the client flat in
the mailbox size beyond the server's own time (the last column stays put while STAT grows).

{table(["mailbox", *[title for _, title in MAIL_WAYS], "ftlcd / fastest peer", "goal",
        "client in process", "raw socket", "server's STAT", "client − raw"], rows)}
"""
    text += f"""
{"Missed: " + "; ".join(missed) + "." if missed else "Met in every case."} `ftlcd
--check-mail` is the client in process plus the start of a Qt Core and Qt Network program,
the settings file and the password command; with TLS also the first load of Qt's TLS backend
and OpenSSL, which the client in process has done before the rounds. What was ours is fixed:
the window's Qt Widgets and Qt Gui (a module loaded only for the window), the TLS backend for
plain POP3 (a plain socket), the password command run before the connection (it runs while the
client connects and shakes hands), and QtKeychain with Qt D-Bus and the nine libraries below
them, loaded at every start though the keyring is read only without a password command (now a
module of ftlcd's, loaded at the first keyring read: `ldd` lists 29 libraries, not 38; a
Qt Network program that links QtKeychain starts 1.5-2 ms later, paired runs, median ratio
1.18 on a 9 ms start).

What stands between TLS and curl, by `perf record` (8 runs, with call graphs) of a small Qt
program taking the same steps as `--check-mail` against the same Dovecot, timed step by step:
Qt's TLS backend is a plugin that finds both TLS plugins in its folder, loads OpenSSL with
`dlopen` and resolves each function it uses by name (`QSslSocket::supportsSsl`: 5-7.5 ms, half
of it the dynamic loader relocating libcrypto and libssl, which curl pays before `main` even for
plain POP3, and 1.8 ms seeding OpenSSL's random generator); the first certificate Qt reads (the
CA file's) starts the backend's defaults: an `SSL_CTX` and an `SSL` to list the ciphers and a
scan of `/etc/ssl/certs` to see whether its certificates can be looked up on demand (2.4-3.3 ms
for `QSslCertificate::fromData` of one certificate, against 0.5-0.8 ms for
`SSL_CTX_load_verify_locations` in a small C program); in the handshake Qt makes a second
`SSL_CTX` for the connection and copies each certificate the server sent into its own
(`ASN1_item_dup`, a full decode), and in OpenSSL 3.0 each decode of a certificate builds a key
decoder anew from the providers' lists (`OSSL_DECODER_CTX_new_for_pkey`,
`EVP_KEYMGMT_do_all_provided`): 4.1 ms of the client's CPU in the handshake, a third of it
those decoders. The system's CA folders play no part: with the settings' CA file added, Qt
does not hand them to OpenSSL, and `strace` shows no look-up in `/etc/ssl/certs` during the
handshake. The small C program with OpenSSL (context, CA file, connect, handshake with
the same verification) takes 19-20 ms, 15.5 ms of it the handshake, most of which is the
server's; Qt's handshake took 15-17 ms in the same runs. None of the rest is reachable
through Qt's interface: the decoders, the copies, the second context and the plugin load are
Qt 6.4's and OpenSSL 3.0's own. Tried and not kept: loading the TLS backend on a thread
started before the QCoreApplication (paired runs: TLS 1.02, plain 1.19 of before — the
settings' CA file needs the backend at once, so there is nothing to overlap it with, and plain
POP3 then loads it too), ending the process with `_Exit` after the count is printed (1.00),
and handing a literal address to the dialer without Qt's lookup, which looks its name up in
reverse (1.02 for 127.0.0.1, which `/etc/hosts` answers at once).
"""
    return text, failed(records)

IMAP_WAYS = [("ftlcd", "`ftlcd --check-mail`"), ("imaplib", "Python `imaplib`"),
             ("curl", "`curl -X 'STATUS INBOX (UNSEEN)'`"), ("client", "the client in process")]


def imap_check(results):
    records = load_benchmarks(results / "imap.json")
    counts = sorted({int(name.split("/")[2]) for name in records if name.startswith("ImapCheck/")})
    rows = []
    for security, title in (("plain", "plain IMAP"), ("tls", "TLS")):
        for unseen in counts:
            record = records[f"ImapCheck/{security}/{unseen}"]
            ratio = record["ftlcd_ns"] / min(record["imaplib_ns"], record["curl_ns"])
            rows.append([f"{title}, {unseen:,} unseen",
                         *[f"{record[f'{way}_ns'] / 1e6:.1f} ms" for way, _ in IMAP_WAYS],
                         f"{ratio:.2f}"])
    news = [[title, f"{records[f'ImapPush/{security}']['push_ns'] / 1e6:.1f} ms"]
            for security, title in (("plain", "plain IMAP"), ("tls", "TLS"))]
    text = f"""## IMAP check and news

One check against the same kind of local Dovecot holding 0, 100 and 10,000 unseen messages
beside 100 seen ones, in plain IMAP and with TLS from the first byte, every way verifying
against the test CA. Medians of the rounds; each round runs every way in turn. As whole
processes: `ftlcd --check-mail` with an IMAP account (`[watch] protocol=imap`, its `[imap]`
group and a password command, as the POP3 check's), a Python `imaplib` script (login, status,
logout; `bench/mail/imaplib_check.py`) and `curl` sending the STATUS to the mailbox's URL. In
process: the client (`TImapClient`: greeting, AUTHENTICATE PLAIN with SASL-IR, STATUS, LOGOUT).

{table(["mailbox", *[title for _, title in IMAP_WAYS], "ftlcd / fastest peer"], rows)}

News: from a message renamed into the maildir's `new/` (after a small write in `tmp/`, as an
MTA delivers) to the news connection's `MailboxChanged`, median of the rounds. Dovecot holds a
change back for half a second before it tells an idling client (its mailbox watch's delay), so
that is the floor here; the client reports at once what it reads.

{table(["connection", "delivery to MailboxChanged"], news)}
"""
    return text, failed(records)


ANNOUNCE_GOAL_MS = 3000


def announcement(results):
    records = load_benchmarks(results / "announcement.json")
    record = records["WatchPush/plain"]
    latency = record["announce_ns"] / 1e6
    text = f"""## New mail on the module

From a message delivered into the inbox (a small write in `tmp/`, then the rename into `new/`)
to "NOWE MAILE : " with the new count on the emulated module: the window (offscreen) with the
mail watch on an IMAP account of a local Dovecot, switched on by a click and one check made, so
that the news connection is up; the interval is the default 300 s, so its news
alone brings the check. Median of the rounds (`bench/mail/announcement_bench.cpp`). Dovecot's
own half-second delay before it tells an idling client is most of it.

{table(["from", "to the announcement", "goal"],
       [["delivery", f"{latency:.0f} ms", f"within {ANNOUNCE_GOAL_MS / 1000:.0f} s: {verdict(latency <= ANNOUNCE_GOAL_MS)}"]])}
"""
    return text, failed(records)


def words(camel):
    """"LookupWithNothingChanged" -> "lookup with nothing changed"."""
    return re.sub(r"(?<!^)(?=[A-Z])", " ", camel).lower()


# The watch against a window that only wakes once a second.
IDLE_GOAL = 1.1
LOOKUP_GOAL_MS = 1.0
WINDOW_MANAGERS = {0: "none", 1: "openbox"}


def idle_watch(results):
    figures = parse_lines(results / "idle.txt")

    def median_ms(program, openbox, count):
        return statistics.median(f["cpu_ns"] for f in figures[program]
                                 if f["openbox"] == openbox and f["windows"] == count) / 1e6

    seconds = round(statistics.median(f["elapsed_ns"] for f in figures["ftlcd"]) / 1e9)
    first = figures["ftlcd"][0]
    copies = sum(1 for f in figures["ftlcd"]
                 if (f["openbox"], f["windows"]) == (first["openbox"], first["windows"]))
    rows = []
    for openbox, count in sorted({(f["openbox"], f["windows"]) for f in figures["ftlcd"]}):
        ftlcd, bare, tick = (median_ms(p, openbox, count) for p in ("ftlcd", "bare", "tick"))
        ratio = ftlcd / tick
        rows.append([WINDOW_MANAGERS[openbox], f"{count}", f"{ftlcd:.2f} ms", f"{bare:.2f} ms",
                     f"{tick:.2f} ms", f"{ratio:.2f}", f"{(ftlcd - tick) / seconds * 1e3:.0f} µs",
                     f"within {IDLE_GOAL}: {verdict(ratio <= IDLE_GOAL)}"])

    lookups = load_benchmarks(results / "window_lookup.json")
    lookup_rows = []
    for name, record in lookups.items():
        if record.get("error_occurred"):
            continue
        kind, manager = name.split("/")[:2]
        figure = ms(record)
        if figure >= 1:
            shown = f"{figure:.1f} ms"
        elif figure >= 1e-3:
            shown = f"{figure * 1e3:.1f} µs"
        else:
            shown = f"{figure * 1e6:.0f} ns"
        lookup_rows.append([words(kind.removeprefix("BM_")), words(manager), shown,
                            f"under {LOOKUP_GOAL_MS:g} ms: {verdict(figure < LOOKUP_GOAL_MS)}"])

    # Where the goal is missed, the profile of what is left.
    remainder = "" if all("met" in row[-1] for row in rows) else """Where the watch misses its goal, what is left is no longer the lookup: it misses by about as
much beside 1 window as beside 500, and under openbox as without. `strace` of the idle watch
shows the window's main thread waking once a second in one `poll` (its wake-up eventfd and the
lookup's socket) with no other system call, as the timer program does, and the window's other
threads making none; `perf stat`'s task clock over 20 s, the two side by side on one display:
2.05 ms against the timer program's 1.67 ms (this machine has no hardware counters for an
instruction count). The rest is the window's own work per wake-up beyond the timer program's:
the tick handler, the idle handler (`aboutToBlock`), Qt's timer and event handling for a larger
program, and more of its memory to bring back into the cache after a second's sleep.

Callgrind of the two side by side (`valgrind --tool=callgrind --instr-atstart=no`, the
instrumentation switched on for 30 s once the watch had made its first check, the `bench`
build, no window manager; by hand on 2026-12-25) counts 145,614 instructions in ftlcd
against 121,618 in the timer program: 1.20 times, about 800 instructions a second more. Of them
the tick handler is 173 a tick (the lookup 111 of it, with the comparison of the title asked
and the one kept), the idle handler 95 a wake-up, and Qt's delivery of the window's connected
signals (`QMetaObject::activate`, 13,388 against 5,952) most of the rest; glib's main loop is
the same in both. 800 instructions are well under a microsecond a second, while the CPU clock
shows tens of µs a second more: what stands between the watch and its floor is not work done
at a tick but the cost of waking a larger program after a second's sleep (75 libraries mapped
against 70, 28.7 MiB resident against 27.1), the cache and TLB misses that an instruction count
does not show and this machine has no hardware counters to measure.

"""
    text = f"""## Idle mail watch

The window (`ftlcd --simulate`, with the simulated module's window) with the mail watch on,
for {seconds} s on Xvfb beside 1, 50 and 500 other top-level windows (titled in each of the
properties the lookup reads), with no window manager and under openbox, which frames each of
them: the CPU time it uses (user and system, all threads: the process's CPU clock). Against,
each on a display of its own beside as many windows and in the same {seconds} s: the bare
window, a Qt Widgets program with one button that only runs its event loop
(`bench/minimal_window`), and the same program with a one-second timer that does nothing
(`--tick`), which is what any watch that looks once a second must cost: the goal is the
watch within {IDLE_GOAL} times of it. "Poczta" is checked with `xdotool` (settings in a
temporary `XDG_CONFIG_HOME`); the first check, five seconds after that, goes to a local server
that refuses at once (its error shows in the status bar and the watch counts on) and falls
within the {seconds} s. Medians of {copies} copies of every case, run side by side, first all
cases without a window manager, then all under openbox.

{table(["window manager", "other windows", "ftlcd", "bare window", "one-second timer",
        "ftlcd / timer", "ftlcd − timer, per second", "goal"], rows)}

The bare window does not wake at all while nothing happens; the one-second timer is the floor
of any watch that looks once a second. The tick's lookup used to read the lookup's own X
connection (a `recv` that found nothing) and go through the titles it keeps, 500 entries with
500 windows, cold in the cache after a second's sleep: the same script before the change
measured 1.58, 1.53 and 1.76 times the timer beside 1, 50 and 500 windows without a window
manager (61, 57 and 82 µs a second more) and 1.58, 1.66 and 1.92 times under openbox (47, 54
and 98 µs). Now the lookup keeps its answer for the title asked (the watch asks for the same one
every second, so it is not converted to UTF-8 again either), and a socket notifier on its
connection in the window's event loop tells it when the X server has sent anything; until then
a lookup makes no X call, no system call and no allocation (9 ns in process, below). Events are
read at the next tick after they came, once, however many came in between. Before the lookup
kept its windows by the X server's events, it read every window's title each second on Qt's own
connection: 3.4 ms a second with 500 windows.

{remainder}### One window lookup with 500 windows, in process

`bench/window_lookup` on Xvfb of its own, with no window manager and under openbox; the title
looked for is absent, so every window is looked at. The watch makes the lookup with nothing
new, in the window's event loop, once a second; without an event loop (as in the other rows)
each lookup reads the connection to find out. The first lookup, which reads every window,
comes once.

{table(["lookup", "window manager", "time", "goal"], lookup_rows)}
"""
    if any("first" in row[0] and "missed" in row[3] for row in lookup_rows):
        text += """
The first lookup reads every window's title properties and subscribes to each window's
changes, one batch of requests; under openbox the frames around each client are read too. It
happens once, when the watch first looks, not once a second.
"""
    return text, failed(lookups)


SECTIONS = [wire, device_open, host_work, mail_check, imap_check, announcement, idle_watch, start, emulator, replay]


def main():
    results = Path(sys.argv[1])
    # Named sections alone, e.g. after `scripts/bench idle window_lookup`.
    if len(sys.argv) > 2:
        chosen = {section.__name__: section for section in SECTIONS}
        print("\n".join(chosen[name](results)[0] for name in sys.argv[2:]), end="")
        return
    machine = dict(line.split("=", 1) for line in (results / "machine.txt").read_text().splitlines())
    parts = [f"""# Performance

Written by `scripts/bench` on {machine['date']}: {machine['cpu']}, nproc {machine['nproc']};
the run took {machine['seconds']} s. Every figure is set against a floor or a peer measured
side by side in the same run, since these machines are noisy and an absolute time alone says
little. Programs are built with the `bench` preset (RelWithDebInfo, no sanitizers); the
benchmarks are under `bench/`.
"""]
    problems = []
    for section in SECTIONS:
        text, errors = section(results)
        parts.append(text)
        problems += errors
    if problems:
        parts.append("## Benchmarks that failed\n\n" + "\n".join(f"- {p}" for p in problems) + "\n")
    print("\n".join(parts), end="")


if __name__ == "__main__":
    main()
