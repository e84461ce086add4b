#!/usr/bin/env bash
# Runs the store benchmarks on a generated catalogue of 100,000 discs and prints the
# medians of five repetitions.
#
#   bench/run.sh BUILD_DIR [benchmark options, e.g. --benchmark_filter=ReadCover]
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
generator="$build/tools/generate_catalogue"
if [ ! -x "$bench" ]; then
    echo "run.sh: $bench was not built; Google Benchmark (libbenchmark-dev) is needed." >&2
    exit 1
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
trap 'rm -f "$results"' EXIT
SHELVIO_BENCH_CATALOGUE="$catalogue" "$bench" \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@" | tee "$results"

echo
echo "Medians of 5 repetitions:"
grep '_median' "$results" || true
awk '
    $1 ~ /^KeysetOpen.*_median$/ { keyset = $2; keysetUnit = $3 }
    $1 ~ /^RawIdsInTitleOrder.*_median$/ { raw = $2; rawUnit = $3 }
    END {
        if (keyset != "" && raw != "" && keysetUnit == rawUnit && raw > 0)
            printf "KeysetOpen / RawIdsInTitleOrder = %.2f (target: at most 2)\n", keyset / raw
    }' "$results"
