/*
 * Checks list printing, from the cell-formatting helpers up to PrintList run against a catalogue
 * fixture. The fixture empties the dvd and history tables, opens a Connection, fixes the default
 * locale to US English and gives each run a program folder. Each test adds rows, calls print(),
 * and then reads the results back. The PDF is read with poppler's pdftotext, pdfinfo and pdftoppm,
 * and its catalog with qpdf. The HTML page written under www is read with pageLines(). Later tests
 * cancel through the observer's progress callback or make writing fail, then check that the
 * earlier files are left byte for byte.
 */
#include "cataloguefixture.h"

#include "mainwin/selection/selection.h"
#include "output/print/listpage.h"
#include "output/print/printlist.h"
#include "store/connection.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <sys/resource.h>
#include <csignal>

namespace {

using output::ListPrint;

// A missing or unreadable file gives "<missing>" rather than empty bytes, so it never matches an
// expected empty file.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The parent folder is made first: section(..., 0, -2) drops the last path part, so
// ".../program/www/index.htm" gives ".../program/www". A failed ASSERT here returns from this
// helper only.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The standard output of one of poppler's tools.
QString Run(const QString& program, const QStringList& arguments) {
    // On a run longer than 60 s or a non-zero exit, returns "<program failed: stderr>". Assertions
    // on the text then fail and print that message.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A page's text as pdftotext lays it out; every page when `page` is 0.
QString PdfText(const QString& pdf, int page = 0) {
    // -layout keeps each row's cells on one line, which lets the tests' "Title\s+Price" patterns
    // match. A page of 3 adds "-f 3 -l 3", and the last "-" sends the text to standard output.
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    return Run(QStringLiteral("pdftotext"), arguments << pdf << QStringLiteral("-"));
}

// A line of pdfinfo's report ("Pages", "Page size") after its colon.
QString PdfInfo(const QString& pdf, const QString& key) {
    // MultilineOption lets ^ and $ match at each line. For the key "Page size", the line "Page
    // size: 612 x 792 pts (letter)" gives "612 x 792 pts (letter)". With no matching line the
    // whole report, or Run's failure message, is returned, so the comparison fails showing it.
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(key),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(info);
    return match.hasMatch() ? match.captured(1).trimmed() : info;
}

// A page drawn at 72 dots per inch, in grey.
QImage PdfPicture(const QString& pdf, int page, const QString& folder) {
    // At 72 dpi one pixel is one PDF point, so a Letter page is 612 by 792 pixels. -singlefile
    // makes the file stem.png with no page suffix, so each call overwrites the last picture. A
    // failed run leaves a null or stale image.
    QDir().mkpath(folder);
    const QString stem = folder + QStringLiteral("/page");
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-gray"), QStringLiteral("-r"),
         QStringLiteral("72"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
         QString::number(page), QStringLiteral("-singlefile"), pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

// The document catalog's print action as qpdf reads it, "" when there is none.
std::string OpenAction(const QString& pdf) {
    // The returned text is qpdf's unparsed form of the /OpenAction entry in the document's root,
    // and the tests compare it whole.
    QPDF document;
    document.processFile(pdf.toLocal8Bit().constData());
    QPDFObjectHandle action = document.getRoot().getKey("/OpenAction");
    return action.isNull() ? std::string() : action.unparse();
}

// Ids that are digits, after trimming, are padded to three places, so "7" and " 7 " both give
// "007". "1234" and "A12" stay as they are, and an empty id stays empty.
TEST(ListPageTest, LibraryIdsPricesAndLoanDates) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    struct IdCase {
        const char* stored;
        const char* shown;
    } const ids[] = {{"7", "007"},   {"42", "042"}, {"1234", "1234"},
                     {"A12", "A12"}, {"", ""},      {" 7 ", "007"}};
    for (const IdCase& c : ids)
        EXPECT_EQ(output::LibraryIdText(QString::fromUtf8(c.stored)), QString::fromUtf8(c.shown))
            << c.stored;

    // Numbers, and strings holding numbers, print in US money with two decimals: 14.5 gives
    // "$14.50". "$1,234.00" is read back and printed the same. Text that is not a price, an empty
    // string and a null QVariant all print "-".
    struct PriceCase {
        QVariant stored;
        const char* shown;
    } const prices[] = {{QVariant(14.5), "$14.50"},
                        {QVariant(QStringLiteral("12.5")), "$12.50"},
                        {QVariant(QStringLiteral("$1,234.00")), "$1,234.00"},
                        {QVariant(QStringLiteral("gift")), "-"},
                        {QVariant(QString()), "-"},
                        {QVariant(), "-"}};
    for (const PriceCase& c : prices)
        EXPECT_EQ(output::PriceCellText(c.stored, us), QString::fromUtf8(c.shown))
            << qPrintable(c.stored.toString());

    // A blank borrower ("  ") gives an empty cell and a null check-in gives "OUT". In the page
    // line the empty cell is written as &nbsp;, and the check is on the exact line text.
    const output::ListRow open = output::LoanRow(QStringLiteral("Heat"), QStringLiteral("  "),
                                                 QStringLiteral("2024-03-05"), QVariant(), us);
    EXPECT_EQ(open.cells[1], QString());
    EXPECT_EQ(open.cells[2], us.toString(QDate(2024, 3, 5), QLocale::ShortFormat));
    EXPECT_EQ(open.cells[3], QStringLiteral("OUT"));
    EXPECT_EQ(output::ListPageLine(ListPrint::History, open),
              QStringLiteral("<TR><TD width=400>Heat</TD><TD width=200>&nbsp;</TD><TD width=100>") +
                  open.cells[2] + QStringLiteral("</TD><TD width=100>OUT</TD><TR>"));
}

// A catalogue with a connection open on it and a program folder in the temporary area, for
// PrintList runs.
class PrintListTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        // Fixes date and money formats, so "12/13/26" and "$27.00" come out the same on any
        // machine. TearDown puts the system locale back.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Both tables are emptied so that every count, total and order a test checks comes only
        // from the rows that test adds.
        runRaw(QStringLiteral("DELETE FROM dvd; DELETE FROM history"));
        m_connection.SetConnectionString(ConnectionStringFor(m_path));
        ASSERT_TRUE(m_connection.Open().isOk());
        // PrintList writes Shelvio.pdf at the top of this folder and the page under its www
        // subfolder.
        m_program = tempPath(QStringLiteral("program"));
        QDir().mkpath(m_program);
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::system());
        CatalogueFixture::TearDown();
    }

