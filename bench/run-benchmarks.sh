#!/usr/bin/env bash
# Ordovin's figures side by side with the floor (a bare readdir + stat walk)
# and with rsync, on the same generated pair, warm cache, in one run.
#
#   bench/run-benchmarks.sh [-b BUILD_DIR] [-n FILES] [-w WORK_DIR] [-s SEED] [-r RUNS]
#
# FILES per side (default 100000). The pairs are generated once into WORK_DIR
# (default /tmp/ordovin-bench-pairs) and reused; each figure is the median of
# RUNS runs (default 3). Needs rsync, used only here (the program does not).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/../build}
files=100000
work=/tmp/ordovin-bench-pairs
seed=1
runs=3
while getopts "b:n:w:s:r:" opt; do
    case $opt in
    b) build=$OPTARG ;;
    n) files=$OPTARG ;;
    w) work=$OPTARG ;;
    s) seed=$OPTARG ;;
    r) runs=$OPTARG ;;
    *) sed -n 5,10p "$0"; exit 2 ;;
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

cmake --build "$build" -j2 --target ordovin-bench floor-walk >/dev/null
bench=$(find "$build" -name ordovin-bench -type f -perm -u+x | head -1)
floor=$(find "$build" -name floor-walk -type f -perm -u+x | head -1)
gen=$here/gen_tree_pair.py

mixed=$work/mixed-$files-s$seed
flat=$work/flat-$files-s$seed
copyset=$work/copy-10000-s$seed
mkdir -p "$work"
[ -d "$mixed/L" ] || python3 "$gen" --seed "$seed" --files "$files" "$mixed"
[ -d "$flat/L" ] || python3 "$gen" --seed "$seed" --flat "$files" "$flat"

export QT_QPA_PLATFORM=offscreen
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

seconds() { # command... -> prints wall seconds
    local t0 t1
    t0=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s.%N)
    python3 -c "print(f'{$t1 - $t0:.4f}')"
}

# Warm the cache: every tree read once before anything is timed.
"$floor" "$mixed/L" "$mixed/R" "$flat/L" "$flat/R" >/dev/null
rsync -rtn --update "$mixed/L/" "$mixed/R/" >/dev/null
"$bench" "$mixed/L" "$mixed/R" >/dev/null 2>&1

for ((i = 0; i < runs; i++)); do
    "$floor" "$mixed/L" "$mixed/R" >>"$results/floor"
    "$floor" --depth1 "$flat/L" "$flat/R" >>"$results/floor-flat"
    seconds rsync -rtn --update "$mixed/L/" "$mixed/R/" >>"$results/rsync-lr"
    seconds rsync -rtn --update "$mixed/R/" "$mixed/L/" >>"$results/rsync-rl"
    "$bench" "$mixed/L" "$mixed/R" 2>>"$results/log" | head -1 >>"$results/ordovin"
    "$bench" "$flat/L" "$flat/R" 2>>"$results/log" | head -1 >>"$results/ordovin-flat"
done

# Copy: the same 10,000 files of 1 to 64 KB into an empty right side, once by
# Ordovin (its "kopieren" after a left search) and once by rsync -rt.
for ((i = 0; i < runs; i++)); do
    rm -rf "$copyset" "$copyset-rsync"
    python3 "$gen" --seed "$seed" --copyset 10000 "$copyset"
    python3 "$gen" --seed "$seed" --copyset 10000 "$copyset-rsync"
    sync
    "$bench" --copy "$copyset/L" "$copyset/R" 2>>"$results/log" | head -1 >>"$results/ordovin-copy"
    sync
    seconds rsync -rt "$copyset-rsync/L/" "$copyset-rsync/R/" >>"$results/rsync-copy"
    # Ordovin's copy puts its files on disk before renaming them into place;
    # rsync leaves that to the kernel, so it is also timed with the flush.
    rm -rf "$copyset-rsync/R" && mkdir "$copyset-rsync/R" && sync
    seconds sh -c "rsync -rt '$copyset-rsync/L/' '$copyset-rsync/R/' && sync" >>"$results/rsync-copy-sync"
done
rm -rf "$copyset" "$copyset-rsync"

python3 - "$results" "$files" "$runs" <<'EOF'
import json, statistics, sys
d, files, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
def lines(name):
    return [l for l in open(f"{d}/{name}").read().splitlines() if l.strip()]
def med(values):
    return statistics.median(values)
floor = med([json.loads(l)["s"] for l in lines("floor")])
floor_flat = med([json.loads(l)["s"] for l in lines("floor-flat")])
ov = [json.loads(l) for l in lines("ordovin")]
fl = [json.loads(l) for l in lines("ordovin-flat")]
cp = [json.loads(l) for l in lines("ordovin-copy")]
rs_lr = med([float(l) for l in lines("rsync-lr")])
rs_rl = med([float(l) for l in lines("rsync-rl")])
rs_cp = med([float(l) for l in lines("rsync-copy")])
rs_cps = med([float(l) for l in lines("rsync-copy-sync")])
entries = json.loads(lines("floor")[0])["entries"]
rows = [
    ("floor: readdir + stat walk of both trees", floor, floor),
    ("rsync -rtn --update L/ R/", rs_lr, floor),
    ("rsync -rtn --update R/ L/", rs_rl, floor),
    ("Ordovin: profile load (first level)", med([o["load"]["s"] for o in ov]), floor),
    ('Ordovin: "suchen" left', med([o["searchL"]["s"] for o in ov]), floor),
    ('Ordovin: "suchen" right', med([o["searchR"]["s"] for o in ov]), floor),
]
print(f"Pair: {files} files per side ({entries} entries in both trees), "
      f"median of {runs} runs, warm cache\n")
print(f"| {'figure':<48} | {'seconds':>8} | {'ratio':>6} |")
print(f"|{'-'*50}|{'-'*10}:|{'-'*7}:|")
for name, s, base in rows:
    print(f"| {name:<48} | {s:8.3f} | {s/base:5.2f}x |")
fs = med([o["load"]["s"] for o in fl])
print(f"| {'floor: listing of one folder of ' + files + ' files':<48} | {floor_flat:8.3f} | {1:5.2f}x |")
print(f"| {'Ordovin: profile load of that folder':<48} | {fs:8.3f} | {fs/floor_flat:5.2f}x |")
oc = med([o["copy"]["s"] for o in cp])
print(f"| {'rsync -rt: 10,000 files of 1-64 KB':<48} | {rs_cp:8.3f} | {1:5.2f}x |")
print(f"| {'rsync -rt, then sync':<48} | {rs_cps:8.3f} | {rs_cps/rs_cp:5.2f}x |")
print(f"| {'Ordovin: kopieren of the same files':<48} | {oc:8.3f} | {oc/rs_cp:5.2f}x |")
o = ov[0]
per_row = (o["searchL"]["peak_rss_kb"] - o["base_rss_kb"]) * 1024 / max(1, o["searchL"]["rows_left"])
print(f"\nMemory after the left search: {o['searchL']['rows_left']} row pairs, peak RSS "
      f"{o['searchL']['peak_rss_kb']} kB, empty window {o['base_rss_kb']} kB: "
      f"{per_row:.0f} bytes per row above the empty window")
errs = [e for r in ov + fl + cp for e in r["errors"]]
if errs:
    print("\nErrors reported by Ordovin:", errs[:5])
EOF
