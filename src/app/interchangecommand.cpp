/*
 * Runs the script commands `--import` and `--export` without any window. RunInterchangeCommand
 * checks the arguments and chooses a duplicate policy or an export format, then hands over to
 * runImport or runExport. Both of these open the user's catalogue through openCatalogue. An import
 * reads the file, plans which discs are new, and then applies the plan while reporting progress.
 * Progress, warnings and errors go to stderr and the final summary line goes to stdout; the exit
 * status is 0 on success, 1 on failure and 2 on bad arguments.
 */
#include "app/interchangecommand.h"

#include "interchange/cataloguediscs.h"
#include "interchange/collectionfile.h"
#include "interchange/importwriter.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "store/catalogue.h"
#include "store/database.h"

#include <QFileInfo>
#include <QLocale>

#include <cstdio>

namespace {

// Appended to the "unexpected arguments" message whenever the command line does not fit either
// form.
const QString kUsage = QStringLiteral(
    "Usage: shelvio --import FILE [--duplicates skip|update]\n"
    "       shelvio --export csv|tellico FILE\n");

// How often the import says how far it has come.
constexpr qsizetype kProgressStep = 1000;

// Flushes after every line so that progress shows as it happens, even when the stream is
// redirected to a file or pipe.
void say(std::FILE* stream, const QString& text) {
    std::fputs(qPrintable(text + QLatin1Char('\n')), stream);
    std::fflush(stream);
}

// Every failure passes through here and gets exit status 1; argument errors discard that value and
// return 2 with the comma operator.
int failed(const QString& message) {
    say(stderr, QStringLiteral("shelvio: ") + message);
    return 1;
}

// Uses a fixed English locale so the grouping does not depend on the user's settings: 12345
// becomes "12,345".
QString counted(qsizetype n) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(n);
}

// The user's catalogue, opened and brought up to date as the program opens it.
Result<std::shared_ptr<Database>> openCatalogue(Catalogue& catalogue) {
    // An empty DBPath setting means the catalogue path was never stored, so there is nothing to
    // open.
    if (setting::DBPath.read().trimmed().isEmpty())
        return Error{0,
                     QStringLiteral("there is no catalogue yet: start Shelvio once to make one.")};
    if (Status s = OpenAndUpgradeCatalogue(catalogue); !s)
        return Error{s.error().number, QStringLiteral("the catalogue ") + setting::DBPath.read() +
                                           QStringLiteral(" cannot be opened: ") +
                                           s.error().description};
    return catalogue.connection().database();
}

int runImport(const QString& path, interchange::DuplicatePolicy policy) {
    say(stderr, QStringLiteral("Reading ") + path + QStringLiteral("..."));
    const Result<interchange::ReadOutcome> read = interchange::ReadCollectionFile(path);
    if (!read) return failed(read.error().description);
    for (const QString& warning : read->warnings) say(stderr, QStringLiteral("  ") + warning);

    Catalogue catalogue;
    const Result<std::shared_ptr<Database>> db = openCatalogue(catalogue);
    if (!db) return failed(db.error().description);
    // Sorts the read discs into added and matches before anything is written, so the counts
    // printed next come before any change.
    const Result<interchange::ImportPlan> plan = interchange::PlanImport(read->discs, **db);
    if (!plan) return failed(plan.error().description);
    say(stderr,
        QStringLiteral("%1 discs read: %2 new, %3 already in the catalogue")
            .arg(counted(qsizetype(read->discs.size())), counted(qsizetype(plan->added.size())),
                 counted(qsizetype(plan->matches.size()))));
    const Result<interchange::ImportSummary> summary = interchange::ApplyImport(
        read->discs, *plan, policy, **db, [](qsizetype done, qsizetype total) {
            // Skips done == 0. With a total of 2500, lines are printed at 1000, 2000 and 2500, the
            // last because done == total. The callback returns true on every call.
            if (done > 0 && (done % kProgressStep == 0 || done == total))
                say(stderr,
                    QStringLiteral("Written %1 of %2 discs").arg(counted(done), counted(total)));
            return true;
        });
    if (!summary) return failed(summary.error().description);
    for (const QString& warning : summary->warnings) say(stderr, QStringLiteral("  ") + warning);
    // Only the summary goes to stdout, so a script can capture it apart from the progress lines.
    say(stdout, interchange::SummaryLine(*summary));
    return 0;
}

int runExport(interchange::ExportFormat format, const QString& path) {
    Catalogue catalogue;
    const Result<std::shared_ptr<Database>> db = openCatalogue(catalogue);
    if (!db) return failed(db.error().description);
    const Result<qsizetype> exported = interchange::ExportCatalogue(**db, {}, format, path);
    if (!exported) return failed(exported.error().description);
    say(stdout, QStringLiteral("Exported %1 discs to %2").arg(counted(*exported), path));
    return 0;
}

}  // namespace

bool IsInterchangeCommand(const QStringList& arguments) {
    return arguments.size() > 1 && (arguments[1] == QLatin1StringView("--import") ||
                                    arguments[1] == QLatin1StringView("--export"));
}

std::optional<int> RunInterchangeCommand(const QStringList& arguments) {
    if (!IsInterchangeCommand(arguments)) return std::nullopt;
    const QStringList rest = arguments.mid(2);
    if (arguments[1] == QLatin1StringView("--import")) {
        interchange::DuplicatePolicy policy = interchange::DuplicatePolicy::Skip;
        // Accepts exactly `FILE --duplicates skip|update` or a lone FILE. For example, `--import
        // a.csv --duplicates merge` has three arguments but an unknown value, so it falls through
        // to the size check and fails with status 2.
        if (rest.size() == 3 && rest[1] == QLatin1StringView("--duplicates") &&
            (rest[2] == QLatin1StringView("skip") || rest[2] == QLatin1StringView("update")))
            policy = rest[2] == QLatin1StringView("update") ? interchange::DuplicatePolicy::Update
                                                            : interchange::DuplicatePolicy::Skip;
        else if (rest.size() != 1)
            return failed(QStringLiteral("unexpected arguments.\n") + kUsage), 2;
        return runImport(rest[0], policy);
    }
    // Looks up the format only when a first argument exists; the count of exactly two arguments
    // (format and file) is checked next.
    const std::optional<interchange::ExportFormat> format =
        rest.isEmpty() ? std::nullopt : interchange::ExportFormatNamed(rest[0]);
    if (rest.size() != 2 || !format)
        return failed(QStringLiteral("unexpected arguments.\n") + kUsage), 2;
    return runExport(*format, rest[1]);
}
