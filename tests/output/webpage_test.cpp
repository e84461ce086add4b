/*
 * Tests the page writer that renders a list of discs as an HTML page in two layouts, along with
 * its trailer-link and HTML-escaping helpers. WritePage drives the writer in the order a page
 * needs, writeHead, then one writeDisc per disc, then writeEnd, into an in-memory buffer. LinesOf
 * splits the result and checks that every line ends in CR LF. PageDocument::Parse reads the page
 * back into headings, links, scripts and row texts, so most checks are on what the page shows
 * rather than on exact markup.
 */
#include "output/webpage.h"
#include "pagedocument.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

using output::PageDisc;
using output::PageLayout;
using output::PageWriter;

TEST(TrailerLinkTest, OnlyWebAddressesAreLinked) {
    struct Case {
        const char* trailer;
        const char* link;
    } const cases[] = {
        {"www.trailers.net/heat", "http://www.trailers.net/heat"},
        {"  trailers.com/heat  ", "http://trailers.com/heat"},
        {"http://www.trailers.com/heat?id=4&x=1", "http://www.trailers.com/heat?id=4&x=1"},
        {"https://www.trailers.com/heat", "https://www.trailers.com/heat"},
        {"", ""},
        {"no address here", ""},
        {"www.trailers.org/heat", ""},  // neither ".com" nor ".net"
        {"javascript:alert(1)//http://x.com", ""},
        {"javascript:alert(document.cookie)//.com", ""},
        {"data:text/html,<script>alert(1)</script>http://x.com", ""},
        {"see http://www.trailers.com/heat", ""},  // text round an address is no address
    };
    // The trailer text is streamed into the failure message so a failing row names itself.
    for (const Case& c : cases) {
        EXPECT_EQ(output::UsableTrailerLink(QString::fromUtf8(c.trailer)),
                  QString::fromUtf8(c.link))
            << c.trailer;
    }
}

