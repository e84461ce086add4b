#include "lookup/webdocument.h"

#include <gumbo.h>

#include <QStringList>

#include <algorithm>
#include <deque>
#include <limits>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------
// Reading gumbo's tree

bool isElement(const GumboNode* node) {
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

bool isHtml(const GumboNode* node, GumboTag tag) {
    return isElement(node) && node->v.element.tag == tag &&
           node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML;
}

const GumboVector& childrenOf(const GumboNode* node) {
    return node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
}

const GumboNode* child(const GumboVector& children, unsigned int i) {
    return static_cast<const GumboNode*>(children.data[i]);
}

QString attributeOf(const GumboNode* element, const char* name) {
    const GumboAttribute* attribute = gumbo_get_attribute(&element->v.element.attributes, name);
    return attribute ? QString::fromUtf8(attribute->value) : QString();
}

bool hasAttribute(const GumboNode* element, const char* name) {
    return gumbo_get_attribute(&element->v.element.attributes, name) != nullptr;
}

// The element's name as markup writes it: lower case for HTML, the parser's spelling for
// SVG and MathML, the source's for tags HTML does not know.
QString elementName(const GumboNode* node) {
    const GumboElement& element = node->v.element;
    if (element.tag != GUMBO_TAG_UNKNOWN) {
        if (element.tag_namespace == GUMBO_NAMESPACE_SVG) {
            GumboStringPiece name = element.original_tag;
            gumbo_tag_from_original_text(&name);
            if (const char* svgName = gumbo_normalize_svg_tagname(&name))
                return QString::fromUtf8(svgName);
        }
        return QString::fromUtf8(gumbo_normalized_tagname(element.tag));
    }
    GumboStringPiece name = element.original_tag;
    gumbo_tag_from_original_text(&name);
    const QString text = QString::fromUtf8(name.data, qsizetype(name.length));
    return element.tag_namespace == GUMBO_NAMESPACE_HTML ? text.toLower() : text;
}

QString attributeName(const GumboAttribute* attribute) {
    const QString name = QString::fromUtf8(attribute->name);
    switch (attribute->attr_namespace) {
        case GUMBO_ATTR_NAMESPACE_XLINK:
            return QStringLiteral("xlink:") + name;
        case GUMBO_ATTR_NAMESPACE_XML:
            return QStringLiteral("xml:") + name;
        case GUMBO_ATTR_NAMESPACE_XMLNS:
            return name == u"xmlns" ? name : QStringLiteral("xmlns:") + name;
        default:
            return name;
    }
}

// ---------------------------------------------------------------------------------------
// innerText: the text a browser lays out, written back as lines.

enum class Display { None, Inline, Block, Paragraph, Row, Cell };

bool hiddenByStyle(const GumboNode* node) {
    const GumboAttribute* style = gumbo_get_attribute(&node->v.element.attributes, "style");
    if (!style) return false;
    QString compact;
    for (const QChar c : QString::fromUtf8(style->value))
        if (!c.isSpace()) compact += c.toLower();
    return compact.contains(u"display:none");
}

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

bool isCell(const GumboNode* node) {
    return isHtml(node, GUMBO_TAG_TD) || isHtml(node, GUMBO_TAG_TH);
}

bool isRowGroup(const GumboNode* node) {
    return isHtml(node, GUMBO_TAG_TBODY) || isHtml(node, GUMBO_TAG_THEAD) ||
           isHtml(node, GUMBO_TAG_TFOOT);
}

// A table's own rows, in document order: those directly inside it or inside its row groups.
template <typename Visit>
void forEachRow(const GumboNode* table, const Visit& visit) {
    const GumboVector& children = table->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i) {
        const GumboNode* node = child(children, i);
        if (isHtml(node, GUMBO_TAG_TR)) {
            visit(node);
        } else if (isRowGroup(node)) {
            const GumboVector& rows = node->v.element.children;
            for (unsigned int r = 0; r < rows.length; ++r)
                if (isHtml(child(rows, r), GUMBO_TAG_TR)) visit(child(rows, r));
        }
    }
}

const GumboNode* lastRowOf(const GumboNode* table) {
    const GumboNode* last = nullptr;
    forEachRow(table, [&](const GumboNode* row) { last = row; });
    return last;
}

