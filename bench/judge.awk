# Judges benchmark results against their targets and prints one table; bench/run.sh runs it.
#
#   awk -f bench/judge.awk bench/targets.txt RESULTS...
#
# RESULTS: the JSON files Google Benchmark writes (--benchmark_out_format=json), each run
# with --benchmark_context=discs=N, the catalogue's size; and lines
#   FAILED <discs> <program> <exit code>
# for a benchmark program that did not end well. A benchmark that skipped itself with an
# error message beginning "skipped: " is shown as skipped; any other error is a failure.
# Exits 1 when a target is missed or anything failed, 0 otherwise.

function fail_row(discs, name, why) {
    add_row(name, discs, "-", "-", why)
    failed = 1
}

function add_row(name, discs, median, target, verdict) {
    rows++
    row_name[rows] = name
    row_discs[rows] = discs
    row_median[rows] = median
    row_target[rows] = target
    row_verdict[rows] = verdict
}

function to_ms(value, unit) {
    if (unit == "ns") return value / 1e6
    if (unit == "us") return value / 1e3
    if (unit == "s") return value * 1e3
    return value
}

function from_ms(value, unit) {
    if (unit == "us") return value * 1e3
    if (unit == "s") return value / 1e3
    return value
}

function shown(value) {
    if (value >= 100) return sprintf("%.0f", value)
    if (value >= 10) return sprintf("%.1f", value)
    return sprintf("%.2f", value)
}

# The value of a JSON line "key": value, without quotes and trailing comma.
function json_value(line) {
    sub(/^[^:]*:[ ]*/, "", line)
    sub(/,[ ]*$/, "", line)
    gsub(/^"|"$/, "", line)
    return line
}

function json_key(line) {
    match(line, /"[^"]*"/)
    return substr(line, RSTART + 1, RLENGTH - 2)
}

# One benchmark's record is complete: keep its median (or its only run) and its errors.
function finish_record(    base, key, k) {
    if (record_run == "") return
    base = record_run
    sub(/\/.*/, "", base)
    key = discs SUBSEP base
    if (!(key in seen)) {
        seen[key] = 1
        order++
        order_key[order] = key
    }
    if (record_error != "") {
        if (!(key in error)) error[key] = record_error
    } else if (record_aggregate == "median" || (record_type == "iteration" && !(key in median_set))) {
        if (record_aggregate == "median") median_set[key] = 1
        time_ms[key] = to_ms(record_time, record_unit)
        for (k in record_counter) counter[key, k] = record_counter[k]
        has[key] = 1
    }
}

function clear_record(    k) {
    record_run = ""
    record_type = ""
    record_aggregate = ""
    record_error = ""
    record_time = ""
    record_unit = ""
    for (k in record_counter) delete record_counter[k]
}

# The targets file: the first file named.
FNR == NR {
    if ($0 ~ /^[ \t]*#/ || NF == 0) next
    if (NF != 5) {
        printf "judge.awk: %s line %d: five fields expected\n", FILENAME, FNR > "/dev/stderr"
        bad_targets = 1
        next
    }
    targets++
    target_name[targets] = $1
    target_discs[targets] = $2
    target_figure[targets] = $3
    target_limit[targets] = $4 + 0
    target_unit[targets] = $5
    targeted[$1] = 1
    next
}

FNR == 1 { discs = "?"; clear_record() }

/^FAILED / {
    failed_program[++failed_programs] = $3
    failed_discs[failed_programs] = $2
    failed_code[failed_programs] = $4
    next
}

/^[ ]*"discs": / { discs = json_value($0); next }
/^[ ]*"run_name": / { record_run = json_value($0); next }
/^[ ]*"run_type": / { record_type = json_value($0); next }
/^[ ]*"aggregate_name": / { record_aggregate = json_value($0); next }
/^[ ]*"real_time": / { record_time = json_value($0) + 0; next }
/^[ ]*"time_unit": / { record_unit = json_value($0); next }
/^[ ]*"error_message": / { record_error = json_value($0); next }
/^[ ]*"(name|family_index|per_family_instance_index|repetitions|repetition_index|threads|iterations|cpu_time|aggregate_unit|error_occurred|label)": / { next }
/^[ ]*"[^"]*": -?[0-9]/ {
    if (record_run != "") record_counter[json_key($0)] = json_value($0) + 0
    next
}
/^[ ]*}/ { finish_record(); clear_record(); next }

# The figure of a target row for one benchmark's results; "" when it cannot be had.
function figure_of(key, discs, figure, unit,    other) {
    if (figure == "time") return from_ms(time_ms[key], unit)
    other = discs SUBSEP substr(figure, 2)
    if (figure ~ /^\//) return (other in has) && time_ms[other] > 0 ? time_ms[key] / time_ms[other] : ""
    if (figure ~ /^-/) return (other in has) ? from_ms(time_ms[key] - time_ms[other], unit) : ""
    return ((key, figure) in counter) ? counter[key, figure] : ""
}

function label(name, figure) {
    if (figure == "time") return name
    if (figure ~ /^\//) return name " / " substr(figure, 2)
    if (figure ~ /^-/) return name " - " substr(figure, 2)
    return name " " figure
}

function judge(key, name, discs,    t, exact, value, unit, limit, timeShown) {
    # A row for this size wins over an "any" row of the same figure.
    for (t = 1; t <= targets; t++)
        if (target_name[t] == name && target_discs[t] == discs) exact[target_figure[t]] = 1
    for (t = 1; t <= targets; t++) {
        if (target_name[t] != name) continue
        if (target_discs[t] != discs && !(target_discs[t] == "any" && !(target_figure[t] in exact)))
            continue
        # A time judged against another benchmark's is shown too.
        if (target_figure[t] ~ /^[\/-]/ && !timeShown) {
            add_row(name, discs, shown(time_ms[key]) " ms", "-", "no target")
            timeShown = 1
        }
        unit = target_unit[t]
        limit = target_limit[t]
        value = figure_of(key, discs, target_figure[t], unit)
        if (value == "") {
            fail_row(discs, label(name, target_figure[t]), "NOT MEASURED")
            continue
        }
        add_row(label(name, target_figure[t]), discs, shown(value) " " unit,
                "<= " limit " " unit, value <= limit ? "met" : "MISSED")
        if (value > limit) failed = 1
    }
}

END {
    if (bad_targets) exit 2
    for (o = 1; o <= order; o++) {
        key = order_key[o]
        split(key, part, SUBSEP)
        d = part[1]
        name = part[2]
        if (key in error) {
            if (error[key] ~ /^skipped: /)
                add_row(name, d, "-", "-", error[key])
            else
                fail_row(d, name, "ERROR: " error[key])
        } else if (name in targeted) {
            judge(key, name, d)
        } else {
            add_row(name, d, shown(time_ms[key]) " ms", "-", "no target")
        }
    }
    for (f = 1; f <= failed_programs; f++)
        fail_row(failed_discs[f], failed_program[f],
                 "FAILED: the program ended with exit code " failed_code[f])

    width = length("Benchmark")
    for (r = 1; r <= rows; r++) if (length(row_name[r]) > width) width = length(row_name[r])
    format = "%-" width "s  %8s  %12s  %14s  %s\n"
    printf format, "Benchmark", "Discs", "Median", "Target", "Verdict"
    for (r = 1; r <= rows; r++)
        printf format, row_name[r], row_discs[r], row_median[r], row_target[r], row_verdict[r]
    if (rows == 0) {
        print "No benchmark results."
        failed = 1
    }
    exit failed ? 1 : 0
}
