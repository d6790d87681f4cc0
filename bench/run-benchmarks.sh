#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Ordovin's figures side by side with the floor (a bare readdir + stat walk)
# and with rsync, on the same generated pair, warm cache, in one run.
#
#   bench/run-benchmarks.sh [-b BUILD_DIR] [-B BEFORE_BUILD_DIR] [-M] [-n FILES]
#                           [-w WORK_DIR] [-s SEED] [-r RUNS] [-S] [-d DELAY_US]
#
# FILES per side (default 100000); -M takes the pair of about a million files
# per side and a folder of a million files. The pairs are generated once into
# WORK_DIR (default /tmp/ordovin-bench-pairs) and reused; each figure is the
# median of RUNS runs (default 3). With -B the Ordovin figures are taken for
# a second build too (the code before a change), interleaved with the first,
# and shown side by side. ordovin-sync --dry-run is timed on the same pair,
# with its peak memory, and on a pair of as many files that mostly conflict
# (the same time, another size: each refused and listed at the end), as text
# and as JSON. Needs rsync, used only here (the program does not).
#
# -S adds the share: slowfs (a FUSE file system answering every request after
# DELAY_US microseconds, default 1000) is mounted anew before each measured
# run over a generated pair of 10,000 files per side, a folder of 10,000
# files and 1,000 files of 1-64 KB to copy onto it. "suchen" and the opening
# of that folder are measured against the walk with 64 requests in flight
# (scanfloor-mt 64, and 1), "kopieren" onto the share against copy-floor
# (the copy's calls, 16 files at a time, and 1). Needs root and FUSE
# (libfuse3-dev, fuse3: installed here when missing), slowfs (tests/tools) and
# scanfloor-mt.c of the shared tools beside the project. The one-at-a-time floors
# take minutes and are measured once; the share figures are those of BUILD_DIR.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/../build}
before=
files=100000
work=/tmp/ordovin-bench-pairs
seed=1
runs=3
share=0
delay=1000
while getopts "b:B:Mn:w:s:r:Sd:" opt; do
    case $opt in
    b) build=$OPTARG ;;
    B) before=$OPTARG ;;
    M) files=1000000 ;;
    n) files=$OPTARG ;;
    w) work=$OPTARG ;;
    s) seed=$OPTARG ;;
    r) runs=$OPTARG ;;
    S) share=1 ;;
    d) delay=$OPTARG ;;
    *) sed -n 5,26p "$0"; exit 2 ;;
    esac
done

if ! command -v rsync >/dev/null; then
    if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
        echo "rsync is missing; installing it for the benchmark" >&2
        apt-get install -y rsync >/dev/null
    else
        echo "rsync is needed for the comparison: sudo apt-get install rsync" >&2
        exit 1
    fi
fi

if [ "$share" = 1 ]; then
    if [ "$(id -u)" != 0 ] || [ ! -e /dev/fuse ]; then
        echo "the share mode mounts a FUSE file system: run it as root where /dev/fuse exists" >&2
        exit 1
    fi
    missing=()
    for p in libfuse3-dev fuse3; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "installing ${missing[*]} for the share" >&2
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            "${missing[@]}" >/dev/null
        cmake "$build" >/dev/null # finds libfuse3 now
    fi
fi

tool() { # build dir, name -> path of the built program
    find "$1" -name "$2" -type f -perm -u+x | head -1
}
cmake --build "$build" -j2 --target ordovin-bench floor-walk ordovin-sync >/dev/null
bench=$(tool "$build" ordovin-bench)
floor=$(tool "$build" floor-walk)
if [ "$share" = 1 ]; then
    cmake --build "$build" -j2 --target slowfs scanfloor-mt copy-floor >/dev/null
    slowfs=$(tool "$build" slowfs)
    floor_mt=$(tool "$build" scanfloor-mt)
    copy_floor=$(tool "$build" copy-floor)
fi
builds=(after)
declare -A program=([after]=$bench)
declare -A sync=([after]=$(tool "$build" ordovin-sync))
if [ -n "$before" ]; then
    cmake --build "$before" -j2 --target ordovin-bench ordovin-sync >/dev/null
    program[before]=$(tool "$before" ordovin-bench)
    sync[before]=$(tool "$before" ordovin-sync)
    builds=(after before)
fi
gen=$here/gen_tree_pair.py

