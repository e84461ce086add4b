#!/usr/bin/env bash
# Runs every benchmark program on generated catalogues and judges the medians of five
# repetitions against their targets (bench/targets.txt) in one table at the end. Exits 1
# when a target is missed, a benchmark reported an error or a benchmark program failed.
#
#   bench/run.sh BUILD_DIR [--discs 100000|1000000] [benchmark options]
#
# e.g. bench/run.sh build --discs 100000 --benchmark_filter=ReadCover. The options go to
# every benchmark program; a program none of whose benchmarks the options select is left out.
#
# Two catalogues, each generated once when missing and reused:
#   100,000 discs with covers: $SHELVIO_BENCH_CATALOGUE, or
#     BUILD_DIR/bench-data/catalogue-100000.mdb (about 3 GB, a few minutes to make);
#   1,000,000 discs without covers: $SHELVIO_BENCH_MILLION, or
#     BUILD_DIR/bench-data/catalogue-1000000.mdb (about 600 MB, under a minute to make).
# Both are run unless --discs names one. The benchmarks of covers skip themselves on the
# catalogue without covers, and the table says so. The benchmarks that need no catalogue
# (the lookup's, the trailer player's and the collection imports) run once, with the first
# catalogue.
#
# The whole program's start and memory are measured on X: when DISPLAY is not set, run.sh
# runs itself under xvfb-run on a 1920x1080 screen.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)

if [ $# -lt 1 ]; then
    echo "usage: bench/run.sh BUILD_DIR [--discs 100000|1000000] [benchmark options]" >&2
    exit 2
fi

if [ -z "${DISPLAY:-}" ]; then
    if command -v xvfb-run >/dev/null; then
        exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
    fi
    echo "run.sh: no DISPLAY and no xvfb-run; the benchmarks on X will fail." >&2
fi

build=$(cd "$1" && pwd)
shift

sizes=(100000 1000000)
options=()
while [ $# -gt 0 ]; do
    case "$1" in
        --discs) sizes=("${2:-}"); shift 2 || { echo "run.sh: --discs needs a size" >&2; exit 2; } ;;
        --discs=*) sizes=("${1#--discs=}"); shift ;;
        *) options+=("$1"); shift ;;
    esac
done
case "${sizes[0]}" in
    100000 | 1000000) ;;
    *) echo "run.sh: --discs is 100000 or 1000000, not '${sizes[0]}'" >&2; exit 2 ;;
esac

# The store's benchmarks come first and must be there; the window benchmarks are left out
# when they were not built.
programs=()
for name in store_bench mainwin_bench dvdmenu_bench editor_bench settings_bench lending_bench search_bench lookup_bench update_bench trailer_bench output_bench print_bench interchange_bench; do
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
# Programs whose benchmarks bring their own small catalogue or none. A program with some
# benchmarks of that kind among others leaves them out when SHELVIO_BENCH_ONCE_RAN is set.
catalogue_free=" lookup_bench trailer_bench "

# The catalogue of a size, generated when missing. Made under another name, so that an
# interrupted run never leaves a partial catalogue that the next run would take for complete.
catalogue_of() {
    local size=$1 path covers=()
    if [ "$size" = 100000 ]; then
        path="${SHELVIO_BENCH_CATALOGUE:-$build/bench-data/catalogue-100000.mdb}"
    else
        path="${SHELVIO_BENCH_MILLION:-$build/bench-data/catalogue-1000000.mdb}"
        covers=(--no-covers)
    fi
    if [ ! -f "$path" ]; then
        echo "Generating $path ($size discs ${covers[*]:-with covers}; minutes)..." >&2
        mkdir -p "$(dirname "$path")"
        rm -f "$path.partial"
        "$build/tools/generate_catalogue" --discs "$size" "${covers[@]}" "$path.partial" >&2
        mv "$path.partial" "$path"
    fi
    echo "$path"
}

# Starts the program once on the catalogue, untimed, as a new user whose settings name it:
# a catalogue made by an older version is brought up to date now, not inside a benchmark.
open_once() {
    local home="$results/home"
    rm -rf "$home"
    mkdir -p "$home/.config/Shelvio"
    printf '[General]\nDBPath=%s\nUpdate=Never\n' "$1" >"$home/.config/Shelvio/Shelvio.ini"
    if ! env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u SHELVIO_HOME HOME="$home" \
        QT_QPA_PLATFORM=offscreen SHELVIO_QUIT_AFTER_START=1 timeout 600 "$build/shelvio" \
        >"$results/open.log" 2>&1; then
        echo "run.sh: the program could not open $1:" >&2
        cat "$results/open.log" >&2
        return 1
    fi
}

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
: >"$results/failed.txt"

ran=0
first=1
for size in "${sizes[@]}"; do
    catalogue=$(catalogue_of "$size")
    echo "== $size discs: $catalogue"
    open_once "$catalogue" || echo "FAILED $size shelvio-open 1" >>"$results/failed.txt"
    number=10  # the results are named in the order the programs ran: the table's order
    for program in "${programs[@]}"; do
        name=$(basename "$program")
        number=$((number + 1))
        if [ "$first" = 0 ] && [[ "$catalogue_free" == *" $name "* ]]; then continue; fi
        once=()
        if [ "$first" = 0 ]; then once=(SHELVIO_BENCH_ONCE_RAN=1); fi
        [ -n "$(env "${once[@]}" "$program" --benchmark_list_tests "${options[@]}" 2>/dev/null)" ] ||
            continue
        ran=1
        code=0
        env "${once[@]}" SHELVIO_BENCH_CATALOGUE="$catalogue" "$program" \
            --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
            --benchmark_context=discs="$size" \
            --benchmark_out="$results/$size-$number-$name.json" --benchmark_out_format=json \
            "${options[@]}" || code=$?
        if [ "$code" != 0 ]; then echo "FAILED $size $name $code" >>"$results/failed.txt"; fi
    done
    first=0
done
if [ "$ran" = 0 ]; then
    echo "run.sh: the options select no benchmark." >&2
    exit 1
fi

echo
echo "Medians against their targets (bench/targets.txt):"
shopt -s nullglob
awk -f "$here/judge.awk" "$here/targets.txt" "$results"/*.json "$results/failed.txt"
