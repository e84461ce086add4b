#pragma once

#include "output/linewriter.h"

#include <QString>

class QIODevice;

// The web page of a selection, written line by line as the rows are read: never held whole.
namespace output {

// The plain list (one table row per disc) or the drop-down list (titles whose details drop
// down in a panel when the pointer rests on them).
enum class PageLayout { Html, Dhtml };

// One disc's values as stored; the writer escapes them.
struct PageDisc {
    qint64 id = 0;
    QString title, year, rating, runtime, director, stars, libid, synop, ratio, trailer;
};

// Text made safe for an HTML element's content or a quoted attribute: & < > " ' escaped.
QString HtmlEscaped(const QString& text);

// The address a disc's trailer text links to, or "" when it has none: the trimmed text,
// which must contain ".com" or ".net"; "http://" put in front when it holds no "http://";
// and then only an http or https address.
QString UsableTrailerLink(const QString& trailer);

// Writes index.htm's lines to `device`: UTF-8, the page declaring it, each line ended by
// CR LF. Entries are numbered from 1 in the order written (the drop-down layout ties each
// title link to its panel by that number).
class PageWriter {
public:
    PageWriter(QIODevice& device, PageLayout layout);

    bool writeHead(const QString& caption);  // the two head lines
    bool writeDisc(const PageDisc& disc);    // the disc's line (plain) or four lines (drop-down)
    bool writeEnd();                         // "</table></body></html>"
    qint64 entries() const { return m_entries; }

private:
    bool writeLine(const QString& line) { return m_lines.writeLine(line); }

    LineWriter m_lines;
    PageLayout m_layout;
    qint64 m_entries = 0;
};

}  // namespace output
