/*
 * Builds the text of index.htm in two layouts: a plain table with one row per disc, or a drop-down
 * list where each disc takes four lines, a title link plus a hidden panel opened by
 * dropdowncontent.js. PageWriter picks the layout, numbers each disc before writing it, and hands
 * the lines to LineWriter. Callers use writeHead, then writeDisc for each disc, then writeEnd, and
 * each call returns false at the first line that fails to write. Every stored value goes through
 * HtmlEscaped, and trailer text becomes a link only through UsableTrailerLink.
 */
#include "output/webpage.h"

#include <QIODevice>
#include <QUrl>

namespace output {

namespace {

// The plain layout's head opens the 620-wide table; td borders draw a line under each row, which
// the caption row turns off with border-bottom:0px.
const QString kHtmlHead = QStringLiteral(
    R"(<html><head><meta http-equiv="Content-Type" content="text/html; charset=utf-8"><title>Shelvio</title><style><!--body  {margin-top: 0; margin-left: 0; margin-right: 0} td  {font-family:Arial; font-size:11pt; border-bottom:1px solid #000000}--></style></head><body><table border=0 width=620 cellspacing=0 cellpadding=2>)");

// The style element is left open here; kDhtmlCaptionStart adds the panel classes and closes it.
const QString kDhtmlHead = QStringLiteral(
    R"(<html><head><meta http-equiv="Content-Type" content="text/html; charset=utf-8"><title>Shelvio</title><style><!--body  {margin-top: 0; margin-left: 0; margin-right: 0} td  {font-family:Arial; font-size:11pt}a:link{ font-family: Verdana; font-size: 10pt; color: #000000; text-decoration:none } a:active{ font-family: Verdana; font-size: 10pt; color: #000000; text-decoration:none } a:visited{ font-family: Verdana; font-size: 10pt; color: #000000; text-decoration:none } a:hover{ font-family: Verdana; font-size: 10pt; color: #000000; text-decoration:none; font-weight: bold} )");

// The drop-down layout's style sheet ends, and its script comes in, on the caption's line.
const QString kDhtmlCaptionStart = QStringLiteral(
    R"(.slide { font-family: Verdana; font-size: 10pt; color: #FFFFFF; margin-top: 4; margin-bottom: 1 } .slideH { font-family: Verdana; font-size: 14pt; color: #FFFFFF; margin-top: 1; margin-bottom: 1 } --></style><script type="text/javascript" src="dropdowncontent.js"></script></head><body><table border=0 width=620 cellspacing=0 cellpadding=2>   )");
// Shared by both layouts; the logo is the images/Shelvio.jpg copy that the export puts beside the
// page.
const QString kCaptionStart = QStringLiteral(
    R"(<TR><TD valign=top width=120 style='border-bottom:0px'><img src=images/Shelvio.jpg width=100></TD><TD style='border-bottom:0px'><H2>)");
const QString kCaptionEnd = QStringLiteral("</H2></TD></TR>");

const QString kEnd = QStringLiteral("</table></body></html>");

// One table row per disc, with the image named by the disc id; the synopsis, ratio and trailer are
// not shown in this layout.
QString HtmlDiscLine(const PageDisc& disc) {
    const auto e = HtmlEscaped;
    return QStringLiteral(
               R"(<TR><TD valign=top width=120>&nbsp;<P style='margin-top: 1px; margin-bottom: 1px'><img src=images/)") +
           QString::number(disc.id) +
           QStringLiteral(
               R"(.jpg width=100></P></TD><TD valign=top>&nbsp;<P style='margin-top: 1px; margin-bottom: 1px'><B><FONT size='4'>)") +
           e(disc.title) + QStringLiteral("  (") + e(disc.year) +
           QStringLiteral(
               R"()</FONT></B></P><P style='margin-top: 4px; margin-bottom: 1px'><B>Rated:&nbsp;&nbsp;</B>)") +
           e(disc.rating) +
           QStringLiteral(R"(&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<B>Runtime:&nbsp;</B>)") +
           e(disc.runtime) +
           QStringLiteral(R"(&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<B>Library ID:&nbsp;</B>)") +
           e(disc.libid) +
           QStringLiteral(
               R"(</P><P style='margin-top: 4px; margin-bottom: 1px'><B>Director:&nbsp;</B>)") +
           e(disc.director) +
           QStringLiteral(
               R"(</P><P style='margin-top: 4px; margin-bottom: 1px'><B>Cast:&nbsp;</B></BR>)") +
           e(disc.stars) + QStringLiteral("</P></TD></TR>");
}

// The title link and the start of its panel: the link goes to the trailer when the disc has
// one, else nowhere ("#TOP").
// The drop-down panel is as wide as the table it holds (600): a narrower black panel would
// leave the details and synopsis as white text running out over the white page.
QString DhtmlLineA(const PageDisc& disc, qint64 entry) {
    // The entry number ties searchlink<n> in this line to subcontent<n> and to the init call in
    // line D.
    const QString n = QString::number(entry);
    const QString id = QString::number(disc.id);
    const QString title = HtmlEscaped(disc.title), year = HtmlEscaped(disc.year);
    const QString link = UsableTrailerLink(disc.trailer);
    // With no usable trailer the link goes to #TOP and the attributes are double-quoted; with one,
    // they are single-quoted.
    if (link.isEmpty()) {
        return QStringLiteral(R"(<TR><TD></TD><td><a href="#TOP" id="searchlink)") + n +
               QStringLiteral(R"(" rel="subcontent)") + n + QStringLiteral(R"(">)") + title +
               QStringLiteral("  (") + year + QStringLiteral(R"()</a><DIV id="subcontent)") + n +
               QStringLiteral(
                   R"(" style="position:absolute; visibility: hidden; border: 3px solid orange; background-color: black; width: 600px; padding: 8px;"><table border=0 width=600 cellspacing=0 cellpadding=2><TR><TD valign=top width=120><P style='margin-top: 4px; margin-bottom: 1px'><img src=images/)") +
               id + QStringLiteral(R"(.jpg width=100></P></TD><TD valign=top>)");
    }
    // Escaped so that a quote in the address cannot end the single-quoted href; it is used twice,
    // by the title link and by the orange Trailer link under the cover.
    const QString href = HtmlEscaped(link);
    return QStringLiteral(R"(<TR><TD></TD><td><a href=')") + href +
           QStringLiteral(R"(' target=_blank id='searchlink)") + n +
           QStringLiteral(R"(' rel='subcontent)") + n + QStringLiteral(R"('>)") + title +
           QStringLiteral("  (") + year + QStringLiteral(R"()</a><DIV id='subcontent)") + n +
           QStringLiteral(
               R"(' style='position:absolute; visibility: hidden; border: 3px solid orange; background-color: black; width: 600px; padding: 8px;'><table border=0 width=600 cellspacing=0 cellpadding=2><TR><TD valign=top width=120><P style='margin-top: 4px; margin-bottom: 1px'><img src=images/)") +
           id +
           QStringLiteral(
               R"(.jpg width=100></P><P style='margin-top: 4px; margin-bottom: 1px'></br><a href=')") +
           href +
           QStringLiteral(
               R"(' target=_blank><font size=2 color=#FFA500><b>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;Trailer</b></font></a></P></TD><TD valign=top>)");
}

// The panel's heading, then year, rating and runtime on one line.
QString DhtmlLineB(const PageDisc& disc) {
    return QStringLiteral("<P class=slideh>") + HtmlEscaped(disc.title) +
           QStringLiteral(R"(</P><P class=slide><b><font color="#FFA500">Year:</font></b> )") +
           HtmlEscaped(disc.year) +
           QStringLiteral(
               R"(&nbsp;&nbsp;&nbsp; <b><font color="#FFA500">Rated:</font></b>&nbsp;)") +
           HtmlEscaped(disc.rating) +
           QStringLiteral(
               R"(&nbsp;&nbsp;&nbsp; <font color="#FFA500"><b>Runtime:</b></font>&nbsp;)") +
           HtmlEscaped(disc.runtime) + QStringLiteral("</P>");
}

// Ratio, library ID, cast and director inside the panel.
QString DhtmlLineC(const PageDisc& disc) {
    return QStringLiteral(R"(<P class=slide><b><font color="#FFA500">Ratio:</font></b> )") +
           HtmlEscaped(disc.ratio) +
           QStringLiteral(
               R"(&nbsp;&nbsp;&nbsp; <b><font color="#FFA500">Library ID:</font></b>&nbsp;)") +
           HtmlEscaped(disc.libid) +
           QStringLiteral(R"(</P><P class=slide><b><font color="#FFA500">Cast:</font></b> )") +
           HtmlEscaped(disc.stars) +
           QStringLiteral(
               R"(</font></P><P class=slide><b><font color="#FFA500">Director:</font></b>&nbsp; )") +
           HtmlEscaped(disc.director) + QStringLiteral("</P>");
}

// Closes the panel's inner table, the DIV and the outer row; the searchlink id must match line A's
// for the same entry, which is why writeDisc passes both the same number.
QString DhtmlLineD(const PageDisc& disc, qint64 entry) {
    return QStringLiteral(R"(<P class=slide><b><font color="#FFA500">Synopsis:</font></b><br>)") +
           HtmlEscaped(disc.synop) +
           QStringLiteral(
               R"(</P></TD></TR></table></DIV><script type="text/javascript">dropdowncontent.init("searchlink)") +
           QString::number(entry) + QStringLiteral(R"(", "right-bottom", 500)</script></TD></TR>)");
}

bool HoldsHttpScheme(const QString& text) {
    return text.contains(QLatin1StringView("http://")) ||
           text.startsWith(QLatin1StringView("https://"), Qt::CaseInsensitive);
}

}  // namespace

// Reserves an eighth more than the input for the longer entities; e.g. Tom & Jerry's becomes Tom
// &amp; Jerry&#39;s, and other characters are copied unchanged.
QString HtmlEscaped(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '&':
                escaped += QLatin1StringView("&amp;");
                break;
            case '<':
                escaped += QLatin1StringView("&lt;");
                break;
            case '>':
                escaped += QLatin1StringView("&gt;");
                break;
            case '"':
                escaped += QLatin1StringView("&quot;");
                break;
            case '\'':
                escaped += QLatin1StringView("&#39;");
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

QString UsableTrailerLink(const QString& trailer) {
    QString link = trailer.trimmed();
    if (!link.contains(QLatin1StringView(".com")) && !link.contains(QLatin1StringView(".net")))
        return {};
    // A bare address ("www.trailers.net/heat") is taken for a web address; an https one is
    // left as it is rather than becoming "http://https://…".
    if (!HoldsHttpScheme(link)) link.prepend(QLatin1StringView("http://"));
    // Text that merely holds "http://" somewhere ("javascript:…http://x.com") links nowhere.
    const QUrl url(link);
    // Lowercased so that an "HTTPS" scheme passes the comparison too.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1StringView("http") && scheme != QLatin1StringView("https")))
        return {};
    return link;
}

PageWriter::PageWriter(QIODevice& device, PageLayout layout) : m_lines(device), m_layout(layout) {}

bool PageWriter::writeHead(const QString& caption) {
    // The caption is escaped like any stored value before it goes into the H2.
    const QString heading = kCaptionStart + HtmlEscaped(caption) + kCaptionEnd;
    if (m_layout == PageLayout::Html) return writeLine(kHtmlHead) && writeLine(heading);
    // Still two lines: the drop-down layout's second line is its style end and script tag followed
    // by the caption row.
    return writeLine(kDhtmlHead) && writeLine(kDhtmlCaptionStart + heading);
}

bool PageWriter::writeDisc(const PageDisc& disc) {
    // Counted before writing, so the first disc is entry 1, and a failed write still uses up its
    // number.
    const qint64 entry = ++m_entries;
    if (m_layout == PageLayout::Html) return writeLine(HtmlDiscLine(disc));
    return writeLine(DhtmlLineA(disc, entry)) && writeLine(DhtmlLineB(disc)) &&
           writeLine(DhtmlLineC(disc)) && writeLine(DhtmlLineD(disc, entry));
}

bool PageWriter::writeEnd() {
    return writeLine(kEnd);
}

}  // namespace output