bool isLastCellOfRow(const GumboNode* cell) {
    const GumboNode* row = cell->parent;
    if (!row || !isHtml(row, GUMBO_TAG_TR)) return true;
    const GumboVector& siblings = row->v.element.children;
    for (auto i = static_cast<unsigned int>(cell->index_within_parent) + 1; i < siblings.length;
         ++i)
        if (isCell(child(siblings, i))) return false;
    return true;
}

bool isAsciiWhiteSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Collects the text of a subtree the way a browser's innerText does: blocks and rows start
// new lines, <br> breaks one, paragraphs stand apart by a blank line, cells are joined by a
// tab, and white space folds to single blanks, none at the start or end of a line.
class TextCollector {
public:
    QString collect(const GumboNode* root) {
        m_out.clear();
        m_pendingBreaks = 0;
        m_lineStart = true;
        m_pendingSpace = false;
        bool preformatted = false;
        for (const GumboNode* node = root; node && isElement(node); node = node->parent)
            preformatted = preformatted || keepsWhiteSpace(node);
        if (isHtml(root, GUMBO_TAG_TABLE)) m_lastRows.push_back(lastRowOf(root));
        const GumboVector& children = childrenOf(root);
        for (unsigned int i = 0; i < children.length; ++i) visit(child(children, i), preformatted);
        m_lastRows.clear();
        return m_out;
    }

private:
    void visit(const GumboNode* node, bool preformatted) {
        switch (node->type) {
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_WHITESPACE:
            case GUMBO_NODE_CDATA:
                text(QString::fromUtf8(node->v.text.text), preformatted);
                return;
            case GUMBO_NODE_ELEMENT:
                element(node, preformatted);
                return;
            default:
                return;  // comments, templates
        }
    }

    void element(const GumboNode* node, bool preformatted) {
        if (isHtml(node, GUMBO_TAG_BR)) {
            endLine();
            put(u"\r\n");
            return;
        }
        const Display display = displayOf(node);
        if (display == Display::None) return;
        const int breaks = display == Display::Paragraph ? 2 : display == Display::Block ? 1 : 0;
        if (breaks > 0) requireBreaks(breaks);
        if (display != Display::Inline) endLine();

        const bool isTable = isHtml(node, GUMBO_TAG_TABLE);
        if (isTable) m_lastRows.push_back(lastRowOf(node));
        const bool keep = preformatted || keepsWhiteSpace(node);
        const GumboVector& children = node->v.element.children;
        for (unsigned int i = 0; i < children.length; ++i) visit(child(children, i), keep);
        if (isTable) m_lastRows.pop_back();

        if (display != Display::Inline) endLine();
        if (display == Display::Cell && !isLastCellOfRow(node)) {
            put(u"\t");
            endLine();
        } else if (display == Display::Row && !m_lastRows.empty() && m_lastRows.back() != node) {
            put(u"\r\n");
        }
        if (breaks > 0) requireBreaks(breaks);
    }

