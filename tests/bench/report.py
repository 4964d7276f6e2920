#!/usr/bin/env python3
"""Writes docs/PERFORMANCE.md and its plot from what scripts/bench measured.

Reads the "sample NAME VALUE" and "value NAME VALUE" lines the benchmarks print, the sizes and the linker maps
the script gathered, and draws the plot with gnuplot.
"""

import argparse
import collections
import os
import platform
import re
import statistics
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def read_figures(paths):
    samples = collections.defaultdict(list)
    values = {}
    for path in paths:
        with open(path) as lines:
            for line in lines:
                parts = line.split()
                if len(parts) == 3 and parts[0] == "sample":
                    samples[parts[1]].append(float(parts[2]))
                elif len(parts) == 3 and parts[0] == "value":
                    values[parts[1]] = float(parts[2])
    # Under a heavy load Wine's console now and then loses a line of output: a figure it lost reads "nan".
    return samples, collections.defaultdict(lambda: float("nan"), values)


class Spread:
    def __init__(self, samples):
        self.samples = samples
        self.median = statistics.median(samples)
        self.low = min(samples)
        self.high = max(samples)

    def text(self, unit, digits=1):
        return f"{self.median:.{digits}f} {unit} ({self.low:.{digits}f} to {self.high:.{digits}f}, n={len(self.samples)})"


# The programs driven from outside for memory and CPU: Vantrel, the bare program as it is, and the bare program
# with Vantrel's manifest, icon file and two windows, against which Vantrel's own cost is read.
MEMORY_CONTENDERS = (("vantrel", "Vantrel.exe"), ("bare", "bare program"),
                     ("bare_owned", "bare program with Vantrel's manifest, icon and two windows"))


def ratio_text(ratio, target=None):
    text = f"{ratio:.2f}"
    if target is not None:
        text += f" (target {target:.2f} at most: {'met' if ratio <= target else 'missed'})"
    return text


# --- Sizes ------------------------------------------------------------------------------------------------

LOADED = re.compile(r"^\.(text|data|rdata|pdata|xdata|idata|CRT|tls|rsrc|reloc|eh_frame)\b")
INPUT = re.compile(r"^ (\S+)?\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S.*)$")


def bucket(source, section):
    name = os.path.basename(source)
    if section == ".reloc":
        return "base relocations (for ASLR)"
    if section == ".rsrc":
        if "Unit1.rc" in source:
            return "resources: the window's layout"
        if "Version" in source:
            return "resources: version"
        return "resources: icon and manifest"
    if "libstdc++" in name:
        return "runtime: libstdc++"
    if name.startswith(("libgcc", "crtbegin", "crtend")):
        return "runtime: libgcc"
    if "pthread" in name:
        return "runtime: winpthread"
    if name.startswith(("crt2", "libmingw32", "libmingwex", "libmoldname", "libmsvcrt")):
        return "runtime: C runtime (mingw-w64)"
    if source.startswith("vcl/"):
        return "class layer (vcl/)"
    if source.startswith(("app/", "probe/", "tray/", "tests/bench/")):
        return "the program's own code"
    if name.startswith("lib") and ".a(" in name:
        return "imports of system DLLs"
    return "made by the linker (constructor lists)"


def map_breakdown(path):
    """Bytes of each kind in the sections that are loaded, from a GNU ld map."""
    sizes = collections.Counter()
    section = None
    pending = None
    started = False
    with open(path, errors="replace") as lines:
        for line in lines:
            line = line.rstrip("\n")
            if line.startswith("Linker script and memory map"):
                started = True
                continue
            if not started:
                continue
            if line and not line.startswith(" "):
                section = line.split()[0] if LOADED.match(line) and not line.startswith(".bss") else None
                continue
            if section is None:
                continue
            if line.startswith(" *fill*"):
                continue
            match = INPUT.match(line)
            if match:
                name = match.group(1) or pending
                pending = None
                if name is None or name.startswith(".bss") or name == "COMMON":
                    continue
                size = int(match.group(2), 16)
                if size:
                    sizes[bucket(match.group(3).strip(), section)] += size
            elif re.match(r"^ \S+$", line):
                pending = line.strip()
    return sizes


def size_section(values, work):
    out = []
    rows = []
    for arch in ("win64", "win32"):
        for kind in ("stripped", "unstripped"):
            v = values[f"size.{arch}.vantrel.{kind}"]
            b = values[f"size.{arch}.bare.{kind}"]
            rows.append(f"| {arch} | {kind} | {v / 1024:.0f} KB ({v:,.0f} B) | {b / 1024:.0f} KB ({b:,.0f} B) | {v / b:.1f} |")
    out += ["| build | | Vantrel.exe | bare program | ratio |", "|---|---|---:|---:|---:|"] + rows
    out.append("")
    for arch in ("win64", "win32"):
        vantrel = map_breakdown(os.path.join(work, f"{arch}.vantrel.map"))
        bare = map_breakdown(os.path.join(work, f"{arch}.bare.map"))
        stripped_v = values[f"size.{arch}.vantrel.stripped"]
        stripped_b = values[f"size.{arch}.bare.stripped"]
        out.append(f"What the bytes of the stripped {arch} exes are, from the linker map (section contents; the "
                   "rest of the file is headers and the padding that aligns each section to 512 bytes):")
        out.append("")
        out.append("| part | Vantrel.exe | bare program |")
        out.append("|---|---:|---:|")
        for part in sorted(set(vantrel) | set(bare), key=lambda p: -vantrel.get(p, 0)):
            out.append(f"| {part} | {vantrel.get(part, 0):,} B | {bare.get(part, 0):,} B |")
        out.append(f"| headers and alignment | {stripped_v - sum(vantrel.values()):,.0f} B | "
                   f"{stripped_b - sum(bare.values()):,.0f} B |")
        out.append(f"| **file, stripped** | **{stripped_v:,.0f} B** | **{stripped_b:,.0f} B** |")
        out.append("")
    out.append(f"The icon file itself is {values['size.win64.icon']:,.0f} B; the resource section holds it with "
               "the manifest and the layout. The unstripped exes differ from the stripped ones by their symbol "
               "table and the debugging sections that come with the static runtime libraries.")
    return out


