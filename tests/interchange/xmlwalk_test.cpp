/*
 * Tests WalkXml, which calls a pair of callbacks for each element with its path, and refuses
 * broken, too deeply nested or too long input with a message of file name, line and problem. A
 * message returned by a callback stops the walk in the same way.
 */
#include "interchange/xmlwalk.h"

#include <gtest/gtest.h>

namespace {

using namespace interchange;

// Callbacks that find nothing wrong, so only WalkXml's own limits can fail. The path has a folder,
// which shows that messages name the file alone.
Status Walk(const QByteArray& xml) {
    return WalkXml(
        QStringLiteral("/somewhere/Collection.xml"), xml,
        [](const QStringList&, const QXmlStreamAttributes&) { return QString(); },
        [](const QStringList&, const QString&) { return QString(); });
}

TEST(WalkXml, RefusesWhatIsUnsafeOrBrokenNamingTheFileAndLine) {
    // 65 levels is one over the 64-deep limit; the text and the attribute are each one character
    // over kMostFieldChars.
    const QByteArray deep = QByteArray("<a>").repeated(65) + QByteArray("</a>").repeated(65);
    const QByteArray longText = "<a>" + QByteArray(kMostFieldChars + 1, 'x') + "</a>";
    const QByteArray longAttribute = "<a b=\"" + QByteArray(kMostFieldChars + 1, 'x') + "\"/>";
    const struct {
        QByteArray xml;
        const char* problem;
    } cases[] = {
        {"<a>\n<b>\n</a>", "line 3: "},
        {"<!DOCTYPE a [<!ENTITY big \"xxxxxxxx\">]>\n<a>&big;</a>", "declares entities"},
        {deep, "nested more than 64 deep"},
        {longText, "longer than 1 MB"},
        {longAttribute, "longer than 1 MB"},
        {"", "Collection.xml cannot be read: line"},
    };
    for (const auto& each : cases) {
        const Status status = Walk(each.xml);
        ASSERT_FALSE(status.isOk()) << each.problem;
        // Even empty input is reported with a line.
        EXPECT_TRUE(status.error().description.startsWith(
            QStringLiteral("Collection.xml cannot be read: line ")))
            << status.error().description.toStdString();
        EXPECT_TRUE(status.error().description.contains(QString::fromUtf8(each.problem)))
            << status.error().description.toStdString();
    }
}

TEST(WalkXml, GivesEachElementItsPathAndOwnTextAndStopsAtACallersProblem) {
    QStringList seen;
    const Status status = WalkXml(
        QStringLiteral("films.gcs"), "<a>\n <b x=\"1\">one</b>\n <c>two</c>\n <d/>\n</a>",
        [](const QStringList&, const QXmlStreamAttributes&) { return QString(); },
        [&](const QStringList& path, const QString& text) {
            if (path.last() == QLatin1StringView("d")) return QStringLiteral("enough.");
            seen.append(path.join(u'/') + u'=' + text.trimmed());
            return QString();
        });
    EXPECT_EQ(seen, QStringList({QStringLiteral("a/b=one"), QStringLiteral("a/c=two")}));
    ASSERT_FALSE(status.isOk());
    EXPECT_EQ(status.error().description,
              QStringLiteral("films.gcs cannot be read: line 4: enough."));
}

}  // namespace