    void text(const QString& text, bool preformatted) {
        if (preformatted) {
            QString lines = text;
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

    void requireBreaks(int count) { m_pendingBreaks = std::max(m_pendingBreaks, count); }

    void put(QStringView text) {
        if (m_pendingBreaks > 0 && !m_out.isEmpty())
            for (int i = 0; i < m_pendingBreaks; ++i) m_out += u"\r\n";
        m_pendingBreaks = 0;
        m_out += text;
        m_lineStart = text.endsWith(u'\n') || text.endsWith(u'\t');
    }

    QString m_out;
    int m_pendingBreaks = 0;
    bool m_lineStart = true;
    bool m_pendingSpace = false;
    std::vector<const GumboNode*> m_lastRows;  // of the tables we are inside, innermost last
};

// ---------------------------------------------------------------------------------------
// innerHTML

bool isVoid(const GumboNode* node) {
    if (node->v.element.tag_namespace != GUMBO_NAMESPACE_HTML) return false;
    switch (node->v.element.tag) {
        case GUMBO_TAG_AREA:
        case GUMBO_TAG_BASE:
        case GUMBO_TAG_BASEFONT:
        case GUMBO_TAG_BGSOUND:
        case GUMBO_TAG_BR:
        case GUMBO_TAG_COL:
        case GUMBO_TAG_EMBED:
        case GUMBO_TAG_FRAME:
        case GUMBO_TAG_HR:
        case GUMBO_TAG_IMG:
        case GUMBO_TAG_INPUT:
        case GUMBO_TAG_KEYGEN:
        case GUMBO_TAG_LINK:
        case GUMBO_TAG_META:
        case GUMBO_TAG_PARAM:
        case GUMBO_TAG_SOURCE:
        case GUMBO_TAG_TRACK:
        case GUMBO_TAG_WBR:
            return true;
        default:
            return false;
    }
}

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

void serialize(const GumboNode* node, QString& out) {
    switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
            if (holdsRawText(node->parent))
                out += QString::fromUtf8(node->v.text.text);
            else
                appendEscaped(out, QString::fromUtf8(node->v.text.text), false);
            return;
        case GUMBO_NODE_CDATA:
            out += u"<![CDATA[";
            out += QString::fromUtf8(node->v.text.text);
            out += u"]]>";
            return;
        case GUMBO_NODE_COMMENT:
            out += u"<!--";
            out += QString::fromUtf8(node->v.text.text);
            out += u"-->";
            return;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            const QString name = elementName(node);
            out += u'<';
            out += name;
            const GumboVector& attributes = node->v.element.attributes;
            for (unsigned int i = 0; i < attributes.length; ++i) {
                const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
                out += u' ';
                out += attributeName(attribute);
                out += u"=\"";
                appendEscaped(out, QString::fromUtf8(attribute->value), true);
                out += u'"';
            }
            out += u'>';
            if (isVoid(node)) return;
            const GumboVector& children = node->v.element.children;
            for (unsigned int i = 0; i < children.length; ++i) serialize(child(children, i), out);
            out += u"</";
            out += name;
            out += u'>';
            return;
        }
        default:
            return;
    }
}

// ---------------------------------------------------------------------------------------
// Forms

// application/x-www-form-urlencoded
QByteArray formEncoded(const QString& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || byte == '*' || byte == '-' || byte == '.' ||
            byte == '_') {
            out += c;
        } else if (byte == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

// An option's value: its value attribute, else its text with white space folded.
QString optionValue(const GumboNode* option) {
    if (hasAttribute(option, "value")) return attributeOf(option, "value");
    QString text;
    const GumboVector& children = option->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i) {
        const GumboNode* node = child(children, i);
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE)
            text += QString::fromUtf8(node->v.text.text);
    }
    return text.simplified();
}

template <typename Visit>
void forEachOption(const GumboNode* node, const Visit& visit) {
    const GumboVector& children = node->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i) {
        const GumboNode* item = child(children, i);
        if (isHtml(item, GUMBO_TAG_OPTION))
            visit(item);
        else if (isHtml(item, GUMBO_TAG_OPTGROUP))
            forEachOption(item, visit);
    }
}

// The name/value pairs a control sends when its form is submitted (none for buttons,
// unchecked boxes, disabled or nameless controls).
QList<QPair<QString, QString>> submittedValues(const GumboNode* control) {
    const QString name = attributeOf(control, "name");
    if (name.isEmpty() || hasAttribute(control, "disabled")) return {};
    if (isHtml(control, GUMBO_TAG_INPUT)) {
        const QString type = attributeOf(control, "type").trimmed().toLower();
        static const QStringList kNotSent = {QStringLiteral("submit"), QStringLiteral("button"),
                                             QStringLiteral("image"), QStringLiteral("reset"),
                                             QStringLiteral("file")};
        if (kNotSent.contains(type)) return {};
        const bool box = type == u"checkbox" || type == u"radio";
        if (box && !hasAttribute(control, "checked")) return {};
        QString value = attributeOf(control, "value");
        if (box && !hasAttribute(control, "value")) value = QStringLiteral("on");
        return {{name, value}};
    }
    if (isHtml(control, GUMBO_TAG_TEXTAREA)) {
        QString text;
        const GumboVector& children = control->v.element.children;
        for (unsigned int i = 0; i < children.length; ++i)
            if (child(children, i)->type != GUMBO_NODE_COMMENT)
                text += QString::fromUtf8(child(children, i)->v.text.text);
        return {{name, text}};
    }
    // A select: its selected options; a single choice falls back on its first option.
    QList<QPair<QString, QString>> values;
    const bool multiple = hasAttribute(control, "multiple");
    const GumboNode* first = nullptr;
    const GumboNode* chosen = nullptr;
    forEachOption(control, [&](const GumboNode* option) {
        if (hasAttribute(option, "disabled")) return;
        if (!first) first = option;
        if (!hasAttribute(option, "selected")) return;
        if (multiple)
            values.append({name, optionValue(option)});
        else
            chosen = option;  // the last selected one wins, as in a browser
    });
    if (multiple) return values;
    if (!chosen) chosen = first;
    if (chosen) values.append({name, optionValue(chosen)});
    return values;
}

