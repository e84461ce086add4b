/*
 * Turns a gumbo parse tree into the two texts a browser gives of a node: its laid-out text
 * (innerText) and its markup (outerHTML). Both walk the subtree with walkBelow, which never enters
 * the root itself, so each entry point handles the root on its own. TextCollector keeps the layout
 * state for one walk: a stack of open elements, a count of white-space-keeping ancestors, the last
 * row of each enclosing table, and breaks and a blank that are held back until more text comes.
 * Markup is written by openMarkup on entry and closeMarkup on leaving, with escaping chosen by
 * context.
 */
#include "lookup/htmltext.h"

#include "lookup/htmltree.h"

#include <algorithm>
#include <vector>

using namespace htmltree;

namespace htmltext {
namespace {

// ---------------------------------------------------------------------------------------
// Visible text

// How an element takes part in the layout, as the browser's default style sheet says.
enum class Display { None, Inline, Block, Paragraph, Row, Cell };

// White space is removed and letters lowered before the search, so a style of "Display : NONE"
// still counts as hidden. An element with no style attribute is never hidden by this test.
bool hiddenByStyle(const GumboNode* node) {
    const GumboAttribute* style = gumbo_get_attribute(&node->v.element.attributes, "style");
    if (!style) return false;
    QString compact;
    for (const QChar c : QString::fromUtf8(style->value))
        if (!c.isSpace()) compact += c.toLower();
    return compact.contains(u"display:none");
}

// Checks run in this order: template nodes, then other namespaces (SVG and MathML are always
// inline, so their hidden or style attributes are not looked at), then the hidden attribute and
// style, and last the tag.
Display displayOf(const GumboNode* node) {
    const GumboElement& element = node->v.element;
    if (node->type == GUMBO_NODE_TEMPLATE) return Display::None;
    if (element.tag_namespace != GUMBO_NAMESPACE_HTML) return Display::Inline;
    if (hasAttribute(node, "hidden") || hiddenByStyle(node)) return Display::None;
    switch (element.tag) {
        // Not shown, or controls whose text is not part of the page's text.
        case GUMBO_TAG_HEAD:
        case GUMBO_TAG_SCRIPT:
        case GUMBO_TAG_STYLE:
        case GUMBO_TAG_NOSCRIPT:
        case GUMBO_TAG_TEMPLATE:
        case GUMBO_TAG_TITLE:
        case GUMBO_TAG_META:
        case GUMBO_TAG_LINK:
        case GUMBO_TAG_BASE:
        case GUMBO_TAG_DATALIST:
        case GUMBO_TAG_AREA:
        case GUMBO_TAG_PARAM:
        case GUMBO_TAG_RP:
        case GUMBO_TAG_IFRAME:
        case GUMBO_TAG_NOEMBED:
        case GUMBO_TAG_NOFRAMES:
        case GUMBO_TAG_SELECT:
        case GUMBO_TAG_TEXTAREA:
        case GUMBO_TAG_INPUT:
            return Display::None;
        case GUMBO_TAG_P:
            return Display::Paragraph;
        case GUMBO_TAG_TR:
            return Display::Row;
        case GUMBO_TAG_TD:
        case GUMBO_TAG_TH:
            return Display::Cell;
        case GUMBO_TAG_ADDRESS:
        case GUMBO_TAG_ARTICLE:
        case GUMBO_TAG_ASIDE:
        case GUMBO_TAG_BLOCKQUOTE:
        case GUMBO_TAG_BODY:
        case GUMBO_TAG_CAPTION:
        case GUMBO_TAG_CENTER:
        case GUMBO_TAG_DD:
        case GUMBO_TAG_DETAILS:
        case GUMBO_TAG_DIR:
        case GUMBO_TAG_DIV:
        case GUMBO_TAG_DL:
        case GUMBO_TAG_DT:
        case GUMBO_TAG_FIELDSET:
        case GUMBO_TAG_FIGCAPTION:
        case GUMBO_TAG_FIGURE:
        case GUMBO_TAG_FOOTER:
        case GUMBO_TAG_FORM:
        case GUMBO_TAG_FRAMESET:
        case GUMBO_TAG_H1:
        case GUMBO_TAG_H2:
        case GUMBO_TAG_H3:
        case GUMBO_TAG_H4:
        case GUMBO_TAG_H5:
        case GUMBO_TAG_H6:
        case GUMBO_TAG_HEADER:
        case GUMBO_TAG_HGROUP:
        case GUMBO_TAG_HR:
        case GUMBO_TAG_HTML:
        case GUMBO_TAG_LEGEND:
        case GUMBO_TAG_LI:
        case GUMBO_TAG_LISTING:
        case GUMBO_TAG_MAIN:
        case GUMBO_TAG_MENU:
        case GUMBO_TAG_NAV:
        case GUMBO_TAG_OL:
        case GUMBO_TAG_PLAINTEXT:
        case GUMBO_TAG_PRE:
        case GUMBO_TAG_SECTION:
        case GUMBO_TAG_SUMMARY:
        case GUMBO_TAG_TABLE:
        case GUMBO_TAG_UL:
        case GUMBO_TAG_XMP:
            return Display::Block;
        default:
            return Display::Inline;
    }
}

bool keepsWhiteSpace(const GumboNode* node) {
    return isHtml(node, GUMBO_TAG_PRE) || isHtml(node, GUMBO_TAG_LISTING) ||
           isHtml(node, GUMBO_TAG_XMP) || isHtml(node, GUMBO_TAG_PLAINTEXT);
}

// Null for a table with no rows of its own. In that case no row of the table matches it, so each
// of them ends with a break.
const GumboNode* lastRowOf(const GumboNode* table) {
    const GumboNode* last = nullptr;
    forEachRow(table, [&](const GumboNode* row) { last = row; });
    return last;
}

// A non-breaking space is not in this set, so it is never folded. The text step writes it as a
// single blank instead.
bool isAsciiWhiteSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Collects the text of one subtree, once: the pieces the layout gives, with the line breaks
// blocks ask for written only between pieces, never at the start or the end.
class TextCollector {
public:
    // Walks the root's ancestors as well, so reading a cell inside a <pre> still keeps its white
    // space. The root is pushed as a table here because walkBelow never enters the root, and
    // without it the root table's rows could not find their last one.
    QString collect(const GumboNode* root) {
        for (const GumboNode* node = root; node && isElement(node); node = node->parent)
            if (keepsWhiteSpace(node)) ++m_preformatted;
        if (isHtml(root, GUMBO_TAG_TABLE)) m_lastRows.push_back(lastRowOf(root));
        walkBelow(
            root, [this](const GumboNode* node) { return enter(node); },
            [this](const GumboNode* node) { leave(node); });
        return m_out;
    }

private:
    // What an element that is being read said as it was entered.
    struct Open {
        Display display;
        int breaks;
        bool isTable;
        bool keepsWhiteSpace;
    };

