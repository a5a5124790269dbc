#!/bin/sh
# Regenerates the seed results files in corpus/ from the engine of a build:
#   fuzz/results/make_corpus.sh [build folder]     (default: build)
# Real engine output, so that the fuzzer starts from whole, realistic sets; two files
# bracket the longest set the reader takes (50 lines) with engine rows added.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
app=$(cd "${1:-$here/../../build}/app" && pwd)
out="$here/corpus"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

run() { # name, command lines...
    name=$1
    shift
    : >"$work/KVORDOSE.IN"
    for line in "$@"; do printf '%s\r\n' "$line" >>"$work/KVORDOSE.IN"; done
    (cd "$work" && "$app/readcd-run" >/dev/null)
    cp "$work/KVORDOSE.OUT" "$out/$name"
}

lungs='CSTO(0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,1,1)'
run engine-co-60-worker-ten-full 'Co-60 INHL NINGT SIZE(5.0) OCCU TEN UNIT(SV) FULL'
run engine-i-131-adult-five-part 'I-131 INHL INGT SIZE(1.0) ENVI AGE(A) FIVE UNIT(SV) PART'
run engine-mixed-requests \
    "Co-60 NINHL INGT OCCU CSTP(0,1,0,0,0,0,0,0,0,1) UNIT(GY) $lungs" \
    'Xx-1 INHL INGT SIZE(1.0) OCCU TEN UNIT(SV) FULL' \
    "S-35 NINHL INGT OCCU ENVI AGE(A) CSTP(0,0,0,0,0,0,0,0,0,1) UNIT(SV) $lungs"

# The engine beside a damaged table without a description: sets that say why they are empty.
cp "$app/libreadcd.so" "$work/"
sed -e '3s/,[0-9.]*E-[0-9]*,/,-3.4E-09,/' -e '4s/,[^,]*$//' "$app/dose.csv" >"$work/dose.csv"
printf 'H-3 INHL INGT SIZE(5.0) OCCU FIVE UNIT(SV) %s\r\n' "$lungs" >"$work/KVORDOSE.IN"
# readcd-run would load the engine beside itself and its table: this copy is called here.
python3 - "$work" "$out" <<'PY'
import ctypes, os, sys
work, out = sys.argv[1], sys.argv[2]
os.chdir(work)
ctypes.CDLL(os.path.join(work, "libreadcd.so")).ReadCD(0)
os.replace("KVORDOSE.OUT", os.path.join(out, "engine-damaged-table"))
PY

# A set of 50 lines (the most the reader takes) and one of 51, from the Co-60 sets.
python3 - "$out" <<'PY'
import sys
out = sys.argv[1]
text = open(out + "/engine-co-60-worker-ten-full", "rb").read()
first, rest = text.split(b"\r\n\r\n\r\n\r\n", 1)
lines = first.split(b"\r\n")
for extra, name in ((9, "set-of-50-lines"), (10, "set-of-51-lines")):
    grown = lines[:-1] + lines[6:6 + extra] + lines[-1:]
    open(out + "/" + name, "wb").write(b"\r\n".join(grown) + b"\r\n\r\n\r\n\r\n" + rest)
PY
# Files cut where an engine stopped while writing (a full disk): inside a number of the
# last effective-dose line, at its exponent, and in the middle of a set's table.
python3 - "$out" <<'PY'
import sys
out = sys.argv[1]
text = open(out + "/engine-i-131-adult-five-part", "rb").read()
last = text.rfind(b" Effective dose")
value = text.find(b"E-", last)
open(out + "/cut-after-a-point", "wb").write(text[:value - 1])
open(out + "/cut-at-an-exponent", "wb").write(text[:value + 1])
open(out + "/cut-inside-a-table", "wb").write(text[:last - 100])
PY
ls -l "$out"