bool isControl(const GumboNode* node) {
    return isHtml(node, GUMBO_TAG_INPUT) || isHtml(node, GUMBO_TAG_SELECT) ||
           isHtml(node, GUMBO_TAG_TEXTAREA);
}

struct FormInParse {
    const GumboNode* node = nullptr;
    // The source offset of its end tag: a control up to there belongs to the form even when
    // the parser had to close the form early (a form between a table's rows).
    qsizetype sourceEnd = std::numeric_limits<qsizetype>::max();
    WebForm form;
};

// What a parsed page keeps.
struct PageData {
    QUrl url;
    QList<WebLink> links;
    QList<WebElement> all;
    QHash<int, QStringList> tableCells;  // by the table's index in `all`
    QList<WebForm> forms;
    QString bodyHtml;
    QString bodyText;
};

class DocumentBuilder {
public:
    DocumentBuilder(PageData& data, const QByteArray& source) : m_data(data), m_source(source) {}

    void build(const GumboOutput* output) {
        m_base = m_data.url;
        findBase(output->root);
        walk(output->root, nullptr);
        for (FormInParse& form : m_forms) m_data.forms.append(form.form);
        if (const GumboNode* body = bodyOf(output->root)) {
            const GumboVector& children = body->v.element.children;
            for (unsigned int i = 0; i < children.length; ++i)
                serialize(child(children, i), m_data.bodyHtml);
            m_data.bodyText = m_text.collect(body);
        }
    }

private:
    static const GumboNode* bodyOf(const GumboNode* root) {
        const GumboVector& children = root->v.element.children;
        for (unsigned int i = 0; i < children.length; ++i)
            if (isHtml(child(children, i), GUMBO_TAG_BODY) ||
                isHtml(child(children, i), GUMBO_TAG_FRAMESET))
                return child(children, i);
        return nullptr;
    }

    // Relative addresses resolve against the first <base href>, as in a browser.
    bool findBase(const GumboNode* node) {
        if (!isElement(node)) return false;
        if (isHtml(node, GUMBO_TAG_BASE) && hasAttribute(node, "href")) {
            m_base = m_data.url.resolved(QUrl(attributeOf(node, "href").trimmed()));
            return true;
        }
        const GumboVector& children = node->v.element.children;
        for (unsigned int i = 0; i < children.length; ++i)
            if (findBase(child(children, i))) return true;
        return false;
    }

    QUrl absolute(const QString& address) const { return m_base.resolved(QUrl(address.trimmed())); }

    void walk(const GumboNode* node, FormInParse* ancestorForm) {
        if (!isElement(node)) return;
        const int index = int(m_data.all.size());
        m_data.all.append(elementOf(node));

        if ((isHtml(node, GUMBO_TAG_A) || isHtml(node, GUMBO_TAG_AREA)) &&
            hasAttribute(node, "href"))
            m_data.links.append({absolute(attributeOf(node, "href")).toString(QUrl::FullyEncoded),
                                 m_text.collect(node)});
        if (isHtml(node, GUMBO_TAG_TABLE)) m_data.tableCells.insert(index, cellsOf(node));
        if (isHtml(node, GUMBO_TAG_FORM)) ancestorForm = startForm(node);
        if (isControl(node)) {
            if (FormInParse* owner = ownerOf(node, ancestorForm))
                owner->form.fields.append(submittedValues(node));
        }

        const GumboVector& children = node->v.element.children;
        for (unsigned int i = 0; i < children.length; ++i) walk(child(children, i), ancestorForm);
    }

    static WebElement elementOf(const GumboNode* node) {
        WebElement element;
        const QString name = elementName(node);
        element.tagName =
            node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML ? name.toUpper() : name;
        const GumboVector& attributes = node->v.element.attributes;
        element.attributes.reserve(attributes.length);
        for (unsigned int i = 0; i < attributes.length; ++i) {
            const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
            element.attributes.insert(attributeName(attribute).toLower(),
                                      QString::fromUtf8(attribute->value));
        }
        return element;
    }

