#!/bin/sh
# Builds a 160K single-sided diskette image to try every DIRMEND selection on:
#
#   scripts/make-example-disk.sh example.img && build/bin/dirmend example.img
#
# What it holds (file numbers as DIRMEND lists them):
#    1  EXAMPLE      the volume label (uncover and hide refuse it)
#    2  LETTER  TXT  a short file of one sector
#    3  CHAPTER TXT  a fragmented file of 30 sectors (selection 3 shows the gap)
#    4  PART2   DAT  a file of 2 sectors
#    5  REPORT  BAS  a file of 4 sectors
#    6  HIDDEN  DAT  a hidden file (selection 5 uncovers it)
#    7  SYSTEM  COM  a system file
#    8  READONLYTXT  a read-only file (selection 6 hides it)
#    9  SECRET  SYS  hidden, system and read-only at once
#   10  SUB          a subdirectory (uncover and hide refuse it)
#   11  ?MPTY   TXT  an erased empty file (no sector to recover)
#   12  ?ONE    TXT  an erased file whose first sector is still free:
#                    selection 4 makes it ZONE.TXT with its first 512 bytes
#   13  ?LD     TXT  an erased file whose first sector another file now uses
#                    (SUB\NEW.TXT): selection 4 refuses it
#  14-64             not used yet (all bytes 0)
# (? is the erased mark, shown by DIRMEND as a sigma.)
#
# Needs mtools. The image is made anew in a temporary folder and only then
# replaces an existing file of that name, so a failure leaves that file as it
# was.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 IMAGE" >&2
    exit 2
fi
target=$1

for tool in mformat mcopy mattrib mdel mmd; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$0: $tool not found; install mtools" >&2
        exit 1
    fi
done

export MTOOLS_SKIP_CHECK=1
export MTOOLS_NO_VFAT=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# text NAME BYTES: a file of numbered lines, cut to BYTES bytes.
text() {
    awk -v name="$1" 'BEGIN { for (i = 1; i <= 2000; i++) printf "%s LINE %04d ..........................\r\n", name, i }' |
        head -c "$2" >"$work/$1"
}

text LETTER.TXT 300
text PART1.DAT 1024
text PART2.DAT 1024
text CHAPTER.TXT 15000
text REPORT.BAS 2000
text HIDDEN.DAT 600
text SYSTEM.COM 900
text READONLY.TXT 400
text SECRET.SYS 512
: >"$work/EMPTY.TXT"
text GONE.TXT 1500
text OLD.TXT 700
text NEW.TXT 1000

img=$work/example.img
mformat -C -f 160 -v EXAMPLE -i "$img" ::

put() { mcopy -i "$img" "$work/$1" "::$1"; }

put LETTER.TXT
# CHAPTER.TXT fills the gap that PART1.DAT leaves and goes on behind
# PART2.DAT, so its chain jumps.
put PART1.DAT
put PART2.DAT
mdel -i "$img" ::PART1.DAT
put CHAPTER.TXT
put REPORT.BAS
put HIDDEN.DAT
put SYSTEM.COM
put READONLY.TXT
put SECRET.SYS
mattrib -i "$img" +h ::HIDDEN.DAT
mattrib -i "$img" +s ::SYSTEM.COM
mattrib -i "$img" +r ::READONLY.TXT
mattrib -i "$img" +h +s +r ::SECRET.SYS
mmd -i "$img" ::SUB
put EMPTY.TXT
put GONE.TXT
put OLD.TXT
# OLD.TXT is erased and its sectors go to a file in SUB, which takes no slot
# of the main directory; then GONE.TXT and EMPTY.TXT are erased.
mdel -i "$img" ::OLD.TXT
mcopy -i "$img" "$work/NEW.TXT" ::SUB/NEW.TXT
mdel -i "$img" ::GONE.TXT
mdel -i "$img" ::EMPTY.TXT

mv -f "$img" "$target"
