#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when an include runs up a layer or files include each other in a circle.

Layers, lowest first: base; fs (the way to the disk); catalogue; fileops and
profiles; session and journal; sync and ui. A file may include its own folder
and any lower layer, never one beside it; only ui/ holds widgets, and nothing
outside it includes it.
"""
import re
import subprocess
import sys

RANK = {"base": 0, "fs": 1, "catalogue": 2, "fileops": 3, "profiles": 3, "session": 4, "journal": 4,
        "sync": 5,
        "ui": 5}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

files = [f for f in subprocess.run(["git", "ls-files", "*.h", "*.cpp"], capture_output=True,
                                   text=True, check=True).stdout.split()
         if f.split("/")[0] in RANK]
known = set(files)
edges = {}
faults = []
for f in files:
    targets = [t for t in INCLUDE.findall(open(f, encoding="utf-8").read()) if t in known]
    edges[f] = targets
    top = f.split("/")[0]
    for t in targets:
        if top != "ui" and t.startswith("ui/"):
            faults.append(f"{f} includes window code {t}")
        if RANK[t.split("/")[0]] > RANK[top] or (
                RANK[t.split("/")[0]] == RANK[top] and t.split("/")[0] != top):
            faults.append(f"{f} includes {t}, a layer up or beside")

# Depth-first search for circles.
state = {}
def visit(f, path):
    state[f] = 1
    path.append(f)
    for t in edges[f]:
        if state.get(t) == 1:
            faults.append("circle: " + " -> ".join(path[path.index(t):] + [t]))
        elif t not in state:
            visit(t, path)
    path.pop()
    state[f] = 2

for f in files:
    if f not in state:
        visit(f, [])

for line in faults:
    print(line, file=sys.stderr)
sys.exit(1 if faults else 0)