    QStringList cellsOf(const GumboNode* table) {
        QStringList cells;
        forEachRow(table, [&](const GumboNode* row) {
            const GumboVector& children = row->v.element.children;
            for (unsigned int i = 0; i < children.length; ++i)
                if (isCell(child(children, i))) cells.append(m_text.collect(child(children, i)));
        });
        return cells;
    }

    FormInParse* startForm(const GumboNode* node) {
        FormInParse form;
        form.node = node;
        if (m_lowerSource.isEmpty()) m_lowerSource = m_source.toLower();
        const qsizetype end = m_lowerSource.indexOf("</form", node->v.element.start_pos.offset);
        if (end >= 0) form.sourceEnd = end;
        const QString method = attributeOf(node, "method").trimmed().toUpper();
        form.form.method = method == u"POST" ? QStringLiteral("POST") : QStringLiteral("GET");
        form.form.action = absolute(attributeOf(node, "action"));
        m_forms.push_back(form);
        return &m_forms.back();
    }

    // The form a control sends its value with: the one its form attribute names, else the
    // form it sits in, else the form still open in the source where the control stands.
    FormInParse* ownerOf(const GumboNode* control, FormInParse* ancestorForm) {
        if (hasAttribute(control, "form")) {
            const QString id = attributeOf(control, "form");
            for (FormInParse& form : m_forms)
                if (attributeOf(form.node, "id") == id) return &form;
            return nullptr;
        }
        if (ancestorForm) return ancestorForm;
        const qsizetype at = control->v.element.start_pos.offset;
        for (auto it = m_forms.rbegin(); it != m_forms.rend(); ++it) {
            if (qsizetype(it->node->v.element.start_pos.offset) < at)
                return at < it->sourceEnd ? &*it : nullptr;
        }
        return nullptr;
    }

    PageData& m_data;
    const QByteArray& m_source;
    QByteArray m_lowerSource;  // made when the first form is met
    QUrl m_base;
    TextCollector m_text;
    std::deque<FormInParse> m_forms;  // stable addresses while the walk adds to it
};

}  // namespace

struct WebDocument::Data : PageData {};

// ---------------------------------------------------------------------------------------

void WebForm::setValue(const QString& name, const QString& value) {
    for (auto& field : fields) {
        if (field.first == name) {
            field.second = value;
            return;
        }
    }
    fields.append({name, value});
}

QByteArray WebForm::postBody() const {
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty()) body += '&';
        body += formEncoded(name) + '=' + formEncoded(value);
    }
    return body;
}

QUrl WebForm::submitUrl() const {
    if (method == u"POST") return action;
    QUrl url = action;
    url.setQuery(QString::fromLatin1(postBody()), QUrl::StrictMode);
    return url;
}

WebDocument::WebDocument() {
    static const auto empty = std::make_shared<const Data>();
    m_data = empty;
}
WebDocument::~WebDocument() = default;
WebDocument::WebDocument(const WebDocument&) = default;
WebDocument& WebDocument::operator=(const WebDocument&) = default;

WebDocument WebDocument::Parse(const QByteArray& html, const QUrl& url) {
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;  // the parse errors are of no interest and cost time
    GumboOutput* output = gumbo_parse_with_options(&options, html.constData(), size_t(html.size()));
    auto data = std::make_shared<Data>();
    data->url = url;
    DocumentBuilder(*data, html).build(output);
    gumbo_destroy_output(&options, output);
    WebDocument document;
    document.m_data = std::move(data);
    return document;
}

bool WebDocument::isEmpty() const {
    return m_data->all.isEmpty();
}
QUrl WebDocument::url() const {
    return m_data->url;
}

void WebDocument::setUrl(const QUrl& url) {
    auto data = std::make_shared<Data>(*m_data);  // the lists are shared, not copied
    data->url = url;
    m_data = std::move(data);
}

const QList<WebLink>& WebDocument::links() const {
    return m_data->links;
}
const QList<WebElement>& WebDocument::all() const {
    return m_data->all;
}
QStringList WebDocument::cells(int elementIndex) const {
    return m_data->tableCells.value(elementIndex);
}
QList<WebForm> WebDocument::forms() const {
    return m_data->forms;
}
QString WebDocument::bodyInnerHtml() const {
    return m_data->bodyHtml;
}
QString WebDocument::bodyInnerText() const {
    return m_data->bodyText;
}