    // The caption carries "Shelvio:" and the disc count. The first test checks that only the
    // "Complete List" part reaches the PDF. `today` is fixed so the header's date reads "12/13/26"
    // in the US locale.
    Result<output::PrintOutcome> print(ListPrint kind,
                                       const QString& paper = QStringLiteral("Letter"),
                                       const output::PrintObserver& observer = {}) {
        output::ListPrintRequest request;
        request.kind = kind;
        request.caption = QStringLiteral("Shelvio:   Complete List   (%1)").arg(discCount());
        request.page.paper = paper;
        request.programFolder = m_program;
        request.today = QDate(2026, 12, 13);
        return output::PrintList(request, Selection::CompleteList(), m_connection, observer);
    }
    qint64 discCount() { return queryRaw(QStringLiteral("SELECT count(*) FROM dvd")).toLongLong(); }
    // `in` goes into the SQL unquoted, so callers pass "'2024-03-12'" or "NULL". Every loan points
    // at dvdid 1.
    void addLoan(const QString& title, const QString& name, const QString& out, const QString& in) {
        runRaw(QStringLiteral("INSERT INTO history (title, chkname, chkout, chkin, dvdid) VALUES "
                              "('%1', '%2', '%3', %4, 1)")
                   .arg(title, name, out, in));
    }
    QString pdf() const { return m_program + QStringLiteral("/Shelvio.pdf"); }
    QString page() const { return m_program + QStringLiteral("/www/index.htm"); }
    // The page's lines, the CR LF ends checked.
    QStringList pageLines() {
        const QByteArray bytes = ReadBytes(page());
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
        lines.removeLast();
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains(QLatin1Char('\n'))) << qPrintable(line);
        return lines;
    }
    // Discs "Disc 001" … in title order, each with a year.
    void addDiscs(int count) {
        // One transaction for all rows. Numbers are padded to three digits so that title order
        // follows number order: "Disc 009" sorts before "Disc 010".
        QString sql = QStringLiteral("BEGIN;");
        for (int i = 1; i <= count; ++i)
            sql += QStringLiteral("INSERT INTO dvd (title, year) VALUES ('Disc %1', 2000);")
                       .arg(i, 3, 10, QLatin1Char('0'));
        runRaw(sql + QStringLiteral("COMMIT;"));
    }

    Connection m_connection;
    QString m_program;
};

