/*
 * Finds the benchmark catalogue through an environment variable and reads its disc count and
 * whether it has covers once per process, straight through SQLite. It also makes a writable copy
 * of the catalogue once, in a temporary folder beside it. The other helpers read the process's
 * resident memory from /proc, open a Connection, build disc selections, set the number of rows in
 * the lending history, and run a child program under an event loop with a one-minute limit.
 * Functions that can fail call fail(), which skips the benchmark with the reason, so callers test
 * the returned value and stop.
 */
#include "benchsupport.h"

#include "mainwin/selection/selection.h"
#include "store/connection.h"
#include "store/recordset.h"

#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

namespace bench {

QString cataloguePath() {
    return qEnvironmentVariable("SHELVIO_BENCH_CATALOGUE");
}

bool catalogueFileExists(benchmark::State& state) {
    if (!cataloguePath().isEmpty() && QFile::exists(cataloguePath())) return true;
    fail(state, QStringLiteral("SHELVIO_BENCH_CATALOGUE does not name a catalogue file"));
    return false;
}

namespace {

// The catalogue's number of discs and whether any disc has a cover, read once per process
// with the engine alone; nullopt when the file cannot be read.
struct CatalogueFacts {
    qint64 discs = 0;
    bool covers = false;
};

std::optional<CatalogueFacts> readCatalogueFacts() {
    sqlite3* db = nullptr;
    std::optional<CatalogueFacts> facts;
    // The close below runs whether or not the open succeeded: sqlite3_open_v2 can return a handle
    // even when it fails, and closing a null handle does nothing.
    if (sqlite3_open_v2(QFile::encodeName(cataloguePath()).constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        // A single row answers both questions: column 0 is the count of discs, and column 1 is 1
        // when dvd_cover holds any row. If the prepare or the step fails, facts stays nullopt.
        if (sqlite3_prepare_v2(db,
                               "SELECT (SELECT count(*) FROM dvd), "
                               "EXISTS (SELECT 1 FROM dvd_cover)",
                               -1, &query, nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW)
            facts =
                CatalogueFacts{sqlite3_column_int64(query, 0), sqlite3_column_int(query, 1) != 0};
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return facts;
}

const std::optional<CatalogueFacts>& catalogueFacts() {
    // The static is set up on the first call only, so a failed read is kept as well and never
    // tried again.
    static const std::optional<CatalogueFacts> facts = readCatalogueFacts();
    return facts;
}

}  // namespace

qint64 catalogueDiscs(benchmark::State& state) {
    if (!catalogueFileExists(state)) return 0;
    if (catalogueFacts()) return catalogueFacts()->discs;
    fail(state, QStringLiteral("cannot count the discs of ") + cataloguePath());
    return 0;
}

bool catalogueHasCovers() {
    return catalogueFacts() && catalogueFacts()->covers;
}

bool skippedWithoutCovers(benchmark::State& state) {
    // A missing file has already failed the benchmark, and unreadable facts give false without a
    // skip. Only a readable catalogue that has no covers is skipped.
    if (!catalogueFileExists(state) || !catalogueFacts() || catalogueFacts()->covers) return false;
    state.SkipWithError("skipped: no covers");
    return true;
}

QString catalogueCopy(benchmark::State& state) {
    if (!catalogueFileExists(state)) return {};
    // These statics are set up on the first call that passes the check. The folder is removed when
    // static objects are destroyed at exit. A failed copy is kept as an empty path, so every later
    // call fails its own benchmark again.
    static const QFileInfo original(cataloguePath());
    static QTemporaryDir folder(original.absoluteDir().filePath(QStringLiteral("copy-XXXXXX")));
    static const QString copy = [] {
        if (!folder.isValid()) return QString();
        const QString path = folder.filePath(original.fileName());
        std::error_code error;
        std::filesystem::copy_file(QFile::encodeName(original.absoluteFilePath()).toStdString(),
                                   QFile::encodeName(path).toStdString(), error);
        return error ? QString() : path;
    }();
    if (copy.isEmpty())
        fail(state, QStringLiteral("cannot copy the catalogue into ") + folder.path());
    return copy;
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
    // statm gives the total pages, then the resident pages. For example, 25,600 resident pages ×
    // 4,096 bytes comes to 100 MB. The result is 0 when the file cannot be read.
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

double peakResidentMegabytes() {
    double peak = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            long kilobytes = 0;
            // Each line is tested against the VmHWM pattern, and kB becomes MB through / 1024, so
            // 409,600 kB gives 400. The result is 0 when no line matches.
            if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1) peak = kilobytes / 1024.0;
        }
        std::fclose(status);
    }
    return peak;
}

bool resetPeakResident() {
    FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs) return false;
    // On Linux, writing "5" to clear_refs resets VmHWM to the present resident size. Buffered
    // output may reach the kernel only at fclose, so the close must succeed as well as the write.
    const bool written = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && written;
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
    // The filter keeps the ids no greater than count, bound as a parameter, with the rows sorted
    // by title.
    return Selection(QStringLiteral("Shelvio:   First %1").arg(count),
                     BoundSql{QStringLiteral("id <= ?"), {QVariant::fromValue(count)}},
                     {SortKey::Title});
}

Selection hundredThousandDiscs(qint64 discs) {
    constexpr qint64 kHundredThousand = 100000;
    // A catalogue of 100,000 discs gives the complete list, and one of 1,000,000 gives
    // firstDiscs(100000).
    return discs <= kHundredThousand ? Selection::CompleteList() : firstDiscs(kHundredThousand);
}

Result<qint64> loanCount(const Connection& connection) {
    Recordset count;
    if (Status s = count.Open(QStringLiteral("SELECT count(*) FROM history"), connection); !s)
        return s.error();
    return count.Value(0).toLongLong();
}

Status setLoanCount(Connection& connection, qint64 stored, qint64 wanted) {
    // The rows with the lowest `wanted` ids are kept and every other row is deleted.
    if (stored > wanted)
        return connection.Execute(QStringLiteral("DELETE FROM history WHERE id NOT IN "
                                                 "(SELECT id FROM history ORDER BY id LIMIT %1)")
                                      .arg(wanted));
    // When stored equals wanted, count is 0 and nothing is written.
    const qint64 count = wanted - stored;
    const QDate first(1990, 1, 1);
    for (qint64 i = 0; i < count; ++i) {
        // Loan i goes out i days after 1 January 1990. Even loans stay out (chkin NULL), and odd
        // ones come back a week later. For example, i = 1 is out 1/2/1990 and in #1/9/1990#.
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
        // Each row is a separate statement. The first failure is returned, and the rows inserted
        // before it remain.
        if (Status s = connection.Execute(sql); !s) return s;
    }
    return {};
}

bool startProgramOnce(benchmark::State& state, const QString& path) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SHELVIO_QUIT_AFTER_START"), QStringLiteral("1"));
    return runProgram(state, path, environment).has_value();
}

