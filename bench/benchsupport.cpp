#include "benchsupport.h"

#include <QFile>

#include <unistd.h>

#include <cstdio>

namespace bench {

QString cataloguePath() {
    return qEnvironmentVariable("SHELVIO_BENCH_CATALOGUE");
}

bool catalogueFileExists(benchmark::State& state) {
    if (!cataloguePath().isEmpty() && QFile::exists(cataloguePath())) return true;
    fail(state, QStringLiteral("SHELVIO_BENCH_CATALOGUE does not name a catalogue file"));
    return false;
}

void fail(benchmark::State& state, const QString& why) {
    state.SkipWithError(why.toUtf8().constData());
}

double residentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

}  // namespace bench