    // Returns whether the walk goes into the node's children. Text nodes have none, and skipped
    // kinds return false so that no matching leave call runs.
    bool enter(const GumboNode* node) {
        switch (node->type) {
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_WHITESPACE:
            case GUMBO_NODE_CDATA:
                text(QString::fromUtf8(node->v.text.text), m_preformatted > 0);
                return false;
            case GUMBO_NODE_ELEMENT:
                return enterElement(node);
            default:
                return false;  // comments, templates
        }
    }

    bool enterElement(const GumboNode* node) {
        // endLine first drops any held-back blank, so "a <br>b" gives "a\r\nb". Breaks still
        // pending from blocks are written by put before the line break.
        if (isHtml(node, GUMBO_TAG_BR)) {
            endLine();
            put(u"\r\n");
            return false;
        }
        const Display display = displayOf(node);
        if (display == Display::None) return false;
        // A paragraph asks for two breaks (a blank line) and any other block for one. Rows and
        // cells ask for none and rely on the tabs and line breaks that leave writes.
        const int breaks = display == Display::Paragraph ? 2 : display == Display::Block ? 1 : 0;
        if (breaks > 0) requireBreaks(breaks);
        // Cells and rows also end the line here, so white space at the start of their text is
        // dropped.
        if (display != Display::Inline) endLine();

        const Open open{display, breaks, isHtml(node, GUMBO_TAG_TABLE), keepsWhiteSpace(node)};
        if (open.isTable) m_lastRows.push_back(lastRowOf(node));
        if (open.keepsWhiteSpace) ++m_preformatted;
        m_open.push_back(open);
        return true;
    }

