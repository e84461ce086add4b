#!/usr/bin/env bash
# The commands for scripts, run as a user runs them: shelvio --import and --export on the
# catalogue the user's settings name, with no display.
# Usage: interchangecommand_test.sh PROGRAM INITIAL_CATALOGUE
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/config/Shelvio" "$work/home" "$work/data"
cp "$2" "$work/Shelvio.mdb"
printf '[General]\nDBPath=%s\n' "$work/Shelvio.mdb" > "$work/config/Shelvio/Shelvio.ini"
shelvio() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" \
        XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" "$program" "$@"
}

cat > "$work/films.csv" <<'CSV'
Title,Year,Genres,Owner,Out To,Out Since
The Matrix,1999,Science Fiction; Cyberpunk,Family,,
"Amélie, ""the"" fabulous",2001,Comedy,Family,Ann,2024-07-02
Heat,,Crime,Bob,,
CSV
summary=$(shelvio --import "$work/films.csv" 2>"$work/import.log") ||
    { cat "$work/import.log"; fail "the import failed"; }
[ "$summary" = "Imported 3 discs, created 1 genre, created 1 owner" ] ||
    fail "unexpected summary: $summary"
again=$(shelvio --import "$work/films.csv" --duplicates skip 2>/dev/null)
[ "$again" = "Imported 0 discs, skipped 3 duplicates" ] || fail "unexpected summary again: $again"

shelvio --export csv "$work/out.csv" > "$work/export.log" || fail "the CSV export failed"
grep -q "Exported 3 discs to $work/out.csv" "$work/export.log" || fail "no export summary"
grep -q 'Amélie, ""the"" fabulous' "$work/out.csv" || fail "the CSV lacks a title"
shelvio --export tellico "$work/out.tc" > /dev/null || fail "the Tellico export failed"
[ -s "$work/out.tc" ] || fail "no Tellico file"

# A file that is not a collection: a message naming it, a failure status, the catalogue as it was.
cp "$work/Shelvio.mdb" "$work/before.mdb"
printf '<?xml version="1.0"?><tellico><collection type="2"' > "$work/broken.xml"
if shelvio --import "$work/broken.xml" 2>"$work/broken.log"; then fail "a broken file was imported"; fi
grep -q "broken.xml" "$work/broken.log" || { cat "$work/broken.log"; fail "the message does not name the file"; }
cmp -s "$work/before.mdb" "$work/Shelvio.mdb" || fail "a failed import changed the catalogue"
if shelvio --export pdf "$work/x" 2>/dev/null; then fail "an unknown format was accepted"; fi
echo PASS
