#!/bin/sh
# Runs meow once under one of the conditions below and checks the whole run:
# exit status, standard output byte for byte and standard error byte for byte.
#
#   posix_case.sh CASE GOLDEN NEWLINE [LAUNCHER...] PROGRAM
#
# NEWLINE is how the platform ends a line meow writes: lf, or crlf where the C
# runtime translates text-mode output (Windows).
#
#   env-empty      no environment at all        the report, status 0
#   stdin-closed   standard input closed        the report, status 0
#   stdout-full    standard output is /dev/full one error line, status 1
#   stdout-closed  standard output closed       one error line, status 1
set -u

case_name=$1 golden=$2 newline=$3
shift 3
case $newline in
lf) eol='\n' ;;
crlf) eol='\r\n' ;;
*)
    echo "posix_case.sh: NEWLINE must be lf or crlf, not '$newline'" >&2
    exit 2
    ;;
esac
# The streams are kept in the working directory, one per test. Where standard
# output is not a file, there is no report to compare (want_out is empty).
out=stdout err=stderr want_err=expected-stderr
: >"$want_err"
want_out=$golden want_status=0

case $case_name in
env-empty)
    # env takes a first word with "=" in it, such as a path through a
    # directory named a=b, for a variable to set: that word is started from
    # its own directory instead, as ./<name>.
    first=$1
    shift
    case $first in
    */*) dir=${first%/*}/ first=./${first##*/} ;;
    *) dir=. ;;
    esac
    (cd "$dir" && env -i "$first" "$@") >"$out" 2>"$err"
    status=$?
    ;;
stdin-closed)
    "$@" <&- >"$out" 2>"$err"
    status=$?
    ;;
stdout-full)
    "$@" >/dev/full 2>"$err"
    status=$?
    want_out='' want_status=1
    printf 'meow: cannot write standard output: No space left on device%b' "$eol" >"$want_err"
    ;;
stdout-closed)
    "$@" >&- 2>"$err"
    status=$?
    want_out='' want_status=1
    printf 'meow: cannot write standard output: Bad file descriptor%b' "$eol" >"$want_err"
    ;;
*)
    echo "posix_case.sh: unknown case '$case_name'" >&2
    exit 2
    ;;
esac

failed=0
same() { # LABEL EXPECTED-FILE ACTUAL-FILE
    cmp -s "$2" "$3" && return
    echo "$1 differs; expected:"
    od -An -c "$2"
    echo "actual:"
    od -An -c "$3"
    failed=1
}
if [ "$status" -ne "$want_status" ]; then
    echo "exit status: expected $want_status, got $status"
    failed=1
fi
[ -z "$want_out" ] || same "standard output" "$want_out" "$out"
same "standard error" "$want_err" "$err"
exit $failed