    // The popped entry is the one this element pushed, because walkBelow pairs each leave with an
    // enter that returned true. A table pops its own last row before the row test, so m_lastRows
    // then refers to the table around it.
    void leave(const GumboNode* node) {
        const Open open = m_open.back();
        m_open.pop_back();
        if (open.keepsWhiteSpace) --m_preformatted;
        if (open.isTable) m_lastRows.pop_back();

        if (open.display != Display::Inline) endLine();
        // Example: a row with cells "a" and "b" followed by a row with "c" gives "a\tb\r\nc". The
        // last cell gets no tab and the last row gets no line break.
        if (open.display == Display::Cell && !isLastCellOfRow(node)) {
            put(u"\t");
            endLine();
        } else if (open.display == Display::Row && !m_lastRows.empty() &&
                   m_lastRows.back() != node) {
            put(u"\r\n");
        }
        // The breaks are asked for again after the element, so whatever follows a block also
        // starts on a new line.
        if (open.breaks > 0) requireBreaks(open.breaks);
    }

    // Whether no cell follows this one in its row. The row's last cell is found once per
    // row, so that a row of many cells is not searched again for each of them.
    bool isLastCellOfRow(const GumboNode* cell) {
        const GumboNode* row = cell->parent;
        // A cell whose parent is not a <tr> counts as the last cell, so no tab is written after
        // it.
        if (!row || !isHtml(row, GUMBO_TAG_TR)) return true;
        if (row != m_row) {
            m_row = row;
            m_lastCell = nullptr;
            const GumboVector& cells = row->v.element.children;
            // Scans the row from its end and stops at the first cell it finds, so an empty row
            // leaves m_lastCell null.
            for (unsigned int i = cells.length; i-- > 0 && !m_lastCell;)
                if (isCell(child(cells, i))) m_lastCell = child(cells, i);
        }
        return cell == m_lastCell;
    }

    void text(const QString& text, bool preformatted) {
        if (preformatted) {
            QString lines = text;
            // CRLF has to be folded before the lone CR, or else it would become two line breaks.
            // Every line ending then comes out as "\r\n".
            lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            lines.replace(QChar(0xA0), QLatin1Char(' '));
            if (!lines.isEmpty()) put(lines);
            return;
        }
        QString run;
        run.reserve(text.size());
        for (const QChar c : text) {
            if (isAsciiWhiteSpace(c)) {
                // A run of white space becomes at most one held-back blank. It is dropped at the
                // start of a line, and endLine drops it at the end of one, so "  a \n b " gives "a
                // b".
                if (!m_lineStart || !run.isEmpty()) m_pendingSpace = true;
                continue;
            }
            if (m_pendingSpace) {
                run += QLatin1Char(' ');
                m_pendingSpace = false;
            }
            run += c == QChar(0xA0) ? QChar(u' ') : c;
        }
        if (!run.isEmpty()) put(run);
    }

    // A line ends here: white space before it is dropped, and none starts the next one.
    void endLine() {
        m_pendingSpace = false;
        m_lineStart = true;
    }

    // The larger count wins instead of the sum, so a block closing just before a paragraph opens
    // gives one blank line, not three breaks.
    void requireBreaks(int count) { m_pendingBreaks = std::max(m_pendingBreaks, count); }

    void put(QStringView text) {
        // Breaks are written only when text follows and only when the output is not empty, so the
        // result never starts or ends with a line break.
        if (m_pendingBreaks > 0 && !m_out.isEmpty())
            for (int i = 0; i < m_pendingBreaks; ++i) m_out += u"\r\n";
        m_pendingBreaks = 0;
        m_out += text;
        // After a tab or a line break the next text begins a fresh line, and leading white space
        // in it is dropped.
        m_lineStart = text.endsWith(u'\n') || text.endsWith(u'\t');
    }

