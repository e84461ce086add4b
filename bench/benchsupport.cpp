#include "benchsupport.h"

#include "mainwin/selection/selection.h"
#include "store/connection.h"
#include "store/recordset.h"

#include <QDate>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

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

Result<qint64> loanCount(const Connection& connection) {
    Recordset count;
    if (Status s = count.Open(QStringLiteral("SELECT count(*) FROM history"), connection); !s)
        return s.error();
    return count.Value(0).toLongLong();
}

Status addLoans(Connection& connection, qint64 count) {
    const QDate first(1990, 1, 1);
    for (qint64 i = 0; i < count; ++i) {
        const QDate out = first.addDays(i);
        const QString in = i % 2 == 0 ? QStringLiteral("NULL")
                                      : QLatin1Char('#') +
                                            out.addDays(7).toString(QStringLiteral("M/d/yyyy")) +
                                            QLatin1Char('#');
        const QString sql = QStringLiteral(
                                "INSERT INTO history (title, chkname, chkout, chkin, dvdid) VALUES "
                                "('Benchmark Loan %1 (1990)', 'Bench', #%2#, %3, %4)")
                                .arg(i)
                                .arg(out.toString(QStringLiteral("M/d/yyyy")), in)
                                .arg(i % 1000 + 1);
        if (Status s = connection.Execute(sql); !s) return s;
    }
    return {};
}

bool startProgramOnce(benchmark::State& state, const QString& path) {
    constexpr int kStartTimeoutMs = 60000;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SHELVIO_QUIT_AFTER_START"), QStringLiteral("1"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop loop;
    QObject::connect(&program, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&program, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(kStartTimeoutMs, &loop, &QEventLoop::quit);
    program.start(path, QStringList());
    loop.exec();
    const bool finished = program.state() == QProcess::NotRunning;
    if (finished && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0)
        return true;
    if (!finished) program.kill();
    program.waitForFinished();
    fail(state, QStringLiteral("%1 %2 (exit code %3): %4")
                    .arg(path, finished ? QStringLiteral("failed") : QStringLiteral("never ended"))
                    .arg(program.exitCode())
                    .arg(QString::fromLocal8Bit(program.readAll()).left(500)));
    return false;
}

}  // namespace bench
