#!/bin/sh
# Measures meow's start-up, which is its whole run time, against the floor: an
# empty, statically linked C program that does nothing but start and exit.
#
#   bench/startup.sh [PROGRAM]
#
# PROGRAM defaults to the Release build (build/release/meow), which this
# script builds first through the release presets. Instruction counts come
# from valgrind's callgrind and are repeatable on a busy machine; wall times
# come from hyperfine where it is installed. Each is shown as a ratio to the
# floor.
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -gt 0 ]; then
    program=$1
else
    cmake --preset release >/dev/null
    cmake --build --preset release >/dev/null
    program=$top/build/release/meow
fi

command -v valgrind >/dev/null || { echo "startup.sh: valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'int main(void) { return 0; }\n' >"$work/floor.c"
${CC:-cc} -O2 -static "$work/floor.c" -o "$work/floor"

instructions() { # PROGRAM: instructions executed, start to exit
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 >/dev/null |
        awk '/Collected :/ { print $NF }'
}

floor_ir=$(instructions "$work/floor")
meow_ir=$(instructions "$program")
echo "instructions (callgrind):"
printf '  floor %12d\n  meow  %12d  %.2fx the floor (goal: at most 2.50x)\n' \
    "$floor_ir" "$meow_ir" "$(echo "$meow_ir $floor_ir" | awk '{ print $1 / $2 }')"

if command -v hyperfine >/dev/null; then
    hyperfine -N --warmup 100 --runs 2000 --style none --export-csv "$work/times.csv" \
        "$work/floor" "$program" >/dev/null 2>&1
    awk -F, 'NR == 2 { floor = $2 }
             NR > 1 { printf "  %-5s %9.1f us  %.2fx the floor\n", NR == 2 ? "floor" : "meow", $2 * 1e6, $2 / floor }' \
        "$work/times.csv" | { echo "wall time, mean (hyperfine):"; cat; }
else
    echo "wall time: hyperfine is not installed; skipped"
fi