    QString m_out;
    std::vector<Open> m_open;  // the elements being read, innermost last
    int m_preformatted = 0;    // how many of them (and of the root's ancestors) keep white space
    const GumboNode* m_row = nullptr;  // the row whose last cell is m_lastCell
    const GumboNode* m_lastCell = nullptr;
    int m_pendingBreaks = 0;
    bool m_lineStart = true;
    bool m_pendingSpace = false;
    std::vector<const GumboNode*> m_lastRows;  // of the tables we are inside, innermost last
};

// ---------------------------------------------------------------------------------------
// Markup

bool isVoid(const GumboNode* node) {
    return node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML && isVoidTag(node->v.element.tag);
}

// Text under these elements is written without escaping. A null or non-element parent (such as the
// document) returns false.
bool holdsRawText(const GumboNode* node) {
    if (!node || !isElement(node) || node->v.element.tag_namespace != GUMBO_NAMESPACE_HTML)
        return false;
    switch (node->v.element.tag) {
        case GUMBO_TAG_STYLE:
        case GUMBO_TAG_SCRIPT:
        case GUMBO_TAG_XMP:
        case GUMBO_TAG_IFRAME:
        case GUMBO_TAG_NOEMBED:
        case GUMBO_TAG_NOFRAMES:
        case GUMBO_TAG_PLAINTEXT:
            return true;
        default:
            return false;
    }
}

// "&" and non-breaking spaces are escaped everywhere. A double quote is escaped only inside an
// attribute, and "<" and ">" only outside one, matching how browsers serialize.
void appendEscaped(QString& out, const QString& text, bool inAttribute) {
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'&':
                out += u"&amp;";
                break;
            case 0xA0:
                out += u"&nbsp;";
                break;
            case u'"':
                if (inAttribute)
                    out += u"&quot;";
                else
                    out += c;
                break;
            case u'<':
                if (!inAttribute)
                    out += u"&lt;";
                else
                    out += c;
                break;
            case u'>':
                if (!inAttribute)
                    out += u"&gt;";
                else
                    out += c;
                break;
            default:
                out += c;
        }
    }
}

// The start of a node's markup; whether its children and end tag follow.
bool openMarkup(const GumboNode* node, QString& out) {
    // The returned value tells the walk whether to go into the children and whether closeMarkup
    // will be called for this node.
    switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
            if (holdsRawText(node->parent))
                out += QString::fromUtf8(node->v.text.text);
            else
                appendEscaped(out, QString::fromUtf8(node->v.text.text), false);
            return false;
        case GUMBO_NODE_CDATA:
            out += u"<![CDATA[";
            out += QString::fromUtf8(node->v.text.text);
            out += u"]]>";
            return false;
        case GUMBO_NODE_COMMENT:
            out += u"<!--";
            out += QString::fromUtf8(node->v.text.text);
            out += u"-->";
            return false;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            out += u'<';
            out += elementName(node);
            const GumboVector& attributes = node->v.element.attributes;
            for (unsigned int i = 0; i < attributes.length; ++i) {
                const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
                out += u' ';
                out += attributeName(attribute);
                // Every attribute is written as name="value" with double quotes, even when it had
                // no value in the source.
                out += u"=\"";
                appendEscaped(out, QString::fromUtf8(attribute->value), true);
                out += u'"';
            }
            out += u'>';
            // Void HTML elements get no children and no end tag. Template nodes are written like
            // elements, so their contents are written too.
            return !isVoid(node);
        }
        default:
            return false;
    }
}

void closeMarkup(const GumboNode* element, QString& out) {
    out += u"</";
    out += elementName(element);
    out += u'>';
}

}  // namespace

// A new collector is made for each call, because its state describes a single walk.
QString InnerText(const GumboNode* root) {
    return TextCollector().collect(root);
}

void AppendMarkup(const GumboNode* node, QString& out) {
    // walkBelow skips the node itself, so it is opened here and closed after its children. A node
    // with no end tag (text, a comment, a void element) stops after its opening markup.
    if (!openMarkup(node, out)) return;
    walkBelow(
        node, [&out](const GumboNode* below) { return openMarkup(below, out); },
        [&out](const GumboNode* element) { closeMarkup(element, out); });
    closeMarkup(node, out);
}

}  // namespace htmltext
