#!/usr/bin/env bash
# Runs every benchmark program on a generated catalogue of 100,000 discs and prints the
# medians of five repetitions, each against its target.
#
#   bench/run.sh BUILD_DIR [benchmark options, e.g. --benchmark_filter=ReadCover]
#
# The options go to every benchmark program; a program none of whose benchmarks the options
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

# The store's benchmarks come first and must be there; the window benchmarks are left out
# when they were not built.
programs=()
for name in store_bench mainwin_bench dvdmenu_bench editor_bench settings_bench lending_bench search_bench lookup_bench update_bench trailer_bench output_bench print_bench; do
    program="$build/bench/$name"
    if [ -x "$program" ]; then
        programs+=("$program")
    elif [ "$name" = store_bench ]; then
        echo "run.sh: $program was not built; Google Benchmark (libbenchmark-dev) is needed." >&2
        exit 1
    else
        echo "run.sh: $program was not built; its benchmarks are left out." >&2
    fi
done

catalogue="${SHELVIO_BENCH_CATALOGUE:-$build/bench-data/catalogue-100000.mdb}"
if [ ! -f "$catalogue" ]; then
    echo "Generating $catalogue (100,000 discs, about 3 GB; a few minutes)..." >&2
    mkdir -p "$(dirname "$catalogue")"
    # Made under another name, so that an interrupted run never leaves a partial catalogue
    # that the next run would take for complete.
    partial="$catalogue.partial"
    rm -f "$partial"
    "$build/tools/generate_catalogue" --discs 100000 "$partial"
    mv "$partial" "$catalogue"
fi

results=$(mktemp)
trap 'rm -f "$results"' EXIT

# Runs one benchmark program, its output to the screen and to the results; nothing when the
# options select none of its benchmarks.
ran=0
for program in "${programs[@]}"; do
    [ -n "$("$program" --benchmark_list_tests "$@" 2>/dev/null)" ] || continue
    SHELVIO_BENCH_CATALOGUE="$catalogue" "$program" \
        --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@" |
        tee -a "$results"
    ran=1
done
if [ "$ran" = 0 ]; then
    echo "run.sh: the options select no benchmark." >&2
    exit 1
fi

echo
echo "Medians of 5 repetitions:"
grep -h '_median' "$results" || true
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
    # A benchmark whose median has a target in milliseconds.
    function against(name, target, digits,    ms) {
        ms = milliseconds($2, $3)
        printf "%s: %." digits "f ms (target: at most %s ms) %s\n", name, ms, target,
            verdict(ms <= target)
    }
    !/_median/ { next }
    $1 ~ /^KeysetOpen/ { keyset = $2; keysetUnit = $3 }
    $1 ~ /^RawIdsInTitleOrder/ { raw = $2; rawUnit = $3 }
    $1 ~ /^StartupToFirstDisc/ { against("StartupToFirstDisc", 1000, 0) }
    $1 ~ /^StartupWithoutUpdateCheck/ { withoutCheck = milliseconds($2, $3) }
    $1 ~ /^StartupWithUpdateCheck/ { withCheck = milliseconds($2, $3) }
    $1 ~ /^NextDVD/ {
        counters()
        against("NextDVD", 8, 2)
        printf "    of which NextDVD %.2f, events %.2f, repaint %.2f ms\n",
            counter["NextDVD_ms"], counter["events_ms"], counter["repaint_ms"]
    }
    $1 ~ /^ThumbnailPageTurn/ { against("ThumbnailPageTurn", 30, 2) }
    $1 ~ /^TypeAheadKey/ { against("TypeAheadKey", 50, 2) }
    $1 ~ /^Memory/ {
        counters()
        peak = counter["after_2000_MB"]
        printf "Memory: %.1f MB open, %.1f MB after 1,000 discs, %.1f MB after 2,000 (target: at most 200 MB) %s; growth over the last 1,000: %.2f MB\n",
            counter["opened_MB"], counter["after_1000_MB"], peak, verdict(peak <= 200),
            counter["growth_last_1000_MB"]
    }
    $1 ~ /^DvdMenuOpen/ { against("DvdMenuOpen", 500, 0) }
    $1 ~ /^SaveNewDisc/ { against("SaveNewDisc", 30, 1) }
    $1 ~ /^RenameGenreOf20000Discs/ { against("RenameGenreOf20000Discs", 2000, 0) }
    $1 ~ /^HistoryWindowOpen/ { against("HistoryWindowOpen", 500, 0) }
    $1 ~ /^SearchFiveCriteria/ { against("SearchFiveCriteria", 150, 0) }
    $1 ~ /^TitleLookup/ { against("TitleLookup", 300, 0) }
    $1 ~ /^TrailerSearch/ { against("TrailerSearch", 500, 0) }
    $1 ~ /^PlayerNowPlaying/ {
        against("PlayerNowPlaying", 1500, 0)
        counters()
        printf "    the first window of the process, which starts the browser engine: %.0f ms\n",
            counter["first_open_ms"]
    }
    $1 ~ /^ParseNestedPage/ { against("ParseNestedPage", 50, 1) }
    $1 ~ /^ParseLargePage/ { against("ParseLargePage", 250, 1) }
    $1 ~ /^WebExport|^TextList/ {
        counters()
        if (counter["peak_MB"] > exportPeak) exportPeak = counter["peak_MB"]
    }
    $1 ~ /^WebExportCold10000/ { against("WebExportCold10000", 8000, 0) }
    $1 ~ /^WebExportWarm10000\// { against("WebExportWarm10000", 1000, 0) }
    $1 ~ /^WebExportWarm100000/ { against("WebExportWarm100000", 8000, 0) }
    $1 ~ /^TextList100000/ { against("TextList100000", 1000, 0) }
    $1 ~ /^PrintList10000\// { against("PrintList10000", 3000, 0) }
    $1 ~ /^PrintList100000/ {
        against("PrintList100000", 30000, 0)
        counters()
        printf "    peak resident memory %.1f MB (target: at most 300 MB) %s\n", counter["peak_MB"],
            verdict(counter["peak_MB"] <= 300)
    }
    $1 ~ /^PrintHistory20000/ { against("PrintHistory20000", 5000, 0) }
    END {
        if (withoutCheck != "" && withCheck != "")
            printf "StartupWithUpdateCheck: %.0f ms, %+.0f ms against the start without it (target: at most +50 ms) %s\n",
                withCheck, withCheck - withoutCheck, verdict(withCheck - withoutCheck <= 50)
        if (exportPeak > 0)
            printf "Exports: peak resident memory %.1f MB (target: under 250 MB) %s\n", exportPeak,
                verdict(exportPeak < 250)
        if (keyset != "" && raw != "" && keysetUnit == rawUnit && raw > 0)
            printf "KeysetOpen / RawIdsInTitleOrder = %.2f (target: at most 2)\n", keyset / raw
    }' "$results"
