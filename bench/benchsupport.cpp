#include "benchsupport.h"

#include "mainwin/selection/selection.h"
#include "store/connection.h"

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

double peakResidentMegabytes() {
    double peak = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            long kilobytes = 0;
            if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1) peak = kilobytes / 1024.0;
        }
        std::fclose(status);
    }
    return peak;
}

bool openConnection(benchmark::State& state, Connection& connection) {
    if (!catalogueFileExists(state)) return false;
    connection.SetConnectionString(ConnectionStringFor(cataloguePath()));
    if (Status s = connection.Open(); !s) {
        fail(state, s.error().description);
        return false;
    }
    return true;
}

Selection firstDiscs(qint64 count) {
    return Selection(QStringLiteral("Shelvio:   First %1").arg(count),
                     BoundSql{QStringLiteral("id <= ?"), {QVariant::fromValue(count)}},
                     {SortKey::Title});
}

}  // namespace bench
