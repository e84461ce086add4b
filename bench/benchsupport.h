#pragma once

// Pieces every benchmark program shares: the catalogue it runs on, failing a benchmark
// with a reason, and the process's resident memory.
#include "shell/result.h"

#include <QProcessEnvironment>
#include <QString>

#include <optional>

class Connection;
class Selection;

#include <benchmark/benchmark.h>

namespace bench {

// The catalogue file named by SHELVIO_BENCH_CATALOGUE.
QString cataloguePath();
// False, and the benchmark failed, when SHELVIO_BENCH_CATALOGUE names no existing file.
bool catalogueFileExists(benchmark::State& state);
// The number of discs in the catalogue, read once when first asked (the benchmarks compare
// what they see with it); 0, and the benchmark failed, when it cannot be read.
qint64 catalogueDiscs(benchmark::State& state);
// Whether the catalogue's discs have covers (false when it cannot be read).
bool catalogueHasCovers();
// True, and the benchmark skipped with "skipped: no covers", when the catalogue's discs have
// no covers (the generated catalogue of a million discs): benchmarks of covers mean nothing
// there. bench/run.sh shows such a benchmark as skipped, not failed.
bool skippedWithoutCovers(benchmark::State& state);
// A copy of the catalogue for benchmarks that write, so that the shared one stays as it was
// generated. Made once per process (a large catalogue takes a while to copy) in a folder
// beside the catalogue, and removed when the process ends; empty, and the benchmark failed,
// when it cannot be made.
QString catalogueCopy(benchmark::State& state);
void fail(benchmark::State& state, const QString& why);
double residentMegabytes();
// The highest resident memory of the process so far (VmHWM), in megabytes.
double peakResidentMegabytes();
// Makes the highest resident memory the present one, so that peakResidentMegabytes tells the
// peak of what follows alone; false when the system cannot (Linux can, since 4.0).
bool resetPeakResident();
// Opens `connection` on the catalogue; false, and the benchmark failed, when it cannot.
bool openConnection(benchmark::State& state, Connection& connection);
// The loans in the lending history.
Result<qint64> loanCount(const Connection& connection);
// Makes the lending history hold `wanted` loans in the open transaction, from the `stored`
// it holds: the missing ones added, older than the generated ones, half of them returned,
// each lending one of the first thousand discs; or the newest beyond `wanted` deleted (a
// catalogue of a million discs has ten times the loans the benchmarks are set for).
Status setLoanCount(Connection& connection, qint64 stored, qint64 wanted);
// The discs with the first `count` ids, by title: the selection the main window would show.
Selection firstDiscs(qint64 count);
// 100,000 discs by title: the complete list of a catalogue that size, the first 100,000 of a
// larger one (the lists whose targets are set for 100,000 discs). `discs`: the catalogue's.
Selection hundredThousandDiscs(qint64 discs);

// Runs the program at `path` in `environment` until it ends and returns what it wrote. The
// event loop runs meanwhile, so that a site of the benchmark's own answers the program; a
// program that shows a box waits for a click, and the time limit of a minute catches it.
// nullopt, after fail(), when it did not end well.
std::optional<QByteArray> runProgram(benchmark::State& state, const QString& path,
                                     const QProcessEnvironment& environment);

// One start of the program at `path`, in the benchmark's own environment, to its first disc
// drawn (it quits then: the SHELVIO_QUIT_AFTER_START rule). False, after fail(), when it did
// not end well.
bool startProgramOnce(benchmark::State& state, const QString& path);

}  // namespace bench
