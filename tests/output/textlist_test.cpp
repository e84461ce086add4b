/*
 * Tests the plain-text disc list: output::TextListLine is checked directly against a table of
 * title, year and order cases, and output::WriteTextList is run through a fixture that starts from
 * an empty catalogue, writes to a temporary file and reads the bytes back. The expected files use
 * CRLF line ends and open with the caption and a blank line. They then list one disc per line in
 * the selection's order. The expected output shows that the line form, title first or year first,
 * follows the selection's first sort key.
 */
#include "emptycataloguefixture.h"

#include "mainwin/selection/selection.h"
#include "output/textlist.h"
#include "store/connection.h"

#include <QFile>

namespace {

// Returns a marker rather than empty bytes when the file cannot be opened, so a failed comparison
// shows why instead of matching an empty expectation.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(TextListLineTest, TitleFormAndYearFirstForm) {
    struct Case {
        const char* title;
        const char* year;
        bool yearFirst;
        // The expected line. An empty year still keeps its separator: "Heat  ()" in title form and
        // "  Heat" in year-first form.
        const char* line;
    } const cases[] = {
        {"Heat", "2004", false, "Heat  (2004)"},
        {"Heat", "2004", true, "2004  Heat"},
        {"Heat", "", false, "Heat  ()"},
        {"Heat", "", true, "  Heat"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(output::TextListLine(QString::fromUtf8(c.title), QString::fromUtf8(c.year),
                                       c.yearFirst),
                  QString::fromUtf8(c.line))
            << c.title << " " << c.year << " " << c.yearFirst;
    }
}

class TextListTest : public EmptyCatalogueFixture {
protected:
    void SetUp() override {
        EmptyCatalogueFixture::SetUp();
        // Stops before choosing the target path when the base fixture has already failed fatally.
        if (HasFatalFailure()) return;
        m_target = tempPath(QStringLiteral("list.txt"));
    }

    // Expects success and prints the error description if not, but returns whatever bytes are on
    // disk either way, so a failed write also fails the byte comparison.
    QByteArray write(const Selection& selection, const QString& caption) {
        const Status status = output::WriteTextList(m_target, caption, selection, m_connection);
        EXPECT_TRUE(status.isOk()) << qPrintable(status.error().description);
        return ReadBytes(m_target);
    }

    QString m_target;
};

TEST_F(TextListTest, AnEmptySelectionGivesTheCaptionAndAnEmptyLine) {
    // The file is pre-filled with content longer than the export, so the expected bytes show that
    // the export truncates the file rather than leaving an old tail.
    QFile old(m_target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older, longer list that the export replaces\r\n");
    old.close();

    EXPECT_EQ(write(Selection::CompleteList(), QStringLiteral("Shelvio:   Complete List   (0)")),
              QByteArray("Shelvio:   Complete List   (0)\r\n\r\n"));
}

TEST_F(TextListTest, TheSelectionsOrderDecidesTheLineForm) {
    addDisc(QStringLiteral("Heat"), 2004);
    addDisc(QStringLiteral("Alien"), 1979);
    addDisc(QStringLiteral("Heat"), 1995);
    // Without a year, Ran sorts last by title but first by year, and prints as "Ran  ()" or "
    // Ran".
    runRaw(QStringLiteral("INSERT INTO dvd (title) VALUES ('Ran')"));  // no year

    // Title then year orders the two Heats 1995 before 2004, and the title-first key gives the
    // "Title  (year)" form.
    const Selection byTitleThenYear(QStringLiteral("Shelvio:   By Title"), {},
                                    {SortKey::Title, SortKey::Year});
    EXPECT_EQ(write(byTitleThenYear, QStringLiteral("By Title   (4)")),
              QByteArray("By Title   (4)\r\n\r\nAlien  (1979)\r\nHeat  (1995)\r\nHeat  (2004)\r\n"
                         "Ran  ()\r\n"));

    const Selection byYear(QStringLiteral("Shelvio:   By Year"), {},
                           {SortKey::Year, SortKey::Title});
    EXPECT_EQ(
        write(byYear, QStringLiteral("By Year   (4)")),
        QByteArray("By Year   (4)\r\n\r\n  Ran\r\n1979  Alien\r\n1995  Heat\r\n2004  Heat\r\n"));
}

TEST_F(TextListTest, TitlesOfEveryScriptAreWrittenInUtf8) {
    const QString title = QStringLiteral("Крёстный отец 東京物語 Amélie");
    // The title is pasted into the SQL as text. It holds no quote, so the statement stays valid.
    runRaw(QStringLiteral("INSERT INTO dvd (title, year) VALUES ('%1', 1972)").arg(title));

    EXPECT_EQ(write(Selection::CompleteList(), QStringLiteral("Liste für Zoë")),
              QStringLiteral("Liste für Zoë\r\n\r\n%1  (1972)\r\n").arg(title).toUtf8());
}

TEST_F(TextListTest, AFileThatCannotBeWrittenIsReported) {
    // The folder does not exist, so opening fails. The error must carry number 75 and name the
    // full path.
    m_target = tempPath(QStringLiteral("no such folder/list.txt"));
    const Status status = output::WriteTextList(m_target, QStringLiteral("Caption"),
                                                Selection::CompleteList(), m_connection);
    ASSERT_FALSE(status.isOk());
    EXPECT_EQ(status.error().number, 75);
    EXPECT_TRUE(status.error().description.contains(m_target))
        << qPrintable(status.error().description);
}

}  // namespace