TEST(HtmlEscapedTest, MarkupCharactersBecomeReferences) {
    // The five markup characters become references; the second check shows that accented and
    // non-Latin letters pass through unchanged.
    EXPECT_EQ(output::HtmlEscaped(QStringLiteral(R"(Tom & Jerry <Uncut> "Tom's")")),
              QStringLiteral("Tom &amp; Jerry &lt;Uncut&gt; &quot;Tom&#39;s&quot;"));
    EXPECT_EQ(output::HtmlEscaped(QStringLiteral("Amélie 東京")), QStringLiteral("Amélie 東京"));
}

// Any writer call that returns false fails the test, but writing goes on. The writer's entry count
// must equal the number of discs given, so the head and end lines are not counted.
QByteArray WritePage(PageLayout layout, const QString& caption,
                     const std::vector<PageDisc>& discs) {
    QByteArray page;
    QBuffer buffer(&page);
    buffer.open(QIODevice::WriteOnly);
    // The buffer must already be open for writing when the writer is built on it, because every
    // call writes straight into it.
    PageWriter writer(buffer, layout);
    EXPECT_TRUE(writer.writeHead(caption));
    for (const PageDisc& disc : discs) EXPECT_TRUE(writer.writeDisc(disc));
    EXPECT_TRUE(writer.writeEnd());
    EXPECT_EQ(writer.entries(), static_cast<qint64>(discs.size()));
    return page;
}

// A page that ends in a line break splits into one empty last element, which takeLast removes and
// checks. Every other line must end in '\r', which is then chopped off. For example, "a\r\nb\r\n"
// splits into "a\r", "b\r" and "", and comes back as "a" and "b".
QList<QByteArray> LinesOf(const QByteArray& page) {
    QList<QByteArray> lines = page.split('\n');
    EXPECT_TRUE(lines.takeLast().isEmpty()) << "the last line ends with CR LF";
    for (QByteArray& line : lines) {
        // Only the first 60 bytes of a bad line go into the message, which keeps long rows
        // readable.
        EXPECT_TRUE(line.endsWith('\r')) << line.left(60).constData();
        line.chop(1);
    }
    return lines;
}

// With no discs, both layouts give exactly three lines: the head with the UTF-8 content-type and
// title, the caption heading row, and the closing tags. A second page with the caption "C" checks
// that the caption is the only heading and that there are no links.
TEST(PageWriterTest, AnEmptySelectionGivesTheHeadLinesAndTheClosingLine) {
    for (const PageLayout layout : {PageLayout::Html, PageLayout::Dhtml}) {
        const QList<QByteArray> lines =
            LinesOf(WritePage(layout, QStringLiteral("Shelvio:   Complete List   (0)"), {}));
        ASSERT_EQ(lines.size(), 3);
        EXPECT_TRUE(
            lines[0].startsWith("<html><head><meta http-equiv=\"Content-Type\" "
                                "content=\"text/html; charset=utf-8\"><title>Shelvio"));
        EXPECT_TRUE(lines[1].endsWith("<H2>Shelvio:   Complete List   (0)</H2></TD></TR>"));
        EXPECT_EQ(lines[2], "</table></body></html>");
        const PageDocument page = PageDocument::Parse(WritePage(layout, QStringLiteral("C"), {}));
        EXPECT_EQ(page.headings, QStringList{QStringLiteral("C")});
        EXPECT_TRUE(page.links.empty());
    }
}

// Only id, title, year and trailer are set; every other field keeps its default.
PageDisc Disc(qint64 id, const char* title, const char* year, const char* trailer = "") {
    PageDisc disc;
    disc.id = id;
    disc.title = QString::fromUtf8(title);
    disc.year = QString::fromUtf8(year);
    disc.trailer = QString::fromUtf8(trailer);
    return disc;
}

// Heat has a usable trailer, so its title link opens that address in a new window and a separate
// Trailer link follows it. Ran has no trailer, and Alien's trailer text is not an address, so both
// title links point to "#TOP" with no target and no Trailer link, which makes four links. The id
// and rel numbers count entries from 1 and do not use disc ids.
TEST(PageWriterTest, TheDropDownLayoutTiesEachTitleToItsPanel) {
    const std::vector<PageDisc> discs = {Disc(41, "Heat", "1995", "www.trailers.net/heat"),
                                         Disc(7, "Ran", ""),
                                         Disc(12, "Alien", "1979", "Alien trailer, to come")};
    const QByteArray html = WritePage(PageLayout::Dhtml, QStringLiteral("Caption"), discs);
    // Two head lines, four lines per disc and one closing line: 2 + 4 × 3 + 1 = 15.
    EXPECT_EQ(LinesOf(html).size(), 2 + 4 * 3 + 1);
    const PageDocument page = PageDocument::Parse(html);

    // Each title link, then the Trailer link of a disc with a trailer, in page order.
    ASSERT_EQ(page.links.size(), 4u);
    const auto& heat = page.links[0];
    EXPECT_EQ(heat.text, QStringLiteral("Heat  (1995)"));
    EXPECT_EQ(heat.attribute("href"), QStringLiteral("http://www.trailers.net/heat"));
    EXPECT_EQ(heat.attribute("target"), QStringLiteral("_blank"));
    EXPECT_EQ(heat.attribute("id"), QStringLiteral("searchlink1"));
    EXPECT_EQ(heat.attribute("rel"), QStringLiteral("subcontent1"));
    EXPECT_EQ(page.links[1].text.trimmed(), QStringLiteral("Trailer"));
    EXPECT_EQ(page.links[1].attribute("href"), QStringLiteral("http://www.trailers.net/heat"));

    const auto& ran = page.links[2];
    EXPECT_EQ(ran.text, QStringLiteral("Ran  ()"));
    EXPECT_EQ(ran.attribute("href"), QStringLiteral("#TOP"));
    EXPECT_FALSE(ran.attributes.contains(QStringLiteral("target")));
    EXPECT_EQ(ran.attribute("id"), QStringLiteral("searchlink2"));
    EXPECT_EQ(ran.attribute("rel"), QStringLiteral("subcontent2"));

    EXPECT_EQ(page.links[3].attribute("href"), QStringLiteral("#TOP"));
    EXPECT_EQ(page.links[3].attribute("id"), QStringLiteral("searchlink3"));

    // The drop-down script, then one call per entry.
    ASSERT_EQ(page.scripts.size(), 4u);
    EXPECT_EQ(page.scripts[0].src, QStringLiteral("dropdowncontent.js"));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(
            page.scripts[static_cast<size_t>(n)].text,
            QStringLiteral(R"(dropdowncontent.init("searchlink%1", "right-bottom", 500))").arg(n));
    }
    // The heading row plus one row per disc: 1 + 3 = 4.
    EXPECT_EQ(page.rowTexts.size(), 4);  // the heading and one row per disc
    // The image file is named by the disc id (41), not by the entry number (1).
    EXPECT_TRUE(html.contains("<img src=images/41.jpg width=100>"));
    EXPECT_TRUE(html.contains("<DIV id=\"subcontent2\" style="));
}

// Every field holds markup, quotes or ampersands, and the parser must return them as the same
// plain text inside the row, not as elements. The caption must come back as one heading with its
// tags still shown as text. In the drop-down layout only the page's own two scripts may appear.
// The plain layout has no scripts or links at all.
TEST(PageWriterTest, ValuesShowAsTextAndNeverRunAsScript) {
    PageDisc disc = Disc(3, "Tom & Jerry <Uncut>", "1940",
                         "www.trailers.com/tom?a=1&b='x'\"><script>alert(2)</script>");
    disc.synop = QStringLiteral("A cat <script>alert(1)</script> & a mouse <b>chase</b>");
    disc.stars = QStringLiteral("Tom</td></tr></table>, Jerry");
    disc.director = QStringLiteral("Hanna & Barbera");
    disc.libid = QStringLiteral("<img src=x onerror=alert(3)>");

    for (const PageLayout layout : {PageLayout::Html, PageLayout::Dhtml}) {
        const PageDocument page = PageDocument::Parse(
            WritePage(layout, QStringLiteral("Shelvio:   <b>Cartoons</b>   (1)"), {disc}));
        EXPECT_EQ(page.headings, QStringList{QStringLiteral("Shelvio:   <b>Cartoons</b>   (1)")});
        ASSERT_EQ(page.rowTexts.size(), 2);
        const QString& row = page.rowTexts[1];
        EXPECT_TRUE(row.contains(QStringLiteral("Tom & Jerry <Uncut>  (1940)"))) << qPrintable(row);
        EXPECT_TRUE(row.contains(QStringLiteral("Tom</td></tr></table>, Jerry")));
        EXPECT_TRUE(row.contains(QStringLiteral("Hanna & Barbera")));
        EXPECT_TRUE(row.contains(QStringLiteral("<img src=x onerror=alert(3)>")));
        if (layout == PageLayout::Dhtml) {
            EXPECT_TRUE(row.contains(disc.synop)) << qPrintable(row);
            // Only the page's own scripts: the drop-down file and the entry's call.
            ASSERT_EQ(page.scripts.size(), 2u);
            EXPECT_EQ(page.scripts[0].src, QStringLiteral("dropdowncontent.js"));
            EXPECT_TRUE(page.scripts[1].text.startsWith(QStringLiteral("dropdowncontent.init(")));
            ASSERT_EQ(page.links.size(), 2u);
            // Both links use exactly what UsableTrailerLink gives for this trailer, so the parsed
            // href matches the helper's output character for character.
            EXPECT_EQ(page.links[0].attribute("href"), output::UsableTrailerLink(disc.trailer));
            EXPECT_EQ(page.links[0].attribute("id"), QStringLiteral("searchlink1"));
            EXPECT_EQ(page.links[1].attribute("href"), output::UsableTrailerLink(disc.trailer));
        } else {
            EXPECT_TRUE(page.scripts.empty());
            EXPECT_TRUE(page.links.empty());
        }
    }
}

// 32768 is one past the largest signed 16-bit value, so the last call must name searchlink32768
// and not a wrapped number. No head is written here; writeDisc is used on its own.
TEST(PageWriterTest, EntriesAreNumberedPastSixteenBits) {
    QByteArray html;
    QBuffer buffer(&html);
    buffer.open(QIODevice::WriteOnly);
    PageWriter writer(buffer, PageLayout::Dhtml);
    const PageDisc disc = Disc(1, "Heat", "1995");
    for (int i = 0; i < 32768; ++i) ASSERT_TRUE(writer.writeDisc(disc));
    EXPECT_EQ(writer.entries(), 32768);
    EXPECT_TRUE(html.endsWith(
        "dropdowncontent.init(\"searchlink32768\", \"right-bottom\", 500)</script></TD></TR>\r\n"));
}

// In the plain layout each disc takes one line, so two discs give 2 + 2 + 1 = 5 lines. The row
// text runs the labels and values together, padded with non-breaking spaces. A missing year shows
// as empty brackets, and each image uses its own disc id (41 and 7).
TEST(PageWriterTest, ThePlainLayoutWritesOneRowPerDisc) {
    PageDisc heat = Disc(41, "Heat", "1995");
    heat.rating = QStringLiteral("R");
    heat.runtime = QStringLiteral("170 min");
    heat.libid = QStringLiteral("A-12");
    heat.director = QStringLiteral("Michael Mann");
    heat.stars = QStringLiteral("Al Pacino, Robert De Niro");
    const QByteArray html =
        WritePage(PageLayout::Html, QStringLiteral("Caption"), {heat, Disc(7, "乱 Ran", "")});
    EXPECT_EQ(LinesOf(html).size(), 2 + 2 + 1);
    const PageDocument page = PageDocument::Parse(html);
    ASSERT_EQ(page.rowTexts.size(), 3);
    EXPECT_EQ(page.rowTexts[0], QStringLiteral("Caption"));
    EXPECT_EQ(
        page.rowTexts[1],
        QStringLiteral("\u00a0\u00a0Heat  (1995)Rated:\u00a0\u00a0R\u00a0\u00a0\u00a0\u00a0\u00a0"
                       "\u00a0\u00a0Runtime:\u00a0170 min\u00a0\u00a0\u00a0\u00a0\u00a0"
                       "\u00a0\u00a0Library ID:\u00a0A-12Director:\u00a0Michael Mann"
                       "Cast:\u00a0Al Pacino, Robert De Niro"));
    EXPECT_TRUE(page.rowTexts[2].contains(QStringLiteral("乱 Ran  ()")));
    EXPECT_TRUE(html.contains("<img src=images/41.jpg width=100>"));
    EXPECT_TRUE(html.contains("<img src=images/7.jpg width=100>"));
}

}  // namespace
