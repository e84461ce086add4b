#include "interchange/collectionfile.h"

#include "interchange/csvformat.h"
#include "interchange/dvdprofiler.h"
#include "interchange/gcstar.h"
#include "interchange/interchangefile.h"
#include "interchange/tellico.h"
#include "interchange/ziparchive.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace interchange {

namespace {

enum class Kind { Tellico, DvdProfiler, Gcstar, Csv, Unknown };

// The most of a file read to tell its kind: the XML declaration, a document type and the
// root element's start fit in it.
constexpr qint64 kHeadBytes = 64 * 1024;

// The name of an XML document's root element, read from the head of the file only.
QString rootElementOf(const QByteArray& head) {
    QXmlStreamReader reader(head);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) return reader.name().toString();
        if (reader.hasError()) break;
    }
    return {};
}

Kind kindOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Kind::Unknown;
    const QByteArray head = file.read(kHeadBytes);
    if (LooksLikeZip(head)) return Kind::Tellico;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1StringView("csv") || suffix == QLatin1StringView("txt")) return Kind::Csv;
    const QString root = rootElementOf(head);
    if (root == QLatin1StringView("tellico")) return Kind::Tellico;
    if (root == QLatin1StringView("Collection")) return Kind::DvdProfiler;
    if (root == QLatin1StringView("collection")) return Kind::Gcstar;
    if (suffix == QLatin1StringView("tc")) return Kind::Tellico;
    if (suffix == QLatin1StringView("gcs")) return Kind::Gcstar;
    return Kind::Unknown;
}

}  // namespace

std::optional<ExportFormat> ExportFormatNamed(const QString& name) {
    const QString lower = name.trimmed().toLower();
    if (lower == QLatin1StringView("csv")) return ExportFormat::Csv;
    if (lower == QLatin1StringView("tellico")) return ExportFormat::Tellico;
    return std::nullopt;
}

Result<ReadOutcome> ReadCollectionFile(const QString& path, const QString& imagesFolder) {
    if (!QFileInfo(path).isFile())
        return FileProblem(path, QStringLiteral("there is no such file."));
    switch (kindOf(path)) {
        case Kind::Tellico:
            return ReadTellico(path);
        case Kind::DvdProfiler:
            return ReadDvdProfiler(path, imagesFolder);
        case Kind::Gcstar:
            return ReadGcstar(path);
        case Kind::Csv: {
            const Result<QStringList> header = ReadCsvHeader(path);
            if (!header) return header.error();
            return ReadCsv(path, GuessCsvMapping(*header));
        }
        case Kind::Unknown:
            break;
    }
    return FileProblem(path, QStringLiteral("it is none of the collection files Shelvio brings "
                                            "in (Tellico, DVD Profiler, GCstar or CSV)."));
}

Status WriteCollectionFile(ExportFormat format, const QString& path,
                           const std::vector<Disc>& discs) {
    return format == ExportFormat::Tellico ? WriteTellico(path, discs) : WriteCsv(path, discs);
}

}  // namespace interchange
