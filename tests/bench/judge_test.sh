#!/usr/bin/env bash
# bench/judge.awk on small canned results: the verdicts of bench/run.sh's table, and its exit
# status, for a target met and missed, a target of one size, a ratio, a difference, a counter,
# a benchmark skipped and one that failed, and a program that failed.
#
#   tests/bench/judge_test.sh SOURCE_DIR
set -uo pipefail

source_dir=$1
judge="$source_dir/bench/judge.awk"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
problems=0

# A results file as Google Benchmark writes it, for catalogue size $1; the other arguments
# are records: "name time unit [counter=value...]", or "name !message" for one that erred.
results() {
    local discs=$1
    shift
    printf '{\n  "context": {\n    "num_cpus": 2,\n    "caches": [\n      {\n        "type": "Data",\n        "level": 1\n      }\n    ],\n    "discs": "%s"\n  },\n  "benchmarks": [\n' "$discs"
    local record
    for record in "$@"; do
        set -- $record
        local name=$1
        if [[ $2 == !* ]]; then
            printf '    {\n      "name": "%s",\n      "run_name": "%s",\n      "run_type": "iteration",\n      "error_occurred": true,\n      "error_message": "%s",\n      "real_time": 0.0,\n      "time_unit": "ms"\n    },\n' \
                "$name" "$name" "${record#* !}"
            continue
        fi
        printf '    {\n      "name": "%s_median",\n      "run_name": "%s",\n      "run_type": "aggregate",\n      "aggregate_name": "median",\n      "iterations": 5,\n      "real_time": %s,\n      "time_unit": "%s"' \
            "$name" "$name" "$2" "$3"
        shift 3
        local counter
        for counter in "$@"; do printf ',\n      "%s": %s' "${counter%%=*}" "${counter#*=}"; done
        printf '\n    },\n'
    done
    printf '  ]\n}\n'
}

cat >"$work/targets.txt" <<'TARGETS'
# benchmark     discs    figure          at-most  unit
Fast            any      time            10       ms
Micro           any      time            50       us
Search          100000   time            150      ms
Search          any      time            400      ms
Keyset          any      /Raw            2        x
WithCheck       any      -WithoutCheck   50       ms
Memory          any      resident_MB     120      MB
Covers          any      time            200      us
TARGETS

# Runs the judge on the given files; checks its exit status and that every expected line
# (a regular expression) is in the table.
expect() {
    local case=$1 status=$2
    shift 2
    local files=() lines=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do files+=("$1"); shift; done
    shift
    lines=("$@")
    local table code=0
    table=$(awk -f "$judge" "$work/targets.txt" "${files[@]}" 2>&1) || code=$?
    if [ "$code" != "$status" ]; then
        echo "FAIL $case: exit status $code, expected $status"; echo "$table"; problems=1
    fi
    local line
    for line in "${lines[@]}"; do
        if ! grep -Eq "$line" <<<"$table"; then
            echo "FAIL $case: no line matching '$line'"; echo "$table"; problems=1
        fi
    done
}

# Everything met; a time in another unit than the target's; a benchmark without a target.
results 100000 "Fast/real_time 9.5 ms" "Micro/real_time 42000 ns" \
    "Search/manual_time 140 ms" "Keyset/real_time 30 ms" "Raw/real_time 20 ms" \
    "WithCheck/real_time 0.52 s" "WithoutCheck/real_time 500 ms" \
    "Memory/iterations:1/real_time 9000 ms resident_MB=71.5" "Other 3 ms" >"$work/met.json"
expect "all met" 0 "$work/met.json" -- \
    '^Fast +100000 +9.50 ms +<= 10 ms +met$' \
    '^Micro +100000 +42.0 us +<= 50 us +met$' \
    '^Search +100000 +140 ms +<= 150 ms +met$' \
    '^Keyset +100000 +30.0 ms +- +no target$' \
    '^Keyset / Raw +100000 +1.50 x +<= 2 x +met$' \
    '^WithCheck - WithoutCheck +100000 +20.0 ms +<= 50 ms +met$' \
    '^Memory resident_MB +100000 +71.5 MB +<= 120 MB +met$' \
    '^Other +100000 +3.00 ms +- +no target$'

# The same figures missed; the size's own row judges the search, the "any" row the other size.
results 100000 "Fast/real_time 11 ms" "Search/manual_time 200 ms" "Keyset 50 ms" "Raw 20 ms" \
    "WithCheck 600 ms" "WithoutCheck 500 ms" "Memory 1 ms resident_MB=167" >"$work/missed.json"
results 1000000 "Search/manual_time 200 ms" >"$work/million.json"
expect "missed" 1 "$work/missed.json" "$work/million.json" -- \
    '^Fast +100000 .* MISSED$' \
    '^Search +100000 +200 ms +<= 150 ms +MISSED$' \
    '^Search +1000000 +200 ms +<= 400 ms +met$' \
    '^Keyset / Raw +100000 +2.50 x .* MISSED$' \
    '^WithCheck - WithoutCheck +100000 +100 ms .* MISSED$' \
    '^Memory resident_MB +100000 +167 MB .* MISSED$'

# A benchmark that skipped itself is no failure; one that erred is.
results 1000000 "Fast 1 ms" "Covers !skipped: no covers" >"$work/skipped.json"
expect "skipped" 0 "$work/skipped.json" -- '^Covers +1000000 +- +- +skipped: no covers$'
results 100000 "Fast 1 ms" "Covers !disc 7 has no cover" >"$work/erred.json"
expect "erred" 1 "$work/erred.json" -- '^Covers +100000 .* ERROR: disc 7 has no cover$'

# A ratio whose other half is missing is not measured, which fails.
results 100000 "Keyset 30 ms" >"$work/half.json"
expect "half a ratio" 1 "$work/half.json" -- '^Keyset / Raw +100000 .* NOT MEASURED$'

# A program that failed fails the run though its results met their targets.
echo "FAILED 100000 mainwin_bench 134" >"$work/failed.txt"
expect "program failed" 1 "$work/met.json" "$work/failed.txt" -- \
    '^Fast +100000 .* met$' '^mainwin_bench +100000 .* FAILED: .*exit code 134$'

# No results at all is a failure, not a clean table.
: >"$work/empty.txt"
expect "nothing ran" 1 "$work/empty.txt" -- 'No benchmark results'

exit $problems