mixed=$work/mixed-$files-s$seed
flat=$work/flat-$files-s$seed
refusals=$work/conflicts-$files-s$seed
copyset=$work/copy-10000-s$seed
mkdir -p "$work"
[ -d "$mixed/L" ] || python3 "$gen" --seed "$seed" --files "$files" "$mixed"
[ -d "$flat/L" ] || python3 "$gen" --seed "$seed" --flat "$files" "$flat"
[ -d "$refusals/L" ] || python3 "$gen" --seed "$seed" --conflicts "$files" "$refusals"

if [ "$share" = 1 ]; then
    spair=$work/mixed-10000-s$seed
    sflat=$work/flat-10000-s$seed
    scopy=$work/copy-1000-s$seed
    [ -d "$spair/L" ] || python3 "$gen" --seed "$seed" --files 10000 "$spair"
    [ -d "$sflat/L" ] || python3 "$gen" --seed "$seed" --flat 10000 "$sflat"
    mnt=$(mktemp -d /tmp/ordovin-share-XXXXXX)
fi

export QT_QPA_PLATFORM=offscreen
results=$(mktemp -d)
cleanup() {
    if [ -n "${mnt:-}" ]; then
        mountpoint -q "$mnt" && fusermount3 -u "$mnt"
        rmdir "$mnt"
    fi
    rm -rf "$results"
}
trap cleanup EXIT

# ordovin-sync runs a stored profile of the pair, in a home of its own.
synchome=$results/home
mkdir -p "$synchome/.config/Ordovin"
cat >"$synchome/.config/Ordovin/ovn_Profile.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<profiles><profil id="bench"><pfadLinks>$mixed/L</pfadLinks><pfadrechts>$mixed/R</pfadrechts><filter>'.*'</filter></profil><profil id="refusals"><pfadLinks>$refusals/L</pfadLinks><pfadrechts>$refusals/R</pfadrechts><filter>'.*'</filter></profil></profiles>
XML
measured() { # command... -> prints {"s": wall seconds, "peak_kb": peak RSS}
    python3 - "$@" <<'PY'
import json, resource, subprocess, sys, time
t = time.monotonic()
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(json.dumps({"s": time.monotonic() - t,
                  "peak_kb": resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss}))
PY
}

seconds() { # command... -> prints wall seconds
    local t0 t1
    t0=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s.%N)
    python3 -c "print(f'{$t1 - $t0:.4f}')"
}

# Warm the cache: every tree read once before anything is timed.
"$floor" "$mixed/L" "$mixed/R" "$flat/L" "$flat/R" "$refusals/L" "$refusals/R" >/dev/null
rsync -rtn --update "$mixed/L/" "$mixed/R/" >/dev/null
for b in "${builds[@]}"; do
    "${program[$b]}" "$mixed/L" "$mixed/R" >/dev/null 2>&1 || true
done

for ((i = 0; i < runs; i++)); do
    "$floor" "$mixed/L" "$mixed/R" >>"$results/floor"
    "$floor" --parallel "$mixed/L" "$mixed/R" >>"$results/floor2"
    "$floor" --depth1 "$flat/L" "$flat/R" >>"$results/floor-flat"
    seconds rsync -rtn --update "$mixed/L/" "$mixed/R/" >>"$results/rsync-lr"
    seconds rsync -rtn --update "$mixed/R/" "$mixed/L/" >>"$results/rsync-rl"
    for b in "${builds[@]}"; do
        "${program[$b]}" "$mixed/L" "$mixed/R" 2>>"$results/log" | head -1 >>"$results/ordovin-$b"
        "${program[$b]}" "$flat/L" "$flat/R" 2>>"$results/log" | head -1 >>"$results/flat-$b"
        for side in left right; do
            HOME=$synchome XDG_CONFIG_HOME=$synchome/.config \
                measured "${sync[$b]}" bench --from $side --dry-run >>"$results/sync-$side-$b"
        done
        for form in text json; do
            as=()
            [ $form = json ] && as=(--json)
            HOME=$synchome XDG_CONFIG_HOME=$synchome/.config \
                measured "${sync[$b]}" refusals --from left --dry-run "${as[@]}" \
                >>"$results/sync-refusals-$form-$b"
        done
    done
done