# --- The plot -----------------------------------------------------------------------------------------------

def draw_plot(samples, values, plot):
    with tempfile.TemporaryDirectory() as scratch:
        def write(name, rows):
            with open(os.path.join(scratch, name), "w") as data:
                for row in rows:
                    data.write(" ".join(f"{x:g}" for x in row) + "\n")

        for who in ("vantrel", "bare"):
            rows = []
            for lines in (1000, 10000, 100000):
                s = Spread(samples[f"append.{who}.{lines}"])
                rows.append((lines, s.median / 1000, s.low / 1000, s.high / 1000))
            write(f"append-{who}.dat", rows)
        for who in ("vantrel", "bare", "native"):
            rows = []
            for extra in (0, 50, 100):
                s = Spread(samples[f"probe.{who}.{extra}"])
                if values[f"processes.{extra}"] == values[f"processes.{extra}"]:
                    rows.append((values[f"processes.{extra}"], s.median / 1000, s.low / 1000, s.high / 1000))
            write(f"probe-{who}.dat", rows)
        subprocess.run(["gnuplot", "-e", f"data='{scratch}'; out='{plot}'", os.path.join(HERE, "performance.gp")],
                       check=True)


# --- The document -------------------------------------------------------------------------------------------

def machine():
    def first(path, key):
        try:
            with open(path) as f:
                for line in f:
                    if line.startswith(key):
                        return re.split("[:=]", line, maxsplit=1)[1].strip().strip('"')
        except OSError:
            pass
        return "unknown"

    def command(*args):
        try:
            return subprocess.run(args, capture_output=True, text=True, check=True).stdout.splitlines()[0].strip()
        except (OSError, subprocess.CalledProcessError, IndexError):
            return "unknown"

    memory = first("/proc/meminfo", "MemTotal")
    return [
        f"- CPU: {first('/proc/cpuinfo', 'model name')}, {os.cpu_count()} logical cores, shared with other work "
        f"(load average {os.getloadavg()[0]:.1f} when the report was written)",
        f"- memory: {int(memory.split()[0]) // 1024} MB" if memory != "unknown" else "- memory: unknown",
        f"- system: {first('/etc/os-release', 'PRETTY_NAME')}, Linux "
        f"{platform.release()}",
        f"- Wine: {command('/usr/lib/wine/wine64', '--version')}, 64-bit, on Xvfb with no window manager",
        f"- compiler: {command('x86_64-w64-mingw32-g++-posix', '--version')}",
    ]


def previous_summary(document):
    """The summary of the page this run replaces, so that the page shows its figures beside this run's."""
    try:
        with open(document) as page:
            lines = page.read().split("\n")
    except OSError:
        return []
    if "## Summary" not in lines:
        return []
    start = lines.index("## Summary") + 1
    table = []
    for line in lines[start:]:
        if table and not line.startswith("|"):
            break
        if line.startswith("|"):
            table.append(line)
    return ["", "## The run before", "", "The summary of the page this run replaced, as it stood (its targets "
            "and the way it counted may differ from this run's):", ""] + table


# The figures of a run of some parts, printed rather than written to the page: each reading's spread, then
# Vantrel's against the bare program's where both were read.
def print_figures(samples, values):
    spread = {name: Spread(s) for name, s in samples.items()}
    for name in sorted(spread):
        print(f"{name}: {spread[name].text('', 3)}")
    for name in sorted(values):
        print(f"{name}: {values[name]:g}")
    for name in sorted(spread):
        if ".vantrel" not in name and not name.endswith("vantrel"):
            continue
        for who in ("bare", "bare_owned"):
            other = name.replace("vantrel", who)
            if other in spread and spread[other].median:
                print(f"{name} / {other}: {spread[name].median / spread[other].median:.2f}")


def wine_version(work):
    try:
        with open(os.path.join(work, "wine-version.txt")) as text:
            return text.read().strip() or "an unnamed Wine"
    except OSError:
        return "an unnamed Wine"


