#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs ordovin-bench --list --copy on a tiny generated pair, with and
without hidden files, and checks the searches' selections and counters
against the generator's expectation, and that a left search after the copy
finds nothing left to copy.

  check_tiny.py ORDOVIN_BENCH GEN_TREE_PAIR
"""

import json
import os
import subprocess
import sys
import tempfile


def run(bench, gen, work, hidden):
    subprocess.run([sys.executable, gen, "--seed", "7", "--files", "400", work], check=True)
    cmd = [bench, "--list", "--copy"] + (["--hidden"] if hidden else []) + [
        os.path.join(work, "L"), os.path.join(work, "R")]
    out = subprocess.run(cmd, stdout=subprocess.PIPE, check=False)
    text = out.stdout.decode("utf-8")
    first, _, rest = text.partition("\n")
    figures = json.loads(first)
    failures = []
    if out.returncode != 0 or figures["errors"]:
        failures.append("exit %d, errors %s" % (out.returncode, figures["errors"]))
    lines = rest.splitlines()
    # Blocks in run order: left search, right search, left search after the copy.
    blocks, seen_r = {"searchL": [], "searchR": [], "after": []}, False
    for line in lines:
        if line.startswith("searchR "):
            seen_r = True
            blocks["searchR"].append(line)
        elif seen_r:
            blocks["after"].append(line)
        else:
            blocks["searchL"].append(line)
    with open(os.path.join(work, "expected-hidden.txt" if hidden else "expected.txt"),
              encoding="utf-8") as f:
        expected = f.read().splitlines()
    with open(os.path.join(work, "expected.json")) as f:
        counts = json.load(f)["hidden" if hidden else "plain"]
    for button in ("searchL", "searchR"):
        want = [l for l in expected if l.startswith(button + " ")]
        if blocks[button] != want:
            failures.append("%s lists differ:\n  missing %s\n  extra %s" % (
                button, sorted(set(want) - set(blocks[button])),
                sorted(set(blocks[button]) - set(want))))
        got = {k: figures[button][k] for k in counts[button]}
        if got != counts[button]:
            failures.append("%s counters %s, expected %s" % (button, got, counts[button]))
        if not want:
            failures.append("%s: the tiny pair should give it something to find" % button)
    if blocks["after"]:
        failures.append("left search after the copy still finds %s" % blocks["after"])
    if figures["searchL_after_copy"]["anzDatLeft"] != 0:
        failures.append("after the copy anzDatLeft is %d" %
                        figures["searchL_after_copy"]["anzDatLeft"])
    return failures


def main():
    bench, gen = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory(prefix="ordovin-bench-tiny-") as tmp:
        for hidden in (False, True):
            work = os.path.join(tmp, "hidden" if hidden else "plain")
            for f in run(bench, gen, work, hidden):
                failures.append(("--hidden: " if hidden else "") + f)
    for f in failures:
        print("FAIL", f)
    print("ok" if not failures else "%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