# Copy: the same 10,000 files of 1 to 64 KB into an empty right side, once by
# Ordovin (its "kopieren" after a left search) and once by rsync -rt.
for ((i = 0; i < runs; i++)); do
    for b in "${builds[@]}"; do
        rm -rf "$copyset"
        python3 "$gen" --seed "$seed" --copyset 10000 "$copyset"
        sync
        "${program[$b]}" --copy "$copyset/L" "$copyset/R" 2>>"$results/log" | head -1 \
            >>"$results/copy-$b"
    done
    rm -rf "$copyset-rsync"
    python3 "$gen" --seed "$seed" --copyset 10000 "$copyset-rsync"
    sync
    seconds rsync -rt "$copyset-rsync/L/" "$copyset-rsync/R/" >>"$results/rsync-copy"
    # Ordovin's copy puts its files on disk before renaming them into place;
    # rsync leaves that to the kernel, so it is also timed with the flush.
    rm -rf "$copyset-rsync/R" && mkdir "$copyset-rsync/R" && sync
    seconds sh -c "rsync -rt '$copyset-rsync/L/' '$copyset-rsync/R/' && sync" >>"$results/rsync-copy-sync"
done
rm -rf "$copyset" "$copyset-rsync"

# The share: every measured run on a fresh mount, so that nothing the kernel
# or slowfs kept from the run before helps it.
on_share() { # backing folder, output file, command... (the share is $mnt)
    local folder=$1 out=$2
    shift 2
    "$slowfs" "$folder" "$mnt" "$delay"
    "$@" >>"$results/$out" 2>>"$results/log"
    fusermount3 -u "$mnt"
}
fresh_target() { # an empty right side to copy onto
    rm -rf "$scopy"
    python3 "$gen" --seed "$seed" --copyset 1000 "$scopy" >/dev/null
    sync
}
first_line() { "$@" | head -1; }
if [ "$share" = 1 ]; then
    # The build at hand only: the code before waits for each request in
    # turn, minutes per figure.
    this=${program[after]}
    for ((i = 0; i < runs; i++)); do
        on_share "$spair" share-floor64 seconds "$floor_mt" 64 "$mnt/L" "$mnt/R"
        for step in searchL searchR; do
            on_share "$spair" "share-$step" first_line "$this" --only "$step" "$mnt/L" "$mnt/R"
        done
        on_share "$sflat" share-flat-floor64 seconds "$floor_mt" 64 "$mnt/L" "$mnt/R"
        on_share "$sflat" share-flat first_line "$this" --only load "$mnt/L" "$mnt/R"
        fresh_target
        on_share "$scopy/R" share-copy-floor16 first_line "$copy_floor" --threads 16 \
            "$scopy/L" "$mnt"
        fresh_target
        on_share "$scopy/R" share-copy first_line "$this" --only copy "$scopy/L" "$mnt"
    done
    # One request at a time: minutes each, taken once.
    on_share "$spair" share-floor1 seconds "$floor_mt" 1 "$mnt/L" "$mnt/R"
    on_share "$sflat" share-flat-floor1 seconds "$floor_mt" 1 "$mnt/L" "$mnt/R"
    fresh_target
    on_share "$scopy/R" share-copy-floor1 first_line "$copy_floor" --threads 1 "$scopy/L" "$mnt"
    rm -rf "$scopy"
fi

python3 - "$results" "$files" "$runs" "${builds[*]}" "$(cut -d' ' -f1-3 /proc/loadavg)" "$share" \
    "$delay" "$(cat "$refusals/conflicts.txt")" <<'EOF'
import json, statistics, sys
d, files, runs, builds, load = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4].split(), sys.argv[5]
share, delay, refused = sys.argv[6] == "1", int(sys.argv[7]), int(sys.argv[8])
def lines(name):
    return [l for l in open(f"{d}/{name}").read().splitlines() if l.strip()]
def med(values):
    return statistics.median(values)
def js(name):
    return [json.loads(l) for l in lines(name)]