def other_wine_section(work, other_work, summary):
    """The start-up and the 10 ms watch under each Wine, each read against its own bare programs."""
    runs = []
    for path in (work, other_work):
        samples, _ = read_figures([os.path.join(path, name) for name in ("watch.txt", "drive.txt")])
        runs.append((wine_version(path), {name: Spread(s) for name, s in samples.items()}))

    def median(spread, name):
        return spread[name].median if name in spread else float("nan")

    def ratio(spread, a, b):
        below = median(spread, b)
        return median(spread, a) / below if below else float("nan")

    rows = [("start-up to the window shown: Vantrel, bare program, Vantrel / bare",
             lambda sp: f"{median(sp, 'startup.vantrel'):.0f} ms, {median(sp, 'startup.bare'):.0f} ms, "
                        f"{ratio(sp, 'startup.vantrel', 'startup.bare'):.2f}"),
            ("start-up to the first paint: Vantrel, two-window bare, Vantrel / two-window bare",
             lambda sp: f"{median(sp, 'startup.vantrel.painted'):.0f} ms, {median(sp, 'startup.bare_owned.painted'):.0f} ms, "
                        f"{ratio(sp, 'startup.vantrel.painted', 'startup.bare_owned.painted'):.2f}")]
    for condition, label in (("absent", "notepad absent"), ("hidden", "notepad present, windows hidden"),
                             ("shown", "notepad present, windows shown")):
        rows.append((f"watch at 10 ms, {label}: CPU s a minute, Vantrel, two-window bare, Vantrel / two-window bare",
                     lambda sp, c=condition: f"{median(sp, f'steps.{c}.vantrel'):.2f} s, "
                                             f"{median(sp, f'steps.{c}.bare_owned'):.2f} s, "
                                             f"{ratio(sp, f'steps.{c}.vantrel', f'steps.{c}.bare_owned'):.2f}"))
    rows.append(("the whole tick inside one process: Vantrel, bare, Vantrel / bare",
                 lambda sp: f"{median(sp, 'tick.vantrel'):.0f} µs, {median(sp, 'tick.bare'):.0f} µs, "
                            f"{ratio(sp, 'tick.vantrel', 'tick.bare'):.2f}"))
    (here, here_spread), (other, other_spread) = runs
    summary.append((f"Start-up to the first paint, {other}, against the two-window bare program",
                    ratio_text(ratio(other_spread, "startup.vantrel.painted", "startup.bare_owned.painted"), 1.05)))
    summary.append((f"CPU while watching at 10 ms, {other}, notepad present, against the two-window bare program",
                    ratio_text(ratio(other_spread, "steps.shown.vantrel", "steps.shown.bare_owned"), 1.05)))
    head = ["## 8. Under the other Wine", "",
            f"The start-up and the watch at 10 ms measured twice by the same method and the same programs: on this "
            f"machine under {here}, and on the same machine in a fresh root of the other Debian release, under "
            f"{other} (`scripts/bench --with-debian`). Each run reads Vantrel against its own bare programs, so a "
            "user of either Wine sees the cost there; the absolute times of the two runs were taken minutes apart "
            "and move with the machine's load.", "",
            f"| figure | {here} | {other} |", "|---|---|---|"]
    return head + [f"| {label} | {cell(here_spread)} | {cell(other_spread)} |" for label, cell in rows] + [""]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--work", required=True)
    parser.add_argument("--seconds", type=int, required=True)
    parser.add_argument("--document")
    parser.add_argument("--plot")
    parser.add_argument("--figures", action="store_true", help="print the figures of a run of some parts")
    parser.add_argument("--other-work", help="the same figures, measured under another Wine")
    parser.add_argument("--other-release", help="the Debian release of that Wine, as scripts/bench was given it")
    args = parser.parse_args()

    names = ("watch.txt", "dwm.txt", "drive.txt", "sizes.txt")
    samples, values = read_figures([os.path.join(args.work, n) for n in names if os.path.exists(os.path.join(args.work, n))])
    if args.figures:
        print_figures(samples, values)
        return
    if not args.document or not args.plot:
        parser.error("--document and --plot are needed to write the page")
    spread = {name: Spread(s) for name, s in samples.items()}

    def ratio(a, b):
        return spread[a].median / spread[b].median

    draw_plot(samples, values, args.plot)
    summary = []
    doc = []

    # 1. Probe cost
    probe = ratio("probe.vantrel.0", "probe.bare.0")
    native = ratio("probe.vantrel.0", "probe.native.0")
    summary.append(("Probe: one ProcessExists against the bare walk", ratio_text(probe, 1.05)))
    doc += ["## 1. Probe cost", "",
            "One `ProcessExists(\"notepad.exe\")` against the bare program's Toolhelp walk, with no notepad running "
            "(so both walk the whole list), and against one `NtQuerySystemInformation(SystemProcessInformation)` "
            "walk into a buffer kept between calls. Each sample is the mean of as many calls as fit in a quarter "
            "of a second; the three run in turn, round after round.", "",
            "| processes | ProcessExists | bare walk | native walk | Vantrel / bare | Vantrel / native |",
            "|---:|---|---|---|---:|---:|"]
    for extra in (0, 50, 100):
        doc.append(f"| {values[f'processes.{extra}']:.0f} (+{extra}) | {spread[f'probe.vantrel.{extra}'].text('µs', 0)} | "
                   f"{spread[f'probe.bare.{extra}'].text('µs', 0)} | {spread[f'probe.native.{extra}'].text('µs', 0)} | "
                   f"{ratio(f'probe.vantrel.{extra}', f'probe.bare.{extra}'):.2f} | "
                   f"{ratio(f'probe.vantrel.{extra}', f'probe.native.{extra}'):.1f} |")
    per_process = [(spread[f"probe.vantrel.{e}"].median - spread["probe.vantrel.0"].median) / e for e in (50, 100)]
    doc += ["", f"Against the bare walk: {ratio_text(probe, 1.05)}. The native walk is {native:.1f} times cheaper "
            f"than `ProcessExists` here. As the list grows, each extra process adds {per_process[0]:.0f} µs a call "
            f"over the first 50 and {per_process[1]:.0f} µs over 100: "
            + ("about the same, so the growth is linear." if abs(per_process[0] - per_process[1]) <= 0.25 * max(per_process)
               else "not the same; the machine's load moves these figures, see the spread."), ""]

    # 2. The log
    doc += ["## 2. The log", "",
            "One line appended to the shown log when it holds 1,000, 10,000 and 100,000 lines (the log is filled to "
            "that size first, Vantrel's with the caret at its end, nothing selected and the end in view, as after "
            "Ctrl+End; then "
            "batches of 40 lines are timed, Vantrel's `Memo1->AppendLine` and the bare program's `EM_SETSEL` + "
            "`EM_REPLACESEL` + `EM_SCROLLCARET` in turn). Both logs follow their end: Vantrel's with `EM_LINESCROLL`, "
            "the bare program's with `EM_SCROLLCARET`, as under Wine `EM_REPLACESEL` scrolls to the caret only "
            "while the control has the focus. The two are timed twice: each log focused in turn before its batch, "
            "as a person watching sees it, and with neither focused. Afterwards every line is checked: the line "
            "count and the whole text are what was appended.", "",
            "| log lines | Vantrel, focused | bare, focused | Vantrel / bare | against 1,000: Vantrel | "
            "against 1,000: bare | Vantrel, not focused | bare, not focused | Vantrel / bare | every line kept |",
            "|---:|---|---|---:|---:|---:|---|---|---:|---|"]
    for lines in (1000, 10000, 100000):
        kept = values[f"append.kept.vantrel.{lines}"] == 1 and values[f"append.kept.bare.{lines}"] == 1
        doc.append(f"| {lines:,} | {spread[f'append.focused.vantrel.{lines}'].text('µs')} | "
                   f"{spread[f'append.focused.bare.{lines}'].text('µs')} | "
                   f"{ratio(f'append.focused.vantrel.{lines}', f'append.focused.bare.{lines}'):.2f} | "
                   f"{ratio(f'append.focused.vantrel.{lines}', 'append.focused.vantrel.1000'):.2f} | "
                   f"{ratio(f'append.focused.bare.{lines}', 'append.focused.bare.1000'):.2f} | "
                   f"{spread[f'append.vantrel.{lines}'].text('µs')} | {spread[f'append.bare.{lines}'].text('µs')} | "
                   f"{ratio(f'append.vantrel.{lines}', f'append.bare.{lines}'):.2f} | {'yes' if kept else 'NO'} |")
    following = ratio("append.focused.vantrel.1000", "append.focused.bare.1000")
    growth = ratio("append.focused.vantrel.100000", "append.focused.vantrel.1000")
    bare_growth = ratio("append.focused.bare.100000", "append.focused.bare.1000")
    unfocused = ratio("append.vantrel.1000", "append.bare.1000")
    tick = ratio("tick.vantrel", "tick.bare")
    parked = ratio("tick.parked.vantrel", "tick.parked.bare")
    held = ratio("tick.held.vantrel", "tick.held.bare")
    summary.append(("Log: append following the end at 1,000 lines against the bare append", ratio_text(following, 1.3)))
    summary.append(("Log: its growth from 1,000 to 100,000 lines against the bare append's",
                    f"{growth:.2f} against {bare_growth:.2f} (target: no faster: "
                    f"{'met' if growth <= bare_growth else 'missed'})"))
    summary.append(("Whole tick against the bare tick", ratio_text(tick, 1.05)))
    summary.append(("Whole tick beside a reader's parked caret against the bare tick following its end",
                    ratio_text(parked, 1.05)))
    summary.append(("Whole tick beside a reader's held selection against the bare tick following its end",
                    ratio_text(held, 1.05)))
    doc += ["", f"Following the end at 1,000 lines, with the log focused: {ratio_text(following, 1.3)}. From 1,000 to "
            f"100,000 lines Vantrel's append grows {growth:.2f} times and the bare program's {bare_growth:.2f} times "
            f"({'no faster: met' if growth <= bare_growth else 'faster: missed'}); that growth is Wine's edit control "
            "itself: it keeps its text in one buffer and its lines in a list that every question about a position "
            "walks. `AppendLine` asks the control nothing that walks its lines: the log's model answers where the "
            "line goes and whether the caret follows from the length and the selection it is given and the edits "
            "it was told of, and whether the end is in view comes from the first visible line, the line count and a "
            "line's height, measured once a font. With the caret at the end it replaces the empty selection there "
            "and brings the new line into view with `EM_LINESCROLL`; the bare program first moves the selection to "
            "the end, and `EM_SETSEL` walks the lines too. The log's window procedure stands in for the control's "
            "own, and its own edits go straight to the control's procedure.", "",
            f"With neither log focused, each scrolling to the new line by its own message, Vantrel's append costs "
            f"{unfocused:.2f} times the bare program's at 1,000 lines.", "",
            "Beside a reader's selection (40 characters selected in the middle of the log), Vantrel keeps the "
            "selection, the caret's end of it and the first visible line; that append costs "
            + ", ".join(f"{spread[f'append.reader.{lines}'].text('µs')} at {lines:,} lines" for lines in (1000, 10000, 100000))
            + ". The following case takes none of that path: it asks for the selection once (`EM_GETSEL`), which "
            "reads two stored numbers.", "",
            "How the parked path draws: the line goes in with the log's drawing held, `WM_SETREDRAW` sent to the edit "
            "control's own procedure and, where the control keeps it to itself and stays visible, as Wine's does, "
            "`DefWindowProc`'s handling, which takes `WS_VISIBLE` away while the content stays on the screen; the "
            "selection and the view are put back, and once drawing is given back only the rows from the new line's "
            "own down are drawn. Where the line goes in out of view and the view does not move, nothing is drawn; "
            "where the end is in view, the view moves on by scrolling, as a log that follows its end does. A caret "
            "is hidden meanwhile, so that it never blinks out of step.", "",
            f"The whole tick with the drawing it leaves (`UpdateWindow` after it) beside a reader's caret parked in "
            f"the middle of a log of 1,000 lines, the view on it and the end out of view: Vantrel "
            f"{spread['tick.parked.vantrel'].text('µs', 0)} against the bare tick, which follows its end, "
            f"{spread['tick.parked.bare'].text('µs', 0)}: {ratio_text(parked, 1.05)}. Beside "
            f"40 characters held selected there: {spread['tick.held.vantrel'].text('µs', 0)} against "
            f"{spread['tick.held.bare'].text('µs', 0)}: {ratio_text(held, 1.05)}. The probe is most of either tick; "
            f"the append alone, its drawing included, against the bare append: "
            f"{spread['append.parked.vantrel'].text('µs')} against {spread['append.parked.bare'].text('µs')} "
            f"({ratio('append.parked.vantrel', 'append.parked.bare'):.2f}) beside the caret, "
            f"{spread['append.held.vantrel'].text('µs')} against {spread['append.held.bare'].text('µs')} "
            f"({ratio('append.held.vantrel', 'append.held.bare'):.2f}) beside the selection.", "",
            f"The whole tick (probe, time text, append, with a stand-in notepad running and the log at 1,000 "
            f"lines, Vantrel's following its end): Vantrel `Timer1Timer` {spread['tick.vantrel'].text('µs', 0)}, "
            f"bare tick {spread['tick.bare'].text('µs', 0)}: {ratio_text(tick, 1.05)}. Both logs ended with "
            f"{values['tick.lines.vantrel']:.0f} and {values['tick.lines.bare']:.0f} lines. The tick reads the "
            "locale's time separator once, and again only when the system announces a settings change "
            "(`WM_SETTINGCHANGE`).", ""]

    # 3. Nothing grows
    hb, ha = values["probes.handles.before"], values["probes.handles.after"]
    doc += ["## 3. Nothing grows", "",
            f"- 10,000 probes in one process: next handle value {hb:.0f} before and {ha:.0f} after; working set "
            f"{values['probes.before.workingset'] / 1024:.0f} KB before and {values['probes.after.workingset'] / 1024:.0f} KB after "
            f"(private bytes read {values['probes.before.private']:.0f} and {values['probes.after.private']:.0f}: "
            "Wine does not count them).", ""]
    doc += ["- 2,000 ticks of the real watch at 10 ms with notepad running, each program driven from outside and "
            "paused for each reading: after its first 10 ticks, after 1,000 more and after 1,000 more again:", "",
            "| program | ticks | next handle value | working set | log text added |", "|---|---:|---|---|---:|"]
    for who, label in MEMORY_CONTENDERS:
        t = f"ticks.{who}"
        grown = (values[t + ".after.workingset"] - values[t + ".before.workingset"]) / 1024
        doc.append(f"| {label} | {values[t + '.lines']:.0f} | {values[t + '.handles.before']:.0f} → "
                   f"{values[t + '.handles.middle']:.0f} → {values[t + '.handles.after']:.0f} | "
                   f"{values[t + '.before.workingset'] / 1024:.0f} KB → {values[t + '.middle.workingset'] / 1024:.0f} KB → "
                   f"{values[t + '.after.workingset'] / 1024:.0f} KB (+{grown:.0f} KB) | {values[t + '.text_bytes'] / 1024:.0f} KB |")
    tick_handles = [values[f"ticks.vantrel.handles.{r}"] for r in ("before", "middle", "after")]
    bare_handles = [values[f"ticks.bare.handles.{r}"] for r in ("before", "middle", "after")]
    handles_flat = ha == hb and tick_handles[1] == tick_handles[2]
    read = all(h == h for h in (ha, hb, *tick_handles))
    summary.append(("No handle growth (10,000 probes; the second 1,000 ticks)",
                    ("met" if handles_flat else "missed") if read else "not read: a reading's output line was lost"))
    doc += ["", "Side by side after the first 10 ticks, the same two programs and the bare program with Vantrel's "
            "manifest, icon file and two windows, as Windows counts the memory (the working set) and as Linux does "
            "(the resident set of the process behind it, and its anonymous part, which no file backs: the heaps, "
            "the stacks, what Wine allocates):", "",
            "| program | working set | resident (Linux) | anonymous (Linux) |", "|---|---:|---:|---:|"]
    for who, label in MEMORY_CONTENDERS:
        t = f"ticks.{who}.before"
        doc.append(f"| {label} | {values[t + '.workingset'] / 1024:,.0f} KB | {values[t + '.resident'] / 1024:,.0f} KB | "
                   f"{values[t + '.anonymous'] / 1024:,.0f} KB |")

    def against_owned(reading):
        return values[f"ticks.vantrel.before.{reading}"] / values[f"ticks.bare_owned.before.{reading}"]

    working_set = against_owned("workingset")
    summary.append(("Working set against the bare program with the same two windows, manifest and icon",
                    ratio_text(working_set, 1.10)))
    doc += ["", f"Against the bare program with the same two windows, manifest and icon file: working set "
            f"{ratio_text(working_set, 1.10)}; resident set {against_owned('resident'):.2f} and anonymous memory "
            f"{against_owned('anonymous'):.2f} as Linux counts them. The plain bare program, without the version 6 "
            "common controls, is no measure of Vantrel's own memory: what those controls bring, their themes "
            "among them, is loaded into every program that asks for them."]
    grew = values["ticks.vantrel.after.workingset"] - values["ticks.vantrel.before.workingset"]
    text_bytes = values["ticks.vantrel.text_bytes"]
    bare_grew = values["ticks.bare.after.workingset"] - values["ticks.bare.before.workingset"]
    summary.append(("Memory grows only by the log's text",
                    f"working set +{grew / 1024:.0f} KB for {text_bytes / 1024:.0f} KB of text (bare program: "
                    f"+{bare_grew / 1024:.0f} KB for {values['ticks.bare.text_bytes'] / 1024:.0f} KB)"))
    if tick_handles[0] != tick_handles[1] or tick_handles[1] != tick_handles[2]:
        doc += ["", f"Vantrel's next handle value moved {' → '.join(f'{h:.0f}' for h in tick_handles)}; the bare "
                f"program's moved {' → '.join(f'{h:.0f}' for h in bare_handles)}."]
    doc += ["", "Under Wine the private bytes (`PrivateUsage`) always read 0, so the working set stands in for them; "
            "it moves in whole pages and with what the system keeps in memory, so it bounds the growth rather "
            "than measuring it to the byte. The log's text is UTF-16, two bytes a character; the edit control "
            "also keeps a record for every line.", ""]

    # 4. Idle cost
    doc += ["## 4. Idle cost", "",
            "CPU seconds per minute of watching at 1000 ms, the programs side by side for the same minute, read "
            "every 20 s (three samples, each scaled to a minute). Wine reports no CPU times of another process, and "
            "neither program reads a command line that could ask it for its own, so they are read from outside, "
            "from the Linux processes behind them: the scheduler's count of each thread's time on a CPU, in "
            "nanoseconds (`/proc/<pid>/task/<tid>/schedstat`), summed over every thread of the process. The same "
            "clock counts every program, read one after the other within a few milliseconds, over the same "
            "windows of time, and counts all that runs in their threads: their own code, Wine's and the system "
            "calls. The wineserver does part of every probe, and of every window message, on behalf of all the "
            "programs, the driver and the stand-in notepad at once; its time cannot be split between its "
            "clients, so it is counted for neither program and shown apart.", "",
            "The bare program is read twice over: as it is, and with Vantrel's manifest, icon file and two windows, "
            "against which the targets stand, since the version 6 common controls draw the same window at another "
            "cost. Both bare programs bring each new line into view (`EM_SCROLLCARET`), as Vantrel's log does.", "",
            "| notepad | Vantrel | bare program | two-window bare | Vantrel / two-window bare | Vantrel / bare | "
            "threads counted (Vantrel, bare, two-window bare) | wineserver over the minute |",
            "|---|---|---|---|---:|---:|---:|---:|"]
    for condition in ("absent", "present"):
        v, b, o = (spread[f"idle.{condition}.{who}"] for who in ("vantrel", "bare", "bare_owned"))
        r = v.median / o.median if o.median else float("nan")
        plain = v.median / b.median if b.median else float("nan")
        threads = ", ".join(f"{values[f'idle.{condition}.{who}.threads']:.0f}" for who in ("vantrel", "bare", "bare_owned"))
        doc.append(f"| {condition} | {v.text('s', 3)} | {b.text('s', 3)} | {o.text('s', 3)} | {r:.2f} | {plain:.2f} | "
                   f"{threads} | {values[f'idle.{condition}.wineserver.minute']:.3f} s |")
        summary.append((f"Idle CPU at 1000 ms, notepad {condition}, against the two-window bare program",
                        ratio_text(r, 1.03)))

    def step(condition, who):
        return spread[f"steps.{condition}.{who}"].median

    shown = step("shown", "vantrel") / step("shown", "bare_owned")
    summary.append(("CPU while watching at 10 ms, notepad present, against the two-window bare program",
                    ratio_text(shown, 1.05)))
    conditions = (("absent", "notepad absent", "the timer and the probe"),
                  ("hidden", "notepad present, windows hidden", "the time text and the line"),
                  ("shown", "notepad present, windows shown", "the scroll to the line and the paint"))
    doc += ["", "Watching at 10 ms, step by step from outside, as the start-up's steps are: with notepad absent a "
            "tick only probes; with notepad present and the windows hidden it also formats the time and appends the "
            "line, which a hidden log does not draw; with the windows shown the log also scrolls to the line and "
            "paints. The three take turns in 20 s windows, three rounds, so that the machine's load falls on each "
            "alike. CPU seconds per minute:", "",
            "| watch at 10 ms | Vantrel | bare program | two-window bare | Vantrel / two-window bare | Vantrel / bare "
            "| wineserver |", "|---|---|---|---|---:|---:|---:|"]
    for condition, label, _ in conditions:
        v, b, o = (spread[f"steps.{condition}.{who}"] for who in ("vantrel", "bare", "bare_owned"))
        doc.append(f"| {label} | {v.text('s', 2)} | {b.text('s', 2)} | {o.text('s', 2)} | {v.median / o.median:.2f} | "
                   f"{v.median / b.median:.2f} | {spread[f'steps.{condition}.wineserver'].median:.2f} s |")
    doc += ["", "Where the CPU goes: each step's seconds per minute, a condition's median less the one before it:", "",
            "| step | Vantrel | two-window bare | Vantrel less two-window bare |", "|---|---:|---:|---:|"]
    previous = None
    for condition, _, label in conditions:
        v, o = step(condition, "vantrel"), step(condition, "bare_owned")
        if previous:
            v, o = v - step(previous, "vantrel"), o - step(previous, "bare_owned")
        previous = condition
        doc.append(f"| {label} | {v:.2f} s | {o:.2f} s | {v - o:+.2f} s |")
    doc += ["", f"Shown and watching at 10 ms with notepad present: {ratio_text(shown, 1.05)} against the bare "
            f"program with the same two windows, manifest and icon, and "
            f"{step('shown', 'vantrel') / step('shown', 'bare'):.2f} against the bare program as it is. Neither log "
            "had the focus; both followed their end."]
    readers = (("caret", "a caret parked"), ("selection", "a selection held"))
    doc += ["", "A reader's caret parked in the middle of a log of 200 lines, the view on it, and 40 characters "
            "held selected there, beside the bare programs following their end, notepad present: at 1000 ms "
            "for three 20 s windows, and at 10 ms the caret and the selection taking turns in 20 s windows, three "
            "rounds. As the lines go in the end stays out of view, so Vantrel's log draws nothing for them (see "
            "section 2 for how that path draws). CPU seconds per minute:", "",
            "| reader | interval | Vantrel | bare program | two-window bare | Vantrel / two-window bare | "
            "Vantrel / bare |", "|---|---:|---|---|---|---:|---:|"]
    for interval, digits in (("1000", 3), ("10", 2)):
        for reader, label in readers:
            v, b, o = (spread[f"parked.{interval}.{reader}.{who}"] for who in ("vantrel", "bare", "bare_owned"))
            doc.append(f"| {label} | {interval} ms | {v.text('s', digits)} | {b.text('s', digits)} | "
                       f"{o.text('s', digits)} | {v.median / o.median:.2f} | {v.median / b.median:.2f} |")
            summary.append((f"CPU at {interval} ms beside {label} in the middle of the log, notepad present, against "
                            "the two-window bare program following its end",
                            ratio_text(v.median / o.median, 1.05)))
    doc += ["", "The counts are in nanoseconds, so a minute's few tenths of a second are no longer a few clock "
            "ticks; what still moves these figures is the machine's other work, which falls on both programs "
            "alike within each 20 s window: see the spread.", ""]

    # 5. Timer floor
    doc += ["## 5. The timer's floor", "",
            "Ticks delivered per second (log lines per second with notepad running, over 3 s after 1 s of warm-up):",
            "", "| interval | Vantrel | bare program | Vantrel / bare |", "|---:|---|---|---:|"]
    for interval in ("10", "1"):
        doc.append(f"| {interval} ms | {spread[f'floor.vantrel.{interval}'].text('/s')} | "
                   f"{spread[f'floor.bare.{interval}'].text('/s')} | {ratio(f'floor.vantrel.{interval}', f'floor.bare.{interval}'):.2f} |")
        summary.append((f"Ticks per second at {interval} ms", f"{spread[f'floor.vantrel.{interval}'].median:.1f} against "
                        f"{spread[f'floor.bare.{interval}'].median:.1f}: "
                        f"{ratio(f'floor.vantrel.{interval}', f'floor.bare.{interval}'):.2f}"))
    doc += ["", "Windows raises any interval under 10 ms to 10 ms (`USER_TIMER_MINIMUM`); a tick that takes "
            "longer than the interval delays the next, so the floor is the tick's own cost as much as the timer's. "
            "Each rate is taken over a few seconds, so the machine's load moves it a good deal from one sample to "
            "the next; see the spread before reading much into the ratio.", ""]

    # 6. Start-up
    contenders = (("vantrel", "Vantrel.exe"), ("bare", "bare program"),
                  ("bare_styled", "bare program with Vantrel's manifest and icon"),
                  ("bare_owned", "bare program with Vantrel's manifest, icon and two windows"))
    steps = (("first_window", "the process, up to its first window"),
             ("to_form", "the application's window (and Vantrel's layout read), up to the form's window"),
             ("controls", "the form built: its font, icons and controls"),
             ("to_show", "up to the form shown"),
             ("paint", "the show's own work and the first paint"))
    startup = ratio("startup.vantrel", "startup.bare")
    styled_cost = ratio("startup.bare_styled", "startup.bare")
    own_work = ratio("startup.vantrel", "startup.bare_styled")
    two_windows = ratio("startup.vantrel.painted", "startup.bare_owned.painted")
    summary.insert(0, ("Start-up to the first paint against the bare program with the same two windows",
                       ratio_text(two_windows, 1.05)))
    summary.insert(1, ("Start-up to the window shown against the bare program with Vantrel's manifest",
                       f"{own_work:.2f}"))
    summary.insert(2, ("Start-up to the window shown against the bare program as it is", f"{startup:.2f}"))
    doc += ["## 6. Start-up", "",
            "Each program is started and watched from outside, so that both are timed the same way and neither "
            "carries code for it. The driver hears each window of the new process being created through an "
            "out-of-context WinEvent hook (`EVENT_OBJECT_CREATE`), timed as the event reaches it. Wine 8 sends no "
            "`EVENT_OBJECT_SHOW`, so once the form's window is made it is polled every millisecond: for its "
            "show (`IsWindowVisible`), then for its first paint, the moment neither it nor any of its visible "
            "controls has an update region left (`GetUpdateRect`). Then the process is ended by its id; closing a "
            "window under Xvfb costs about 2 s and is not what is measured. The programs in turn, after one "
            "unmeasured start of each. The bare program is started three times over: as it is; built with "
            "Vantrel's manifest, which asks for the version 6 common controls as Vantrel does, and Vantrel's icon "
            "file, which its window class loads (`bare_watch_styled`); and with those and Vantrel's two windows "
            "(`bare_watch_owned`): a zero-sized window "
            "that is never activated owns the program's window and carries its taskbar button, shown without "
            "activation once the window shows.", "",
            "| program | to the window shown | against the bare program | to the first paint | against the bare "
            "program |", "|---|---|---:|---|---:|"]
    for who, label in contenders:
        doc.append(f"| {label} | {spread[f'startup.{who}'].text('ms', 0)} | "
                   f"{ratio(f'startup.{who}', 'startup.bare'):.2f} | {spread[f'startup.{who}.painted'].text('ms', 0)} | "
                   f"{ratio(f'startup.{who}.painted', 'startup.bare.painted'):.2f} |")
    doc += ["", "Step by step, each step's length in ms (median, lowest to highest); the last column is Vantrel's "
            "median less that of the bare program with the same two windows:", "",
            "| step | " + " | ".join(label for _, label in contenders) + " | Vantrel less two-window bare |",
            "|---|" + "---|" * len(contenders) + "---:|"]
    for step, label in steps:
        cells = [spread[f"startup.{who}.step.{step}"].text("", 1).replace(" (", "(") for who, _ in contenders]
        difference = spread[f"startup.vantrel.step.{step}"].median - spread[f"startup.bare_owned.step.{step}"].median
        doc.append(f"| {label} | " + " | ".join(cells) + f" | {difference:+.1f} |")
    doc += ["", "What each program does in each step:", "",
            "- **Up to its first window.** Both: the process and its runtime start and the first window class is "
            "registered. Vantrel also initialises the common controls (`InitCommonControlsEx`) and loads its "
            "notification-area icon before it makes the application's window; the bare program's first window "
            "is its one window, or, with two windows, its owner.",
            "- **The application's window.** Vantrel sets the application window's icons, reads the form's "
            "layout from its resource and makes the form's window. The bare program with two windows registers "
            "its window's class, with the icon loaded for its owner's class, and makes it; the others have no "
            "such step.",
            "- **The form built.** Both make the font and the controls; Vantrel also sets the form's icons at its "
            "scale and makes its timer's window. The bare programs with the manifest set up the version 6 common "
            "controls at their first control, in this step; Vantrel does so in its first step.",
            "- **Up to the show.** Vantrel binds the layout's events, places the form and shows it; the bare "
            "program shows its window.",
            "- **The show's own work and the first paint.** What the show's messages do (Vantrel shows the "
            "application's window for the taskbar button, as the two-window bare program shows its owner, and "
            "names the controls for screen readers where a run does so at the show), then the first `WM_PAINT` "
            "of the window and of every control.", "",
            f"Of Vantrel's step that makes the application's window, the layout read (the form's layout found "
            f"among the resources, loaded and read, timed inside one process) takes "
            f"{spread['layout.read'].text('µs', 0)}.", "",
            f"Against the bare program with the same manifest and the same two windows, to the first paint: "
            f"{ratio_text(two_windows, 1.05)}. This is the comparison for Vantrel's design, where the "
            f"application's hidden window carries the taskbar button. The common controls cost the bare "
            f"program {styled_cost:.2f} times its start-up to the window shown, and Vantrel against the bare "
            f"program with the manifest stands at {own_work:.2f}. What the window does not need waits: shell32 is "
            "loaded at the first minimise, for the notification-area icon, and dwmapi at the application's "
            "window's first tick, which comes after the first paints, to ask the shell for the taskbar's pictures "
            "of the form: in a process of its own that starts as Vantrel does, loading it and setting the three "
            f"attributes takes {spread['dwm.attach'].text('ms', 2)}, outside every step above "
            f"(another library had loaded it before in {sum(samples['dwm.loaded_before']):.0f} of "
            f"{len(samples['dwm.loaded_before'])} starts).", ""]

    # 7. Size
    v_stripped = values["size.win64.vantrel.stripped"]
    summary.append(("Size, win64, stripped", f"{v_stripped / 1024:.0f} KB against "
                    f"{values['size.win64.bare.stripped'] / 1024:.0f} KB"))
    doc += ["## 7. Size", "", "Both builds as scripts/test builds them (Release), each stripped on a copy "
            "(`x86_64-w64-mingw32-strip`, `i686-w64-mingw32-strip`), against the bare program built the same way "
            "(statically linked runtime too).", ""]
    doc += size_section(values, args.work)
    doc.append("")

    # 8. The other Wine
    if args.other_work:
        doc += other_wine_section(args.work, args.other_work, summary)

    head = ["# Performance", "",
            "How light Vantrel is, measured against a bare program that does the same job. Every figure here is "
            "reproduced by one command:", "", "```sh",
            f"scripts/bench --with-debian {args.other_release}" if args.other_work else "scripts/bench", "```", "",
            f"It builds what it needs, runs everything in a Wine world of its own and writes this page and its plot "
            f"(this run took {args.seconds // 60} min {args.seconds % 60} s).", "",
            "## The machine", ""] + machine() + ["",
            "## The method", "",
            "- **The baseline** is a bare program, `tests/bench/BareWatch.cpp`: one plain Win32 window with the same "
            "controls in one file and no class layer, whose timer walks the process list with Toolhelp for "
            "notepad.exe and appends the same line to a multi-line edit with its limit lifted, through `EM_SETSEL` "
            "and `EM_REPLACESEL`, and brings it into view with `EM_SCROLLCARET`, as Vantrel's log follows its end. "
            "It is measured in the same run, under the same Wine, on the win64 build; built again with Vantrel's "
            "manifest, icon file and two windows, it is what Vantrel's start-up, memory and CPU are read against.",
            "- **Inside one process** (`tests/bench/WatchBenchmark.cpp`): the real `TForm1` from its stored layout "
            "beside the bare window, timed with `QueryPerformanceCounter`.",
            "- **From outside** (`tests/bench/DrivePrograms.cpp`): the real `Vantrel.exe` and the bare program, "
            "started as processes and driven as a person would: the interval typed into the field (`WM_SETTEXT`) "
            "and the button clicked (`BM_CLICK`).",
            "- **Notepad** is a stand-in: the tests' idle child process copied as `notepad.exe` and started; "
            "other processes for the longer lists are copies of it under other names.",
            "- **Handles** are counted by the next handle value (create a handle, read its value, close it; in "
            "another process through `DuplicateHandle`), since `GetProcessHandleCount` reports 0 under Wine.",
            "- **Each figure** is repeated; it is given as the median with the lowest and highest sample and their "
            "number. Ratios are of medians from the same run. The machine is shared and its load moves absolute "
            "times a good deal; the ratios, taken in turn round after round, move much less. No figure fails "
            "anything.", "",
            "## Summary", "", "| figure | result |", "|---|---|"]
    head += [f"| {name} | {result} |" for name, result in summary]
    idle_bare = spread["idle.present.bare"].median
    idle_present = spread["idle.present.vantrel"].median / idle_bare if idle_bare else float("nan")
    head += ["", "## Against the figures first reported", "",
             "The first figures taken against such a baseline, by hand, and this run's:", "",
             "| figure | first reported | this run |", "|---|---:|---:|",
             f"| start-up, against the bare program | 1.005 | {startup:.2f} |",
             f"| CPU over a minute at 1000 ms with notepad running, against the bare program | 0.98 | {idle_present:.2f} |",
             f"| exe size, stripped, win64 | 385 KB against 41 KB | {v_stripped / 1024:.0f} KB against "
             f"{values['size.win64.bare.stripped'] / 1024:.0f} KB |", "",
             " ".join([
                 "The sizes are close: the program has gained since (its version resource among others, see "
                 "section 7)." if abs(v_stripped / 1024 / 385 - 1) <= 0.1 else
                 "The sizes differ by more than a tenth; section 7 says what the bytes are now.",
                 "The CPU figure agrees within its spread."
                 if abs(idle_present - 0.98) <= 0.1 else
                 "The CPU figure differs by more than a tenth: the first was counted in 1/100 s steps, of which a "
                 "minute at 1000 ms holds only a few dozen; see section 4 for this run's spread.",
                 "The start-up agrees." if abs(startup - 1.005) <= 0.05 else
                 "The start-up does not: Vantrel's window shows later than the bare program's by the common "
                 "controls and the steps section 6 lists; how the first figure was taken is not recorded, so this "
                 "page cannot say which of its conditions differed."])]
    head += previous_summary(args.document)
    head += ["", "![Append cost against log size, and probe cost against process count](performance.png)", ""]
    with open(args.document, "w") as out:
        out.write("\n".join(head + doc))


if __name__ == "__main__":
    main()
