#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reproducible pairs of folder trees for the benchmarks and their test.

  gen_tree_pair.py [--seed S] --files N OUT   a mixed pair OUT/L, OUT/R with
      about N files per side, and the selections the two searches must make:
      OUT/expected.txt and OUT/expected-hidden.txt (lines as ordovin-bench
      --list prints them), OUT/expected.json (counters of each search).
  gen_tree_pair.py [--seed S] --flat N OUT    OUT/L holding N files in one
      folder, OUT/R empty.
  gen_tree_pair.py [--seed S] --copyset N OUT OUT/L holding N files of 1 to
      64 KB in folders of 100, OUT/R empty.
  gen_tree_pair.py [--seed S] --conflicts N OUT   OUT/L and OUT/R holding N
      files each in folders of 100, 55 % of them conflicts (the same time,
      another size), the rest equal or newer on the left: a run that
      refuses hundreds of thousands of files. OUT/conflicts.txt: their number.

The mixed pair has folders on one side only, orphans, newer and older files,
one-hour and two-second shifts of one size (equal) and of two sizes (the
later one newer), the same time with two sizes (a conflict, which no search
selects; OUT/expected.json lists them), four-second shifts (not equal), names
differing in ASCII case (a pair only where the disk ignores case; on one
that keeps case apart they are two names each standing alone), names
differing in an umlaut's case (no pair), hidden files and hidden folders. All
times are even seconds in July 2021, where no clock change falls, so the
local time keeps the UTC distances. Standard library only.
"""

import argparse
import json
import os
import random
import sys

BASE = 1625097600  # 2021-07-01 00:00 UTC


class File:
    def __init__(self, size, time):
        self.size, self.time = size, time


class Folder:
    def __init__(self):
        self.children = {}  # name -> Folder or File


class Pair:
    """One logical entry: its name and content on each side (None: absent)."""

    def __init__(self, left_name, right_name, left, right):
        self.names = (left_name, right_name)
        self.sides = (left, right)


def even(t):
    return t - t % 2


def equal_times(a, b):
    s = abs(a - b)
    return s in (3599, 3600) or s < 3


def relation(mine, theirs):
    """"newer", "older", "equal" or "conflict", as the comparison judges two files."""
    if mine.size == theirs.size:
        if equal_times(mine.time, theirs.time):
            return "equal"
    elif mine.time == theirs.time:
        return "conflict"
    return "newer" if mine.time > theirs.time else "older"


def ignores_case(folder):
    """Whether the file system of folder takes names differing in case for one."""
    probe = os.path.join(folder, ".ordovin-case-probe")
    with open(probe, "w"):
        pass
    try:
        return os.path.exists(os.path.join(folder, ".ORDOVIN-CASE-PROBE"))
    finally:
        os.remove(probe)


def apart(p):
    """The pairs as the comparison sees p on a disk that keeps case apart."""
    if None in p.names or p.names[0] == p.names[1]:
        return [p]
    return [Pair(p.names[0], None, p.sides[0], None), Pair(None, p.names[1], None, p.sides[1])]


def name_key(name):
    return bytes(c + 32 if 65 <= c <= 90 else c for c in name.encode())


class Generator:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.counter = 0

    def next_id(self):
        self.counter += 1
        return self.counter

    def time(self):
        return even(BASE + self.rng.randrange(0, 20 * 86400))

    def size(self):
        return self.rng.choice((0, 1, 17, 100, 512, 1000, 2048, 4000))

    def file_pair(self, on_left, on_right):
        """One file pair in a folder that exists on the given sides."""
        r = self.rng
        n = self.next_id()
        t = self.time()
        if not (on_left and on_right):
            name = "f%d.txt" % n
            f = File(self.size(), t)
            return [Pair(name if on_left else None, name if on_right else None,
                         f if on_left else None, f if on_right else None)]
        kind = r.choices(
            ["equal", "shift2", "shift1h", "newer", "older", "newer4", "orphanL",
             "orphanR", "case", "umlaut", "umlautPair", "hidden"],
            [40, 5, 5, 10, 10, 2, 8, 8, 4, 3, 3, 4])[0]
        name = "f%d.txt" % n

        def timed(ln, rn, how):
            tl = t
            tr = {"equal": t, "shift2": t + r.choice((-2, 2)),
                  "shift1h": t + r.choice((-3600, 3600)),
                  "newer": t - 2 * r.randrange(2, 15 * 43200),
                  "older": t + 2 * r.randrange(2, 15 * 43200),
                  "newer4": t - 4}[how]
            left, right = File(self.size(), tl), File(self.size(), tr)
            # Equal and shifted files are copies of one content as a rule;
            # some keep two sizes: shifted ones then differ by their exact
            # times, and equal times make a conflict.
            if how == "equal" and n % 8 or how in ("shift2", "shift1h") and n % 4:
                right.size = left.size
            return [Pair(ln, rn, left, right)]

        if kind in ("equal", "shift2", "shift1h", "newer", "older", "newer4"):
            return timed(name, name, kind)
        if kind == "orphanL":
            return [Pair(name, None, File(self.size(), t), None)]
        if kind == "orphanR":
            return [Pair(None, name, None, File(self.size(), t))]
        how = r.choice(("equal", "newer", "older"))
        if kind == "case":
            return timed("ReadMe%d.TXT" % n, "readme%d.txt" % n, how)
        if kind == "umlautPair":
            return timed("Grüße%d.txt" % n, "Grüße%d.txt" % n, how)
        if kind == "umlaut":
            # Only ASCII letters pair without regard to case.
            return [Pair("Äpfel%d.txt" % n, None, File(self.size(), t), None),
                    Pair(None, "äpfel%d.txt" % n, None, File(self.size(), t))]
        hidden = ".h%d" % n
        how = r.choice(("equal", "newer", "older", "orphanL", "orphanR"))
        if how == "orphanL":
            return [Pair(hidden, None, File(self.size(), t), None)]
        if how == "orphanR":
            return [Pair(None, hidden, None, File(self.size(), t))]
        return timed(hidden, hidden, how)

    def mixed(self, files):
        r = self.rng
        root = {"pairs": [], "sides": (True, True), "depth": 0}
        folders = [root]
        for _ in range(max(1, files // 25)):
            parent = r.choice([f for f in folders if f["depth"] < 5])
            ol, orr = parent["sides"]
            n = self.next_id()
            kind = r.choices(["both", "left", "right", "case", "hidden", "umlaut"],
                             [82, 5, 5, 3, 2, 3])[0] if ol and orr else "both"
            ln = rn = "d%d" % n
            if kind == "left":
                rn, orr = None, False
            elif kind == "right":
                ln, ol = None, False
            elif kind == "case":
                ln, rn = "Docs%d" % n, "docs%d" % n
            elif kind == "hidden":
                ln = rn = ".hd%d" % n
            elif kind == "umlaut":
                ln = rn = "Ordner-ä%d" % n
            node = {"pairs": [], "sides": (ol, orr), "depth": parent["depth"] + 1}
            if kind == "case":
                # Files only: on a disk that keeps case apart everything in
                # it stands alone, and a large subtree would hide the rest.
                node["depth"] = 5
            parent["pairs"].append(Pair(ln if ol else None, rn if orr else None, node, node))
            folders.append(node)
        placed = 0
        while placed < files:
            f = r.choice(folders)
            for p in self.file_pair(*f["sides"]):
                f["pairs"].append(p)
                placed += p.sides[0] is not None
        return root

    def write_mixed(self, root, out):
        for side, sub in ((0, "L"), (1, "R")):
            self._write(root, os.path.join(out, sub), side)

    def _write(self, node, path, side):
        os.makedirs(path, exist_ok=True)
        keys = {}
        for p in node["pairs"]:
            name = p.names[side]
            if name is None:
                continue
            key = name_key(name)
            assert key not in keys, "two names with one key in %s" % path
            keys[key] = name
            target = os.path.join(path, name)
            content = p.sides[side]
            if isinstance(content, dict):
                self._write(content, target, side)
            else:
                write_file(target, content.size, content.time)

    def expectation(self, root, hidden, ignore_case):
        """What "suchen" on each side selects, by construction, and the
        conflicts (pairs of relative paths)."""
        lines = {"searchL": [], "searchR": []}
        counts = {}
        conflicts = set()
        for button, own in (("searchL", 0), ("searchR", 1)):
            other = 1 - own
            sel = {0: [], 1: []}

            def visit(node, paths):
                pairs = node["pairs"]
                if not ignore_case:
                    pairs = [q for p in pairs for q in apart(p)]
                for p in pairs:
                    names = p.names
                    shown = [n is not None and paths[s] is not None and
                             (hidden or not n.startswith(".")) for s, n in enumerate(names)]
                    content = p.sides[0] if p.sides[0] is not None else p.sides[1]
                    if isinstance(content, dict):
                        sub = [paths[s] + names[s] + "/" if shown[s] else None
                               for s in (0, 1)]
                        if sub[0] or sub[1]:
                            visit(content, sub)
                        continue
                    if not shown[own] or paths[own] is None:
                        continue
                    mine, theirs = p.sides[own], p.sides[other]
                    partner = shown[other] and paths[other] is not None and theirs is not None
                    if not partner:
                        sel[own].append((paths[own] + names[own], mine.size))
                        continue
                    how = relation(mine, theirs)
                    if how == "newer":
                        sel[own].append((paths[own] + names[own], mine.size))
                        sel[other].append((paths[other] + names[other], theirs.size))
                    elif how == "conflict":
                        conflicts.add((paths[0] + names[0], paths[1] + names[1]))

            visit(root, ["", ""])
            for s, tag in ((0, "L"), (1, "R")):
                for path, _ in sorted(sel[s], key=lambda e: e[0].encode()):
                    lines[button].append("%s %s %s" % (button, tag, path))
            counts[button] = {"anzDatLeft": len(sel[0]), "CountLeft": sum(z for _, z in sel[0]),
                              "anzDatRght": len(sel[1]), "CountRght": sum(z for _, z in sel[1])}
        return lines, counts, sorted(conflicts, key=lambda c: c[0].encode())


def write_file(path, size, time, data=None):
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    try:
        if data is not None:
            os.write(fd, data)
        elif size:
            os.write(fd, b"x" * size)
    finally:
        os.close(fd)
    os.utime(path, (time, time))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--seed", type=int, default=1)
    mode = ap.add_mutually_exclusive_group(required=True)
    mode.add_argument("--files", type=int)
    mode.add_argument("--flat", type=int)
    mode.add_argument("--copyset", type=int)
    mode.add_argument("--conflicts", type=int)
    ap.add_argument("out")
    a = ap.parse_args()
    if os.path.exists(os.path.join(a.out, "L")) or os.path.exists(os.path.join(a.out, "R")):
        sys.exit("%s already holds a pair" % a.out)
    g = Generator(a.seed)
    left, right = os.path.join(a.out, "L"), os.path.join(a.out, "R")
    if a.files is not None:
        root = g.mixed(a.files)
        g.write_mixed(root, a.out)
        ignore_case = ignores_case(a.out)
        counts = {"conflicts": {}}
        for hidden, fname in ((False, "expected.txt"), (True, "expected-hidden.txt")):
            lines, c, conflicts = g.expectation(root, hidden, ignore_case)
            counts["hidden" if hidden else "plain"] = c
            counts["conflicts"]["hidden" if hidden else "plain"] = conflicts
            with open(os.path.join(a.out, fname), "w", encoding="utf-8") as out:
                for button in ("searchL", "searchR"):
                    out.writelines(line + "\n" for line in lines[button])
        with open(os.path.join(a.out, "expected.json"), "w") as out:
            json.dump(counts, out, indent=1)
    elif a.flat is not None:
        os.makedirs(left)
        os.makedirs(right)
        for i in range(a.flat):
            write_file(os.path.join(left, "Datei_%06d.txt" % i), g.size(), g.time())
    elif a.conflicts is not None:
        conflicts = 0
        for i in range(a.conflicts):
            sub = os.path.join("d%03d" % (i // 100000), "e%03d" % (i // 100 % 1000))
            if i % 100 == 0:
                os.makedirs(os.path.join(left, sub))
                os.makedirs(os.path.join(right, sub))
            name = os.path.join(sub, "f%07d.txt" % i)
            t = g.time()
            size = g.rng.randrange(0, 200)
            kind = g.rng.random()
            write_file(os.path.join(left, name), size, t)
            if kind < 0.55:
                write_file(os.path.join(right, name), size + 1, t)
                conflicts += 1
            elif kind < 0.9:
                write_file(os.path.join(right, name), size, t)
            else:
                write_file(os.path.join(right, name), size, t - 86400)
        with open(os.path.join(a.out, "conflicts.txt"), "w") as out:
            out.write("%d\n" % conflicts)
    else:
        os.makedirs(right)
        for i in range(a.copyset):
            folder = os.path.join(left, "d%03d" % (i // 100))
            if i % 100 == 0:
                os.makedirs(folder)
            size = g.rng.randrange(1024, 65537)
            write_file(os.path.join(folder, "f%05d.bin" % i), size, g.time(),
                       g.rng.randbytes(size))


if __name__ == "__main__":
    main()