// "Tom & Jerry <Uncut>" shows escaping. The page must hold "&amp;" and "&lt;", while the PDF text
// shows the characters themselves. "612 x 792" is Letter upright, 8.5 by 11 in at 72 points per
// inch.
TEST_F(PrintListTest, LibraryIdListOnLetterWithHeaderFooterAndPrintAction) {
    addDisc(QStringLiteral("Alien"), 1979, QStringLiteral("libid"), QStringLiteral("'7'"));
    addDisc(QStringLiteral("Brazil"), 1985, QStringLiteral("libid"), QStringLiteral("'A12'"));
    addDisc(QStringLiteral("Tom & Jerry <Uncut>"), 1992, QStringLiteral("libid"),
            QStringLiteral("'1234'"));

    const auto outcome = print(ListPrint::WithLibraryId);
    ASSERT_TRUE(outcome.isOk()) << qPrintable(outcome.error().description);
    EXPECT_FALSE(outcome->cancelled);
    EXPECT_EQ(outcome->rows, 3);
    EXPECT_EQ(outcome->pages, 1);
    EXPECT_EQ(outcome->pdf, pdf());

    EXPECT_EQ(PdfInfo(pdf(), QStringLiteral("Pages")), QStringLiteral("1"));
    EXPECT_TRUE(
        PdfInfo(pdf(), QStringLiteral("Page size")).startsWith(QStringLiteral("612 x 792")));
    const QString text = PdfText(pdf());
    EXPECT_TRUE(text.contains(QStringLiteral("Complete List"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Shelvio:"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("(3)"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("12/13/26"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total:\\s+3"))))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("007\\s+Alien\\s+\\(1979\\)"))))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("A12\\s+Brazil"))));
    EXPECT_TRUE(
        text.contains(QRegularExpression(QStringLiteral("Tom & Jerry <Uncut>\\s+\\(1992\\)"))))
        << qPrintable(text);
    // The catalog's open action is the named Print action, so a viewer opening the file asks to
    // print it.
    EXPECT_EQ(OpenAction(pdf()), "<< /N /Print /S /Named /Type /Action >>");

    // Five lines: the head ending in the table tag, one row per disc, and the closing tags.
    const QStringList lines = pageLines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("charset=utf-8")));
    EXPECT_TRUE(lines[0].endsWith(
        QStringLiteral("<table border=0 width=800 cellspacing=0 cellpadding=2>")));
    EXPECT_EQ(lines[1],
              QStringLiteral("<TR><TD>007&nbsp;&nbsp;&nbsp;</TD><TD>Alien  (1979)</TD></TR>"));
    EXPECT_EQ(lines[3], QStringLiteral("<TR><TD>1234&nbsp;&nbsp;&nbsp;</TD><TD>Tom &amp; Jerry "
                                       "&lt;Uncut&gt;  (1992)</TD></TR>"));
    EXPECT_EQ(lines[4], QStringLiteral("</table></body></html>"));
}

