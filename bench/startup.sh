#!/bin/sh
# Measures what a user of meow gets: the start-up cost and the size of the
# program as it ships (the stripped Release program of the presets), or of
# PROGRAM:
#
#   bench/startup.sh [PROGRAM]
#
# Every program runs in an empty environment, whose size a static program's
# start-up grows with. The floors, built with the Release build's compiler
# and flags, are an empty static C program and a static C++ program that
# prints one character through std::cout. Instructions come from callgrind,
# repeatable on a busy machine; wall times from hyperfine where it is
# installed; sizes are of the stripped static programs, meow.exe too where
# the mingw-wine toolchain is installed. The goals, on the repeatable figures
# alone: at most 1.25 times the std::cout floor's instructions, and 2 % above
# its size. The script prints every figure, then exits 1 if a goal was missed.
set -eu
instructions_goal=1.25
size_goal=1.02

top=$(cd "$(dirname "$0")/.." && pwd)
die() {
    echo "startup.sh: $*" >&2
    exit 1
}
valgrind=$(command -v valgrind) || die "valgrind is not installed"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cached() { # BUILD-DIRECTORY VARIABLE: a value from that build's CMake cache
    sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}
configure() { # PRESET
    (cd "$top" && cmake --preset "$1" >/dev/null)
}
# The stripped program of a preset's build, installed as the package holds
# it: PRESET DIRECTORY
shipped() {
    configure "$1"
    (cd "$top" && cmake --build --preset "$1" >/dev/null)
    cmake --install "$top/build/$1" --strip --prefix "$2" >/dev/null
}
# A static, stripped program, built as a build builds meow: with its compiler,
# its Release flags and its strip. BUILD-DIRECTORY COMPILER SOURCE OUTPUT [OPTIONS...]
floor() {
    build=$1 compiler=$2 source=$3 output=$4
    shift 4
    # shellcheck disable=SC2046 # the flags are a list of words
    "$compiler" "$@" $(cached "$build" CMAKE_CXX_FLAGS_RELEASE) -static "$source" -o "$output"
    "$(cached "$build" CMAKE_STRIP)" "$output"
}
printf 'int main(void) { return 0; }\n' >"$work/empty.c"
printf '#include <iostream>\nint main() { std::cout << '"'"'x'"'"'; }\n' >"$work/cout.cpp"

if [ $# -gt 0 ]; then
    program=$1
    if [ ! -f "$program" ] || [ ! -x "$program" ]; then
        die "$program is not a program that can be run"
    fi
    configure release
else
    shipped release "$work/linux"
    program=$work/linux/bin/meow
fi
cxx=$(cached "$top/build/release" CMAKE_CXX_COMPILER)
floor "$top/build/release" "$cxx" "$work/empty.c" "$work/empty" -x c
floor "$top/build/release" "$cxx" "$work/cout.cpp" "$work/cout"

# PROGRAM: instructions executed, start to exit, in an empty environment. A
# program that fails, or that callgrind cannot count, stops the script.
instructions() {
    if ! env -i "$valgrind" --tool=callgrind --callgrind-out-file=/dev/null "$1" \
        >/dev/null 2>"$work/callgrind.err"; then
        cat "$work/callgrind.err" >&2
        die "$1 did not run to a successful end under callgrind"
    fi
    count=$(awk '/Collected :/ { print $NF }' "$work/callgrind.err")
    case $count in
    '' | *[!0-9]*) die "callgrind counted no instructions for $1" ;;
    esac
    echo "$count"
}
ratio() { echo "$1 $2" | awk '{ printf "%.2f", $1 / $2 }'; }
missed=''
# FIGURE FLOOR GOAL WHAT: WHAT is missed where FIGURE / FLOOR is above GOAL.
goal() {
    if echo "$1 $2 $3" | awk '{ exit !($1 / $2 > $3) }'; then
        missed="$missed  $4: $1, $(echo "$1 $2" | awk '{ printf "%.4f", $1 / $2 }')x the floor's $2, above ${3}x
"
    fi
}

empty_ir=$(instructions "$work/empty")
cout_ir=$(instructions "$work/cout")
meow_ir=$(instructions "$program")
echo "instructions (callgrind, empty environment):"
printf '  empty C floor    %10d\n' "$empty_ir"
printf '  std::cout floor  %10d  %sx the empty floor\n' "$cout_ir" "$(ratio "$cout_ir" "$empty_ir")"
printf '  meow             %10d  %sx the std::cout floor (goal: at most %sx), %sx the empty floor\n' \
    "$meow_ir" "$(ratio "$meow_ir" "$cout_ir")" "$instructions_goal" "$(ratio "$meow_ir" "$empty_ir")"
goal "$meow_ir" "$cout_ir" "$instructions_goal" "meow's instructions"

if command -v hyperfine >/dev/null; then
    # hyperfine splits each command into words itself: quote the paths.
    quote() { printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"; }
    env -i "$(command -v hyperfine)" -N --warmup 100 --runs 2000 --style basic \
        -n "empty C floor" "$(quote "$work/empty")" -n "std::cout floor" "$(quote "$work/cout")" \
        -n meow "$(quote "$program")" >"$work/hyperfine.out" 2>&1 || {
        cat "$work/hyperfine.out" >&2
        die "hyperfine could not time the programs"
    }
    echo "wall time, 2000 runs each (hyperfine, empty environment; never a goal):"
    grep -v -e '^ *$' -e '^  Range' -e 'Warning: ' "$work/hyperfine.out" | sed 's/^/  /'
else
    echo "wall time: hyperfine is not installed; skipped"
fi

size() { wc -c <"$1" | tr -d ' '; }
sizes() { # NAME PROGRAM FLOOR
    printf '  %-9s %9d bytes  %.4fx the std::cout floor (%d bytes)\n' "$1" "$(size "$2")" \
        "$(echo "$(size "$2") $(size "$3")" | awk '{ print $1 / $2 }')" "$(size "$3")"
    goal "$(size "$2")" "$(size "$3")" "$size_goal" "$1's size"
}
echo "size (stripped, static; goal: at most ${size_goal}x the std::cout floor):"
sizes meow "$program" "$work/cout"
# The mingw-wine build names its compiler in its toolchain file, not its cache.
mingw=$(sed -n 's/^set(CMAKE_CXX_COMPILER \(.*\))$/\1/p' "$top/cmake/toolchains/x86_64-w64-mingw32.cmake")
if [ $# -gt 0 ]; then
    echo "  meow.exe: measured only when no PROGRAM is given; skipped"
elif ! command -v "$mingw" >/dev/null; then
    echo "  meow.exe: $mingw (MinGW-w64) is not installed; skipped"
else
    shipped mingw-wine "$work/windows"
    floor "$top/build/mingw-wine" "$mingw" "$work/cout.cpp" "$work/cout.exe"
    sizes meow.exe "$work/windows/bin/meow.exe" "$work/cout.exe"
fi

if [ -n "$missed" ]; then
    printf 'goals missed:\n%s' "$missed" >&2
    exit 1
fi
echo "goals met"