floor1 = med([o["s"] for o in js("floor")])
floor2 = med([o["s"] for o in js("floor2")])
floor_flat = med([o["s"] for o in js("floor-flat")])
rs_lr = med([float(l) for l in lines("rsync-lr")])
rs_rl = med([float(l) for l in lines("rsync-rl")])
rs_cp = med([float(l) for l in lines("rsync-copy")])
rs_cps = med([float(l) for l in lines("rsync-copy-sync")])
entries = js("floor")[0]["entries"]
ov = {b: js(f"ordovin-{b}") for b in builds}
fl = {b: js(f"flat-{b}") for b in builds}
cp = {b: js(f"copy-{b}") for b in builds}
sy = {(b, side): js(f"sync-{side}-{b}") for b in builds for side in ("left", "right")}
sr = {(b, form): js(f"sync-refusals-{form}-{b}") for b in builds for form in ("text", "json")}

def fig(runs_of, step, key="s"):
    return med([r[step][key] for r in runs_of])

rows = []  # (figure, {build: (seconds or text, ratio text)})
def ref(name, s, ratio=""):
    # The same for every build: shown once.
    rows.append((name, {b: (f"{s:.3f}", ratio) if b == builds[0] else ("", "") for b in builds},
                 True))
def own(name, per_build):
    rows.append((name, per_build, False))

ref("floor: both trees, one thread", floor1, f"{floor1 / floor2:.2f}x")
ref("floor: two cores, one thread per tree", floor2, "1.00x")
ref("rsync -rtn --update L/ R/", rs_lr, f"{rs_lr / floor2:.2f}x")
ref("rsync -rtn --update R/ L/", rs_rl, f"{rs_rl / floor2:.2f}x")
own("Ordovin: profile load (first level)",
    {b: (f"{fig(ov[b], 'load'):.3f}", "") for b in builds})
for step, label, rs in (("searchL", '"suchen" left', rs_lr), ("searchR", '"suchen" right', rs_rl)):
    own(f"Ordovin: {label}", {b: (f"{fig(ov[b], step):.3f}",
                                  f"{fig(ov[b], step) / floor2:.2f}x floor2, "
                                  f"{fig(ov[b], step) / rs:.2f}x rsync") for b in builds})
    own(f"  of it CPU seconds (process)", {b: (f"{fig(ov[b], step, 'cpu_s'):.3f}",
                                               f"{fig(ov[b], step, 'cpu_s') / floor1:.2f}x floor CPU")
                                           for b in builds})
have_session = all("sessionL" in ov[b][0] for b in builds)
if have_session:
    own("  of it the session alone (left, no window)",
        {b: (f"{fig(ov[b], 'sessionL'):.3f}", f"{fig(ov[b], 'sessionL') / floor2:.2f}x floor2")
         for b in builds})
for side in ("left", "right"):
    own(f"ordovin-sync --dry-run --from {side}",
        {b: (f"{med([r['s'] for r in sy[b, side]]):.3f}",
             f"{med([r['s'] for r in sy[b, side]]) / floor2:.2f}x floor2") for b in builds})
    own("  its peak memory (MB)",
        {b: (f"{med([r['peak_kb'] for r in sy[b, side]]) / 1024:.0f}", "") for b in builds})
for form, option in (("text", ""), ("json", " --json")):
    own(f"ordovin-sync --dry-run{option}, {refused:,} of {int(files):,} refused",
        {b: (f"{med([r['s'] for r in sr[b, form]]):.3f}", "") for b in builds})
    own("  its peak memory (MB)",
        {b: (f"{med([r['peak_kb'] for r in sr[b, form]]) / 1024:.0f}", "") for b in builds})
ref(f"floor: listing of one folder of {int(files):,} files", floor_flat, "1.00x")
own("Ordovin: profile load of that folder",
    {b: (f"{fig(fl[b], 'load'):.3f}", f"{fig(fl[b], 'load') / floor_flat:.2f}x listing")
     for b in builds})
own("  its peak memory (MB)",
    {b: (f"{med([r['load']['peak_rss_kb'] for r in fl[b]]) / 1024:.0f}", "") for b in builds})
ref("rsync -rt: 10,000 files of 1-64 KB", rs_cp, "1.00x")
ref("rsync -rt, then sync", rs_cps, f"{rs_cps / rs_cp:.2f}x")
own('Ordovin: "kopieren" of the same files',
    {b: (f"{fig(cp[b], 'copy'):.3f}", f"{fig(cp[b], 'copy') / rs_cp:.2f}x rsync") for b in builds})
def per_row(r):
    s = r["searchL"]
    return (s["peak_rss_kb"] - r["base_rss_kb"]) * 1024 / max(1, 2 * s["rows_left"])