// The total counts only the priced discs: 14.5 + 12.5 = 27.00. Zulu has no price, so it shows "-"
// and adds nothing.
TEST_F(PrintListTest, PriceListShowsDashForNoPriceAndTheSelectionsTotal) {
    addDisc(QStringLiteral("Alien"), 1979, QStringLiteral("price"), QStringLiteral("14.5"));
    addDisc(QStringLiteral("Law and Order by Night"), 1985, QStringLiteral("price"),
            QStringLiteral("'12.5'"));
    addDisc(QStringLiteral("Zulu"), 1964);

    const auto outcome = print(ListPrint::WithPrice);
    ASSERT_TRUE(outcome.isOk()) << qPrintable(outcome.error().description);
    const QString text = PdfText(pdf());
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Alien\\s+\\$14\\.50"))))
        << qPrintable(text);
    EXPECT_TRUE(
        text.contains(QRegularExpression(QStringLiteral("Law and Order by Night\\s+\\$12\\.50"))));
    // The dash is the last thing on Zulu's line.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Zulu\\s+-\\n"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total:\\s+\\$27\\.00"))));
    EXPECT_EQ(OpenAction(pdf()), "<< /N /Print /S /Named /Type /Action >>");

    const QStringList lines = pageLines();
    // Six lines: the head, three disc rows, the total row and the closing tags.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[3], QStringLiteral("<TR><TD>Zulu</TD><TD align=right>-</TD></TR>"));
    EXPECT_EQ(lines[4], QStringLiteral("<TR><TD align=right><B>Total:&nbsp;&nbsp;&nbsp;&nbsp;</B>"
                                       "</TD><TD align=right><B>$27.00</B></TD></TR>"));
}