std::optional<QByteArray> runProgram(benchmark::State& state, const QString& path,
                                     const QProcessEnvironment& environment) {
    constexpr int kStartTimeoutMs = 60000;
    QProcess program;
    program.setProcessEnvironment(environment);
    // Merging the channels makes readAll return standard output and standard error together, for
    // both the result and the error text.
    program.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop loop;
    // The loop ends when the program finishes, when it hits an error such as failing to start, or
    // after 60 s, whichever comes first.
    QObject::connect(&program, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&program, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(kStartTimeoutMs, &loop, &QEventLoop::quit);
    program.start(path, QStringList());
    loop.exec();
    // A program still running at this point has hit the time limit, so it is killed below.
    const bool finished = program.state() == QProcess::NotRunning;
    if (finished && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0)
        return program.readAll();
    if (!finished) program.kill();
    program.waitForFinished();
    // The message gives the path, whether the program failed or never ended, its exit code and the
    // first 500 characters of its output.
    fail(state, QStringLiteral("%1 %2 (exit code %3): %4")
                    .arg(path, finished ? QStringLiteral("failed") : QStringLiteral("never ended"))
                    .arg(program.exitCode())
                    .arg(QString::fromLocal8Bit(program.readAll()).left(500)));
    return std::nullopt;
}

}  // namespace bench
