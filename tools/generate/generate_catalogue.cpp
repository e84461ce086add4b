// Writes a catalogue of many discs, with covers or without, for benchmarks and for trying
// the program on a collection of realistic size.
#include "cataloguegenerator.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

// Parses the options, refuses an existing output unless --force is given, then hands the work to
// GenerateCatalogue and reports its progress on stderr. It exits with 2 for bad arguments, 1 for
// an existing output or a failed generation, and 0 on success.
int main(int argc, char** argv) {
    // Covers are drawn off screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a catalogue of generated discs, each with a cover unless "
                       "--no-covers is given."));
    parser.addHelpOption();
    const QCommandLineOption discsOption(
        QStringLiteral("discs"),
        QStringLiteral("Number of discs (default %1).").arg(kDefaultGeneratedDiscs),
        QStringLiteral("N"), QString::number(kDefaultGeneratedDiscs));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
                                        QStringLiteral("Seed of the values (default 1)."),
                                        QStringLiteral("S"), QStringLiteral("1"));
    const QCommandLineOption forceOption(QStringLiteral("force"),
                                         QStringLiteral("Replace the output file if it exists."));
    const QCommandLineOption noCoversOption(
        QStringLiteral("no-covers"),
        QStringLiteral("Give the discs no covers (a million discs in a few minutes)."));
    parser.addOptions({discsOption, seedOption, forceOption, noCoversOption});
    parser.addPositionalArgument(QStringLiteral("output"),
                                 QStringLiteral("The catalogue file to write."));
    parser.process(app);

    const QStringList arguments = parser.positionalArguments();
    bool discsOk = false, seedOk = false;
    const qint64 discs = parser.value(discsOption).toLongLong(&discsOk);
    const quint64 seed = parser.value(seedOption).toULongLong(&seedOk);
    // A discs value of "-5" parses but fails discs < 0, and "abc" fails discsOk; a missing output
    // path or a second one fails the size test. Each of these prints the help and returns 2. Zero
    // discs is accepted.
    if (arguments.size() != 1 || !discsOk || discs < 0 || !seedOk) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    const QString path = arguments.constFirst();
    if (QFile::exists(path)) {
        if (!parser.isSet(forceOption)) {
            std::fprintf(stderr, "generate_catalogue: %s exists (use --force to replace it)\n",
                         qPrintable(path));
            return 1;
        }
        // The old file is removed before generation starts, but whether the removal worked is not
        // checked here.
        QFile::remove(path);
    }

    QElapsedTimer timer;
    timer.start();
    const GeneratedCovers covers =
        parser.isSet(noCoversOption) ? GeneratedCovers::None : GeneratedCovers::Drawn;
    const Status status =
        GenerateCatalogue(path, discs, seed, covers, [&](qint64 written, qint64 total) {
            const double seconds = timer.elapsed() / 1000.0;
            std::fprintf(stderr, "\rgenerate_catalogue: %lld of %lld discs, %.0f s", written, total,
                         seconds);
            std::fflush(stderr);
        });
    // Ends the line the progress reports kept rewriting; this happens whether the generation
    // succeeded or failed.
    std::fprintf(stderr, "\n");
    if (!status) {
        std::fprintf(stderr, "generate_catalogue: %s\n", qPrintable(status.error().description));
        return 1;
    }
    // The count printed is the one requested on the command line, not a number reported back by
    // GenerateCatalogue.
    std::fprintf(stderr, "generate_catalogue: wrote %lld discs to %s in %.1f s\n", discs,
                 qPrintable(path), timer.elapsed() / 1000.0);
    return 0;
}
