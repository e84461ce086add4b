#pragma once

// Pieces every benchmark program shares: the catalogue it runs on, failing a benchmark
// with a reason, and the process's resident memory.
#include "shell/result.h"

#include <QString>

class Connection;
class Selection;

#include <benchmark/benchmark.h>

namespace bench {

// The generated catalogue holds this many discs; figures of a smaller one mean nothing.
inline constexpr qint64 kExpectedDiscs = 100000;

// The catalogue file named by SHELVIO_BENCH_CATALOGUE.
QString cataloguePath();
// False, and the benchmark failed, when SHELVIO_BENCH_CATALOGUE names no existing file.
bool catalogueFileExists(benchmark::State& state);
void fail(benchmark::State& state, const QString& why);
double residentMegabytes();
// The highest resident memory of the process so far (VmHWM), in megabytes.
double peakResidentMegabytes();
// Opens `connection` on the catalogue; false, and the benchmark failed, when it cannot.
bool openConnection(benchmark::State& state, Connection& connection);
// The loans in the lending history.
Result<qint64> loanCount(const Connection& connection);
// Adds `count` loans in the open transaction: older than the generated ones, half of them
// returned, each lending one of the first thousand discs.
Status addLoans(Connection& connection, qint64 count);
// The discs with the first `count` ids, by title: the selection the main window would show.
Selection firstDiscs(qint64 count);

// One start of the program at `path` to its first disc drawn (it quits then: the
// SHELVIO_QUIT_AFTER_START rule). The event loop runs meanwhile, so that a site of the
// benchmark's own answers the program; a program that shows a box waits for a click, and the
// time limit of a minute catches it. False, after fail(), when it did not end well.
bool startProgramOnce(benchmark::State& state, const QString& path);

}  // namespace bench