// "595" is the width of an upright A4 page in points. Alien was checked out on 2024-01-02, before
// Heat's 2024-03-05, so it comes first. Its empty borrower and NULL check-in show as blank and
// "OUT".
TEST_F(PrintListTest, HistoryOnA4WithOpenLoansAndMissingBorrowers) {
    addLoan(QStringLiteral("Heat"), QStringLiteral("Sam"), QStringLiteral("2024-03-05"),
            QStringLiteral("'2024-03-12'"));
    addLoan(QStringLiteral("Alien"), QStringLiteral(""), QStringLiteral("2024-01-02"),
            QStringLiteral("NULL"));

    const auto outcome = print(ListPrint::History, QStringLiteral("A4"));
    ASSERT_TRUE(outcome.isOk()) << qPrintable(outcome.error().description);
    EXPECT_EQ(outcome->rows, 2);
    EXPECT_TRUE(PdfInfo(pdf(), QStringLiteral("Page size")).startsWith(QStringLiteral("595")));
    const QString text = PdfText(pdf());
    EXPECT_TRUE(text.contains(QStringLiteral("Checkout History"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total:\\s+2"))));
    EXPECT_TRUE(
        text.contains(QRegularExpression(QStringLiteral("Title\\s+Borrower\\s+Out\\s+In"))));
    // The oldest loan first.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Alien\\s+1/2/24\\s+OUT"))))
        << qPrintable(text);
    EXPECT_TRUE(
        text.contains(QRegularExpression(QStringLiteral("Heat\\s+Sam\\s+3/5/24\\s+3/12/24"))));
    EXPECT_LT(text.indexOf(QStringLiteral("Alien")), text.indexOf(QStringLiteral("Heat")));
    EXPECT_EQ(OpenAction(pdf()), "<< /N /Print /S /Named /Type /Action >>");

    // Five lines: the head, the bold column-heading row, the two loans and the closing tags.
    const QStringList lines = pageLines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1],
              QStringLiteral("<TR><TD width=400><B>Title</B></TD><TD width=200><B>Borrower</B>"
                             "</TD><TD width=100><B>Out</B></TD><TD width=100><B>In</B></TD><TR>"));
    EXPECT_EQ(lines[2], QStringLiteral("<TR><TD width=400>Alien</TD><TD width=200>&nbsp;</TD><TD "
                                       "width=100>1/2/24</TD><TD width=100>OUT</TD><TR>"));
}

// The history's later pages end their rows above the footer's rule (0.22 in over the bottom
// margin), as the first page does, not over "Page n of P".
TEST_F(PrintListTest, HistoryRowsStayClearOfTheFooterOnEveryPage) {
    // 150 loans in one transaction, enough for at least three Letter pages, so pages 1 and 2 are
    // both full.
    QString sql = QStringLiteral("BEGIN;");
    for (int i = 0; i < 150; ++i)
        sql += QStringLiteral(
                   "INSERT INTO history (title, chkname, chkout, chkin, dvdid) VALUES "
                   "('Loan %1', 'Sam', '2024-03-05', NULL, 1);")
                   .arg(i);
    runRaw(sql + QStringLiteral("COMMIT;"));
    const auto outcome = print(ListPrint::History);
    ASSERT_TRUE(outcome.isOk()) << qPrintable(outcome.error().description);
    ASSERT_GE(outcome->pages, 3);
    // Only the first two pages are checked, since they are certain to be full. Every pixel in rows
    // 753 to 755 must be lighter than grey 200.
    for (int pageNumber = 1; pageNumber <= 2; ++pageNumber) {
        const QImage picture = PdfPicture(pdf(), pageNumber, tempPath(QStringLiteral("pictures")));
        ASSERT_EQ(picture.height(), 792);
        // Between the rows' lowest place (0.3 in over the bottom margin of 0.25 in, y = 752)
        // and the footer's rule (y = 757): nothing.
        for (int y = 753; y <= 755; ++y)
            for (int x = 0; x < picture.width(); ++x)
                ASSERT_GT(qGray(picture.pixel(x, y)), 200)
                    << "page " << pageNumber << " ink at " << x << "," << y;
        // "Page n of P" must sit alone on its line, so no row's text runs into it.
        EXPECT_TRUE(PdfText(pdf(), pageNumber)
                        .contains(QRegularExpression(QStringLiteral("\\n\\s*Page %1 of %2\\s*\\n")
                                                         .arg(pageNumber)
                                                         .arg(outcome->pages))));
    }
}

TEST_F(PrintListTest, LongListFillsTheRightColumnWithTheRuleBeforeANewPage) {
    // 250 titles in two columns need exactly three Letter pages.
    addDiscs(250);
    const auto outcome = print(ListPrint::Titles);
    ASSERT_TRUE(outcome.isOk()) << qPrintable(outcome.error().description);
    ASSERT_EQ(outcome->pages, 3);
    EXPECT_EQ(PdfInfo(pdf(), QStringLiteral("Pages")), QStringLiteral("3"));

    // Page 1: two titles side by side on a line, the right column going on from the left's
    // last one; page 2 goes on from page 1's last title.
    const QString first = PdfText(pdf(), 1);
    // The first line holding two titles gives the right column's first number; one less is the
    // number of titles per column. For example, "Disc 001 ... Disc 051" gives 50 per column. Page
    // 1 then ends at Disc 100 and page 2 begins at Disc 101.
    const QRegularExpression pair(
        QStringLiteral("Disc (\\d+)\\s+\\(2000\\)\\s+Disc (\\d+)\\s+\\(2000\\)"));
    const QRegularExpressionMatch top = pair.match(first);
    ASSERT_TRUE(top.hasMatch()) << qPrintable(first);
    EXPECT_EQ(top.captured(1).toInt(), 1);
    const int perColumn = top.captured(2).toInt() - 1;
    EXPECT_GT(perColumn, 40);
    EXPECT_TRUE(
        first.contains(QStringLiteral("Disc %1").arg(2 * perColumn, 3, 10, QLatin1Char('0'))));
    const QString second = PdfText(pdf(), 2);
    EXPECT_TRUE(second.contains(QStringLiteral("Page 2 of 3"))) << qPrintable(second);
    EXPECT_TRUE(
        second.contains(QRegularExpression(QStringLiteral("Disc %1\\s+\\(2000\\)\\s+Disc")
                                               .arg(2 * perColumn + 1, 3, 10, QLatin1Char('0')))))
        << qPrintable(second);
    EXPECT_TRUE(PdfText(pdf(), 3).contains(QStringLiteral("Page 3 of 3")));

    // The rule between the columns, a quarter inch left of the right one (4.25 in on Letter
    // with quarter-inch margins), on a full page and not on the last one when its right column
    // stays empty.
    const auto ruleRows = [this](int pageNumber) {
        const QImage picture = PdfPicture(pdf(), pageNumber, tempPath(QStringLiteral("pictures")));
        int dark = 0;
        for (int y = 60; y < 740; ++y) {
            int darkest = 255;
            for (int x = 304; x <= 308; ++x)
                darkest = std::min(darkest, qGray(picture.pixel(x, y)));
            if (darkest < 200) ++dark;
        }
        return dark;
    };
    // A full page must show the rule on more than 600 of those 680 rows.
    EXPECT_GT(ruleRows(1), 600);
    // Titles left for page 3 after two full pages of two columns. With 50 per column, 250 - 200 =
    // 50 fit in the left column, so no rule may show. With 45, 70 would spill right and the check
    // is skipped.
    const int lastRows = 250 - 4 * perColumn;
    if (lastRows <= perColumn) {
        EXPECT_EQ(ruleRows(3), 0);
    }
}

// Checks that a title too long for its column wraps and that CJK and Greek titles come through. In
// pdftotext's output the price must share the first line with "The Extraordinarily", and "Last
// Word" must be on a later line.
TEST_F(PrintListTest, LongAndNonLatinTitlesWrapInsideTheirColumn) {
    const QString longTitle = QStringLiteral(
        "The Extraordinarily Long and Winding Director's Cut of a Film Whose Title Never Ends "
        "Until The Very Last Word Here");
    addDisc(longTitle, 2001, QStringLiteral("price"), QStringLiteral("9.99"));
    addDisc(QStringLiteral("七人の侍"), 1954, QStringLiteral("price"), QStringLiteral("20"));
    addDisc(QStringLiteral("Ζορμπάς ο Έλληνας"), 1964);

    const auto outcome = print(ListPrint::WithPrice);
    ASSERT_TRUE(outcome.isOk()) << qPrintable(outcome.error().description);
    const QString text = PdfText(pdf());
    EXPECT_TRUE(text.contains(QStringLiteral("七人の侍"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Ζορμπάς ο Έλληνας"))) << qPrintable(text);
    // The long title takes more than one line, its price on the first, none of it beyond the
    // left column.
    EXPECT_TRUE(
        text.contains(QRegularExpression(QStringLiteral("The Extraordinarily[^\\n]*\\$9\\.99"))))
        << qPrintable(text);
    EXPECT_FALSE(
        text.contains(QRegularExpression(QStringLiteral("The Extraordinarily[^\\n]*Last Word"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Last Word Here")));
    // Page 1 must have no ink from x 290 to 599, so neither the wrapped title nor its price
    // crosses into that band.
    const QImage picture = PdfPicture(pdf(), 1, tempPath(QStringLiteral("pictures")));
    for (int y = 60; y < 740; ++y)
        for (int x = 290; x < 600; ++x)
            ASSERT_GT(qGray(picture.pixel(x, y)), 200) << "ink at " << x << "," << y;
}

// The observer answers false at its first call. The run still returns ok, marked cancelled, and
// the earlier PDF and page keep their bytes. The top folder holds only Shelvio.pdf, so nothing
// half-written is left beside it.
TEST_F(PrintListTest, CancelWritesNothing) {
    WriteBytes(pdf(), "an earlier print");
    WriteBytes(page(), "an earlier page");
    addDiscs(3);
    output::PrintObserver observer;
    int calls = 0;
    observer.progress = [&calls](qint64, qint64) {
        ++calls;
        return false;
    };
    const auto outcome = print(ListPrint::Titles, QStringLiteral("Letter"), observer);
    ASSERT_TRUE(outcome.isOk()) << qPrintable(outcome.error().description);
    EXPECT_TRUE(outcome->cancelled);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ReadBytes(pdf()), QByteArray("an earlier print"));
    EXPECT_EQ(ReadBytes(page()), QByteArray("an earlier page"));
    EXPECT_EQ(QDir(m_program).entryList(QDir::Files), QStringList{QStringLiteral("Shelvio.pdf")});
}

// Every progress call must report 1000 in all, with counts that never go down and a last count
// above 900. The second run answers false once 800 rows are done, so it is cancelled part way and
// must keep the earlier PDF.
TEST_F(PrintListTest, ProgressGoesUpToTheRowsAndCancelsWhileDrawing) {
    addDiscs(1000);
    std::vector<qint64> seen;
    output::PrintObserver observer;
    observer.progress = [&seen](qint64 done, qint64 total) {
        EXPECT_EQ(total, 1000);
        seen.push_back(done);
        return true;
    };
    ASSERT_TRUE(print(ListPrint::Titles, QStringLiteral("Letter"), observer).isOk());
    ASSERT_GT(seen.size(), 5u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LE(seen.back(), 1000);
    EXPECT_GT(seen.back(), 900);

    WriteBytes(pdf(), "an earlier print");
    observer.progress = [](qint64 done, qint64) { return done < 800; };
    const auto cancelled = print(ListPrint::Titles, QStringLiteral("Letter"), observer);
    ASSERT_TRUE(cancelled.isOk());
    EXPECT_TRUE(cancelled->cancelled);
    EXPECT_EQ(ReadBytes(pdf()), QByteArray("an earlier print"));
}

// Writing stops part way (a full disk, a read-only folder): the earlier PDF stays as it was.
TEST_F(PrintListTest, AFailedWriteLeavesTheEarlierPdf) {
    addDiscs(3);
    WriteBytes(pdf(), "an earlier print");
    // Files may not grow beyond 4 KB from here: the page fits, the PDF with its fonts does not.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 4 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto outcome = print(ListPrint::Titles);
    // The limit is put back before any assertion, because a failed ASSERT would return early and
    // leave it in force for later tests.
    setrlimit(RLIMIT_FSIZE, &before);
    ASSERT_FALSE(outcome.isOk());
    EXPECT_EQ(outcome.error().number, 75);
    EXPECT_EQ(ReadBytes(pdf()), QByteArray("an earlier print"));
    EXPECT_EQ(QDir(m_program).entryList(QDir::Files), QStringList{QStringLiteral("Shelvio.pdf")});
}

TEST_F(PrintListTest, AReadOnlyFolderLeavesTheEarlierPdf) {
    addDiscs(3);
    WriteBytes(pdf(), "an earlier print");
    QDir().mkpath(m_program + QStringLiteral("/www/images"));
    // Owner read and execute only. The probe file finds out whether writing is still possible; if
    // so, the permissions are restored and the test is skipped.
    QFile::setPermissions(m_program, QFile::ReadOwner | QFile::ExeOwner);
    const bool writable = QFile(m_program + QStringLiteral("/probe")).open(QIODevice::WriteOnly);
    if (writable) {
        QFile::remove(m_program + QStringLiteral("/probe"));
        QFile::setPermissions(m_program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "running with the power to write into read-only folders";
    }
    const auto outcome = print(ListPrint::Titles);
    // Write permission is restored before the assertions, so the fixture can still remove the
    // folder when one fails.
    QFile::setPermissions(m_program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_FALSE(outcome.isOk());
    EXPECT_EQ(ReadBytes(pdf()), QByteArray("an earlier print"));
}

}  // namespace
