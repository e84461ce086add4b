#!/usr/bin/env bash
# Runs the store, main window, DVD menu and settings benchmarks on a generated catalogue of
# 100,000 discs and prints the medians of five repetitions.
#
#   bench/run.sh BUILD_DIR [benchmark options, e.g. --benchmark_filter=ReadCover]
#
# The options go to both benchmark programs; a program none of whose benchmarks the options
# select is left out.
#
# The catalogue is BUILD_DIR/bench-data/catalogue-100000.mdb (or $SHELVIO_BENCH_CATALOGUE);
# it is generated once, when missing (about 3 GB, a few minutes).
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: bench/run.sh BUILD_DIR [benchmark options]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
shift

bench="$build/bench/store_bench"
mainwin="$build/bench/mainwin_bench"
dvdmenu="$build/bench/dvdmenu_bench"
settings="$build/bench/settings_bench"
generator="$build/tools/generate_catalogue"
if [ ! -x "$bench" ]; then
    echo "run.sh: $bench was not built; Google Benchmark (libbenchmark-dev) is needed." >&2
    exit 1
fi
if [ ! -x "$mainwin" ]; then
    echo "run.sh: $mainwin was not built; the main window benchmarks are left out." >&2
    mainwin=
fi
if [ ! -x "$dvdmenu" ]; then
    echo "run.sh: $dvdmenu was not built; the DVD menu benchmarks are left out." >&2
    dvdmenu=
fi
if [ ! -x "$settings" ]; then
    echo "run.sh: $settings was not built; the settings benchmarks are left out." >&2
    settings=
fi

catalogue="${SHELVIO_BENCH_CATALOGUE:-$build/bench-data/catalogue-100000.mdb}"
if [ ! -f "$catalogue" ]; then
    echo "Generating $catalogue (100,000 discs, about 3 GB; a few minutes)..." >&2
    mkdir -p "$(dirname "$catalogue")"
    # Made under another name, so that an interrupted run never leaves a partial catalogue
    # that the next run would take for complete.
    partial="$catalogue.partial"
    rm -f "$partial"
    "$generator" --discs 100000 "$partial"
    mv "$partial" "$catalogue"
fi

results=$(mktemp)
windowResults=$(mktemp)
menuResults=$(mktemp)
settingsResults=$(mktemp)
trap 'rm -f "$results" "$windowResults" "$menuResults" "$settingsResults"' EXIT

# Runs one benchmark program, its output to the screen and to the file named; nothing when
# the options select none of its benchmarks.
run_suite() {
    local program=$1 output=$2
    shift 2
    : >"$output"
    [ -n "$program" ] || return 0
    [ -n "$("$program" --benchmark_list_tests "$@" 2>/dev/null)" ] || return 0
    SHELVIO_BENCH_CATALOGUE="$catalogue" "$program" \
        --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@" | tee "$output"
}

run_suite "$bench" "$results" "$@"
run_suite "$mainwin" "$windowResults" "$@"
run_suite "$dvdmenu" "$menuResults" "$@"
run_suite "$settings" "$settingsResults" "$@"
if [ ! -s "$results" ] && [ ! -s "$windowResults" ] && [ ! -s "$menuResults" ] &&
    [ ! -s "$settingsResults" ]; then
    echo "run.sh: the options select no benchmark." >&2
    exit 1
fi

echo
echo "Medians of 5 repetitions:"
grep -h '_median' "$results" "$windowResults" "$menuResults" "$settingsResults" || true
awk '
    $1 ~ /^KeysetOpen.*_median$/ { keyset = $2; keysetUnit = $3 }
    $1 ~ /^RawIdsInTitleOrder.*_median$/ { raw = $2; rawUnit = $3 }
    END {
        if (keyset != "" && raw != "" && keysetUnit == rawUnit && raw > 0)
            printf "KeysetOpen / RawIdsInTitleOrder = %.2f (target: at most 2)\n", keyset / raw
    }' "$results"
awk '
    # Counters are printed with an SI prefix: 1.92k, 3.9m.
    function number(text,    prefix, value) {
        prefix = substr(text, length(text))
        value = substr(text, 1, length(text) - 1) + 0
        if (prefix == "k") return value * 1e3
        if (prefix == "M") return value * 1e6
        if (prefix == "G") return value * 1e9
        if (prefix == "m") return value / 1e3
        if (prefix == "u") return value / 1e6
        if (prefix == "n") return value / 1e9
        return text + 0
    }
    function milliseconds(value, unit) {
        if (unit == "ns") return value / 1000000
        if (unit == "us") return value / 1000
        if (unit == "s") return value * 1000
        return value
    }
    function verdict(met) { return met ? "met" : "MISSED" }
    function counters(    i, pair) {
        delete counter
        for (i = 4; i <= NF; i++)
            if (split($i, pair, "=") == 2) counter[pair[1]] = number(pair[2])
    }
    $1 ~ /^StartupToFirstDisc.*_median$/ {
        ms = milliseconds($2, $3)
        printf "StartupToFirstDisc: %.0f ms (target: at most 1 s) %s\n", ms, verdict(ms <= 1000)
    }
    $1 ~ /^NextDVD.*_median$/ {
        ms = milliseconds($2, $3)
        counters()
        printf "NextDVD: %.2f ms (target: at most 8 ms) %s; of which NextDVD %.2f, events %.2f, repaint %.2f ms\n",
            ms, verdict(ms <= 8), counter["NextDVD_ms"], counter["events_ms"], counter["repaint_ms"]
    }
    $1 ~ /^ThumbnailPageTurn.*_median$/ {
        ms = milliseconds($2, $3)
        printf "ThumbnailPageTurn: %.2f ms (target: at most 30 ms) %s\n", ms, verdict(ms <= 30)
    }
    $1 ~ /^TypeAheadKey.*_median$/ {
        ms = milliseconds($2, $3)
        printf "TypeAheadKey: %.2f ms (target: at most 50 ms) %s\n", ms, verdict(ms <= 50)
    }
    $1 ~ /^Memory.*_median$/ {
        counters()
        peak = counter["after_2000_MB"]
        growth = counter["growth_last_1000_MB"]
        printf "Memory: %.1f MB open, %.1f MB after 1,000 discs, %.1f MB after 2,000 (target: at most 200 MB) %s; growth over the last 1,000: %.2f MB\n",
            counter["opened_MB"], counter["after_1000_MB"], peak, verdict(peak <= 200), growth
    }' "$windowResults"
awk '
    function milliseconds(value, unit) {
        if (unit == "ns") return value / 1000000
        if (unit == "us") return value / 1000
        if (unit == "s") return value * 1000
        return value
    }
    $1 ~ /^DvdMenuOpen.*_median$/ {
        ms = milliseconds($2, $3)
        printf "DvdMenuOpen: %.0f ms (target: at most 500 ms) %s\n", ms, ms <= 500 ? "met" : "MISSED"
    }' "$menuResults"
awk '
    function milliseconds(value, unit) {
        if (unit == "ns") return value / 1000000
        if (unit == "us") return value / 1000
        if (unit == "s") return value * 1000
        return value
    }
    $1 ~ /^RenameGenreOf20000Discs.*_median$/ {
        ms = milliseconds($2, $3)
        printf "RenameGenreOf20000Discs: %.0f ms (target: at most 2 s) %s\n", ms, ms <= 2000 ? "met" : "MISSED"
    }' "$settingsResults"