own("Memory: peak RSS above the empty window per tree row (B)",
    {b: (f"{med([per_row(r) for r in ov[b]]):.0f}", "") for b in builds})

folders = js("floor")[0]["folders"]
rowpairs = ov[builds[-1]][0]["searchL"]["rows_left"]
print(f"Pair: {int(files):,} files per side generated: {entries:,} entries in {folders:,} "
      f"folders in both trees, {rowpairs:,} row pairs; median of {runs} runs, warm cache; "
      f"load average at the end {load}\n")
head = "| figure |"
line = "|---|"
for b in builds:
    head += f" {b if len(builds) > 1 else 'seconds'} | ratio |"
    line += "---:|---|"
print(head)
print(line)
for name, per, _ in rows:
    print(f"| {name} |" + "".join(f" {per[b][0]} | {per[b][1]} |" for b in builds))
if share:
    # Beside the local figures of this run, each as a ratio to its own floor.
    sfloor = med([float(l) for l in lines("share-floor64")])
    sfloor1 = float(lines("share-floor1")[0])
    sflat = med([float(l) for l in lines("share-flat-floor64")])
    sflat1 = float(lines("share-flat-floor1")[0])
    scopy = med([o["s"] for o in js("share-copy-floor16")])
    scopy1 = js("share-copy-floor1")[0]["s"]
    sv = {k: js(f"share-{k}") for k in ("searchL", "searchR", "flat", "copy")}
    print(f"\nShare: slowfs answering every request after {delay / 1000:g} ms, mounted anew "
          f"before each measured run; a pair of 10,000 files per side, a folder of 10,000 "
          f"files, 1,000 files of 1-64 KB copied onto it; median of {runs} runs (the "
          f"one-at-a-time floors once). Local: the {int(files):,}-file pair above.\n")
    print("| figure | local | ratio | share | ratio |")
    print("|---|---:|---|---:|---|")
    def srow(name, loc, locratio, sh, shratio):
        print(f"| {name} | {loc} | {locratio} | {sh} | {shratio} |")
    srow("floor: both trees, two cores / 64 requests in flight", f"{floor2:.3f}", "1.00x",
         f"{sfloor:.3f}", "1.00x")
    srow("floor: one thread / one request at a time", f"{floor1:.3f}", f"{floor1 / floor2:.2f}x",
         f"{sfloor1:.3f}", f"{sfloor1 / sfloor:.2f}x")
    for step, label in (("searchL", '"suchen" left'), ("searchR", '"suchen" right')):
        loc = fig(ov[builds[0]], step)
        sh = fig(sv[step], step)
        srow(f"Ordovin: {label}", f"{loc:.3f}", f"{loc / floor2:.2f}x floor", f"{sh:.3f}",
             f"{sh / sfloor:.2f}x floor")
    srow("floor: one folder (listing / 64 in flight)", f"{floor_flat:.3f}", "1.00x",
         f"{sflat:.3f}", "1.00x")
    srow("  one request at a time", "", "", f"{sflat1:.3f}", f"{sflat1 / sflat:.2f}x")
    loc = fig(fl[builds[0]], "load")
    sh = fig(sv["flat"], "load")
    srow("Ordovin: opening that folder (profile load)", f"{loc:.3f}",
         f"{loc / floor_flat:.2f}x floor", f"{sh:.3f}", f"{sh / sflat:.2f}x floor")
    srow("floor: copy (rsync -rt / 16 files at a time)", f"{rs_cp:.3f}", "1.00x",
         f"{scopy:.3f}", "1.00x")
    srow("  one file at a time", "", "", f"{scopy1:.3f}", f"{scopy1 / scopy:.2f}x")
    loc = fig(cp[builds[0]], "copy")
    sh = fig(sv["copy"], "copy")
    srow('Ordovin: "kopieren"', f"{loc:.3f}", f"{loc / rs_cp:.2f}x floor", f"{sh:.3f}",
         f"{sh / scopy:.2f}x floor")
    for runs_of in sv.values():
        ov[builds[0]] = ov[builds[0]] + runs_of

errs = [e for b in builds for r in ov[b] + fl[b] + cp[b] for e in r["errors"]]
if errs:
    print("\nErrors reported by Ordovin:", errs[:5])
EOF
