#include "lookup/htmlnesting.h"

#include "lookup/htmltree.h"

#include <gumbo.h>

#include <QHash>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

bool isAsciiLetter(char c) {
    const char lower = char(c | 0x20);
    return lower >= 'a' && lower <= 'z';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c | 0x20) : c;
}

bool oneOf(int tag, std::initializer_list<GumboTag> tags) {
    for (const GumboTag t : tags)
        if (tag == t) return true;
    return false;
}

// How a start tag takes part in the nesting.
enum class Kind {
    Merged,     // html, head, body: the parser folds them into the ones it made itself
    Void,       // never has content
    RawText,    // its content is text up to its own end tag
    PlainText,  // everything after it is text
    Container,
};

Kind kindOf(int tag) {
    switch (tag) {
        case GUMBO_TAG_HTML:
        case GUMBO_TAG_HEAD:
        case GUMBO_TAG_BODY:
            return Kind::Merged;
        case GUMBO_TAG_IMAGE:  // the parser reads it as "img"
            return Kind::Void;
        case GUMBO_TAG_SCRIPT:
        case GUMBO_TAG_STYLE:
        case GUMBO_TAG_TITLE:
        case GUMBO_TAG_TEXTAREA:
        case GUMBO_TAG_XMP:
        case GUMBO_TAG_IFRAME:
        case GUMBO_TAG_NOEMBED:
        case GUMBO_TAG_NOFRAMES:
            return Kind::RawText;
        case GUMBO_TAG_PLAINTEXT:
            return Kind::PlainText;
        default:
            return htmltree::isVoidTag(GumboTag(tag)) ? Kind::Void : Kind::Container;
    }
}

// Start tags that end an open paragraph.
bool closesParagraph(int tag) {
    return oneOf(tag,
                 {GUMBO_TAG_ADDRESS, GUMBO_TAG_ARTICLE,  GUMBO_TAG_ASIDE,      GUMBO_TAG_BLOCKQUOTE,
                  GUMBO_TAG_CENTER,  GUMBO_TAG_DETAILS,  GUMBO_TAG_DIR,        GUMBO_TAG_DIV,
                  GUMBO_TAG_DL,      GUMBO_TAG_FIELDSET, GUMBO_TAG_FIGCAPTION, GUMBO_TAG_FIGURE,
                  GUMBO_TAG_FOOTER,  GUMBO_TAG_HEADER,   GUMBO_TAG_HGROUP,     GUMBO_TAG_MAIN,
                  GUMBO_TAG_MENU,    GUMBO_TAG_NAV,      GUMBO_TAG_OL,         GUMBO_TAG_P,
                  GUMBO_TAG_SECTION, GUMBO_TAG_SUMMARY,  GUMBO_TAG_UL,         GUMBO_TAG_H1,
                  GUMBO_TAG_H2,      GUMBO_TAG_H3,       GUMBO_TAG_H4,         GUMBO_TAG_H5,
                  GUMBO_TAG_H6,      GUMBO_TAG_PRE,      GUMBO_TAG_LISTING,    GUMBO_TAG_FORM,
                  GUMBO_TAG_LI,      GUMBO_TAG_DD,       GUMBO_TAG_DT,         GUMBO_TAG_TABLE});
}

bool isTablePart(int tag) {
    return oneOf(tag, {GUMBO_TAG_CAPTION, GUMBO_TAG_COLGROUP, GUMBO_TAG_TBODY, GUMBO_TAG_THEAD,
                       GUMBO_TAG_TFOOT, GUMBO_TAG_TR, GUMBO_TAG_TD, GUMBO_TAG_TH});
}

// Whether the parser reads what follows the same when this element is closed early: not
// for a table's own parts, nor for a form or a list of options, which never nest deeply.
bool canCloseEarly(int tag) {
    return !isTablePart(tag) && !oneOf(tag, {GUMBO_TAG_TABLE, GUMBO_TAG_SELECT, GUMBO_TAG_OPTGROUP,
                                             GUMBO_TAG_OPTION, GUMBO_TAG_FORM});
}

bool isHeading(int tag) {
    return oneOf(
        tag, {GUMBO_TAG_H1, GUMBO_TAG_H2, GUMBO_TAG_H3, GUMBO_TAG_H4, GUMBO_TAG_H5, GUMBO_TAG_H6});
}

// Follows the elements a page opens and closes, closely enough to see how deep it nests:
// the closings the parser makes without an end tag are followed for the elements pages
// commonly leave open (paragraphs, list items, options, table cells and rows, links).
class NestingCap {
public:
    NestingCap(const QByteArray& html, int maxDepth)
        : m_html(html), m_data(html.constData()), m_size(html.size()), m_maxDepth(maxDepth) {}

    QByteArray run() {
        qsizetype at = 0;
        while (at < m_size) {
            const auto* open = static_cast<const char*>(std::memchr(m_data + at, '<', m_size - at));
            if (!open) break;
            at = open - m_data;
            const char next = at + 1 < m_size ? m_data[at + 1] : '\0';
            if (next == '!')
                at = afterDeclaration(at);
            else if (next == '?')
                at = after('>', at + 2);
            else if (next == '/' && at + 2 < m_size && isAsciiLetter(m_data[at + 2]))
                at = afterEndTag(at);
            else if (isAsciiLetter(next))
                at = afterStartTag(at);
            else
                ++at;
        }
        if (!m_changed) return m_html;
        m_out.append(m_data + m_copied, m_size - m_copied);
        return m_out;
    }

private:
    struct Entry {
        int tag;
        qsizetype nameAt;  // where its name stands in the page, for the end tag written for it
        qsizetype nameLength;
        bool closedEarly;  // closed by the cap: its own end tag is left out
    };

    // Comments, doctypes and character data sections.
    qsizetype afterDeclaration(qsizetype at) const {
        if (startsWith(at, "<!--")) {
            if (startsWith(at + 4, ">")) return at + 5;
            if (startsWith(at + 4, "->")) return at + 6;
            return afterText("-->", at + 4);
        }
        if (startsWith(at, "<![CDATA[") && insideForeignContent()) return afterText("]]>", at + 9);
        return after('>', at + 2);
    }

    // A tag read from its name on: the name's place, the tag, and where the tag ends.
    struct TagRead {
        qsizetype nameAt;
        qsizetype nameLength;
        int tag;
        qsizetype end;
        bool selfClosing;
    };

    TagRead readTag(qsizetype nameAt) {
        TagRead read{nameAt, nameLengthAt(nameAt), 0, 0, false};
        read.tag = tagOf(nameAt, read.nameLength);
        read.end = afterAttributes(nameAt + read.nameLength, read.selfClosing);
        return read;
    }

    qsizetype afterStartTag(qsizetype at) {
        const auto [nameAt, nameLength, tag, end, selfClosing] = readTag(at + 1);
        const bool foreign = insideForeignContent();
        Kind kind = kindOf(tag);
        if (foreign && kind != Kind::Container) kind = Kind::Container;  // svg's own <style>
        switch (kind) {
            case Kind::Merged:
            case Kind::Void:
                return end;
            case Kind::RawText:
                return endOfRawText(end, nameAt, nameLength);
            case Kind::PlainText:
                return m_size;
            case Kind::Container:
                break;
        }
        if (selfClosing && (foreign || tag == GUMBO_TAG_SVG || tag == GUMBO_TAG_MATH)) return end;
        // A form inside a form is left out; a select inside a select ends the outer one.
        if (tag == GUMBO_TAG_FORM && nearest(GUMBO_TAG_FORM) >= 0) return end;
        if (tag == GUMBO_TAG_SELECT && nearest(GUMBO_TAG_SELECT) >= 0) {
            popTo(nearest(GUMBO_TAG_SELECT));
            return end;
        }
        closeImplied(tag);
        if (int(m_open.size()) >= m_maxDepth && !isTablePart(tag)) makeRoomBefore(at);
        push(tag, nameAt, nameLength);
        return end;
    }

    qsizetype afterEndTag(qsizetype at) {
        const TagRead read = readTag(at + 2);
        const int tag = read.tag;
        const qsizetype end = read.end;
        const int index = nearest(tag);
        if (index < 0) return end;
        const bool closedEarly = m_stack[std::size_t(index)].closedEarly;
        popTo(index);
        if (closedEarly) leaveOut(at, end);
        return end;
    }

    // The closings the parser makes itself when these start tags come.
    void closeImplied(int tag) {
        if (closesParagraph(tag) && topIs(GUMBO_TAG_P)) pop();
        if (isHeading(tag) && !m_stack.empty() && isHeading(m_stack.back().tag)) pop();
        switch (tag) {
            case GUMBO_TAG_LI:
                if (topIs(GUMBO_TAG_LI)) pop();
                break;
            case GUMBO_TAG_DD:
            case GUMBO_TAG_DT:
                if (topIs(GUMBO_TAG_DD) || topIs(GUMBO_TAG_DT)) pop();
                break;
            case GUMBO_TAG_OPTION:
                if (topIs(GUMBO_TAG_OPTION)) pop();
                break;
            case GUMBO_TAG_OPTGROUP:
                if (topIs(GUMBO_TAG_OPTION)) pop();
                if (topIs(GUMBO_TAG_OPTGROUP)) pop();
                break;
            case GUMBO_TAG_A:
            case GUMBO_TAG_NOBR:
            case GUMBO_TAG_BUTTON:
                closeWithinTable(tag);
                break;
            case GUMBO_TAG_TABLE: {
                // A table straight inside a table, outside its cells, ends that one.
                const int table = nearest(GUMBO_TAG_TABLE);
                if (table >= 0 && table > nearest(GUMBO_TAG_TD) && table > nearest(GUMBO_TAG_TH) &&
                    table > nearest(GUMBO_TAG_CAPTION))
                    popTo(table);
                break;
            }
            case GUMBO_TAG_TD:
            case GUMBO_TAG_TH:
                closeWithinTable(GUMBO_TAG_TD);
                closeWithinTable(GUMBO_TAG_TH);
                break;
            case GUMBO_TAG_TR:
                closeWithinTable(GUMBO_TAG_TR);
                break;
            case GUMBO_TAG_TBODY:
            case GUMBO_TAG_THEAD:
            case GUMBO_TAG_TFOOT:
                closeWithinTable(GUMBO_TAG_TBODY);
                closeWithinTable(GUMBO_TAG_THEAD);
                closeWithinTable(GUMBO_TAG_TFOOT);
                break;
            default:
                break;
        }
    }

    // Closes the nearest open `tag` that lies inside the innermost table (or anywhere when
    // no table is open), with everything opened after it.
    void closeWithinTable(int tag) {
        const int index = nearest(tag);
        if (index >= 0 && index > nearest(GUMBO_TAG_TABLE)) popTo(index);
    }

    // Closes an open element before `at`, so that the element starting there opens beside
    // it rather than inside it: the innermost one when it can be closed early. A table's
    // parts need their inner elements where they are, and get room up to twice the cap;
    // past that the innermost table is closed.
    void makeRoomBefore(qsizetype at) {
        const int innermost = m_open.back();
        if (canCloseEarly(m_stack[std::size_t(innermost)].tag)) {
            closeEarly(innermost, at);
            return;
        }
        if (int(m_open.size()) < 2 * m_maxDepth) return;
        const std::vector<int>& tables = positionsOf(GUMBO_TAG_TABLE);
        for (auto table = tables.crbegin(); table != tables.crend(); ++table) {
            if (!m_stack[std::size_t(*table)].closedEarly) {
                closeEarly(*table, at);
                return;
            }
        }
    }

    // Writes the end tag of the open element at `index` before `at`; it and the elements
    // still open inside it are closed, and their own end tags are left out where they come.
    void closeEarly(int index, qsizetype at) {
        while (!m_open.empty() && m_open.back() >= index) {
            m_stack[std::size_t(m_open.back())].closedEarly = true;
            m_open.pop_back();
        }
        const Entry& closed = m_stack[std::size_t(index)];
        copyUpTo(at);
        m_out.append("</", 2);
        m_out.append(m_data + closed.nameAt, closed.nameLength);
        m_out.append('>');
    }

    // Leaves the page's text from `from` to `to` out.
    void leaveOut(qsizetype from, qsizetype to) {
        copyUpTo(from);
        m_copied = to;
    }

    void copyUpTo(qsizetype at) {
        if (!m_changed) {
            m_out.reserve(m_size + m_size / 8);
            m_changed = true;
        }
        m_out.append(m_data + m_copied, at - m_copied);
        m_copied = at;
    }

    void push(int tag, qsizetype nameAt, qsizetype nameLength) {
        const int index = int(m_stack.size());
        m_stack.push_back({tag, nameAt, nameLength, false});
        positionsOf(tag).push_back(index);
        m_open.push_back(index);
    }

    void pop() {
        const Entry& top = m_stack.back();
        positionsOf(top.tag).pop_back();
        if (!top.closedEarly) m_open.pop_back();
        m_stack.pop_back();
    }

    void popTo(int index) {
        while (int(m_stack.size()) > index) pop();
    }

    bool topIs(int tag) const { return !m_stack.empty() && m_stack.back().tag == tag; }

    // The index of the innermost `tag` on the stack, -1 when there is none.
    int nearest(int tag) const {
        if (std::size_t(tag) >= m_positions.size() || m_positions[std::size_t(tag)].empty())
            return -1;
        return m_positions[std::size_t(tag)].back();
    }

    bool insideForeignContent() const {
        return nearest(GUMBO_TAG_SVG) >= 0 || nearest(GUMBO_TAG_MATH) >= 0;
    }

    std::vector<int>& positionsOf(int tag) {
        if (std::size_t(tag) >= m_positions.size()) m_positions.resize(std::size_t(tag) + 1);
        return m_positions[std::size_t(tag)];
    }

    // Known tags by the parser's number; others get numbers of their own past those.
    int tagOf(qsizetype nameAt, qsizetype nameLength) {
        const GumboTag known = gumbo_tagn_enum(m_data + nameAt, unsigned(nameLength));
        if (known != GUMBO_TAG_UNKNOWN) return known;
        QByteArray name(m_data + nameAt, nameLength);
        for (char& c : name) c = asciiLower(c);
        const auto found = m_otherTags.constFind(name);
        if (found != m_otherTags.cend()) return *found;
        const int tag = GUMBO_TAG_LAST + 1 + int(m_otherTags.size());
        m_otherTags.insert(name, tag);
        return tag;
    }

    qsizetype nameLengthAt(qsizetype at) const {
        qsizetype end = at;
        while (end < m_size && !isSpace(m_data[end]) && m_data[end] != '/' && m_data[end] != '>')
            ++end;
        return end - at;
    }

    // Past the attributes and the ">" that ends the tag.
    qsizetype afterAttributes(qsizetype at, bool& selfClosing) const {
        selfClosing = false;
        while (at < m_size) {
            const char c = m_data[at];
            if (c == '>') return at + 1;
            if (c == '/') {
                if (at + 1 < m_size && m_data[at + 1] == '>') {
                    selfClosing = true;
                    return at + 2;
                }
                ++at;
                continue;
            }
            if (isSpace(c)) {
                ++at;
                continue;
            }
            ++at;  // the name's first character, which may be "="
            while (at < m_size && !isSpace(m_data[at]) && m_data[at] != '/' && m_data[at] != '>' &&
                   m_data[at] != '=')
                ++at;
            while (at < m_size && isSpace(m_data[at])) ++at;
            if (at >= m_size || m_data[at] != '=') continue;
            ++at;
            while (at < m_size && isSpace(m_data[at])) ++at;
            if (at < m_size && (m_data[at] == '"' || m_data[at] == '\'')) {
                at = after(m_data[at], at + 1);
            } else {
                while (at < m_size && !isSpace(m_data[at]) && m_data[at] != '>') ++at;
            }
        }
        return m_size;
    }

    // Where the end tag of a raw text element starts ("</script", any case, then a space,
    // "/" or ">"); the end of the page when it never comes.
    qsizetype endOfRawText(qsizetype at, qsizetype nameAt, qsizetype nameLength) const {
        while (at < m_size) {
            const auto* open = static_cast<const char*>(std::memchr(m_data + at, '<', m_size - at));
            if (!open) return m_size;
            at = open - m_data;
            const qsizetype after = at + 2 + nameLength;
            if (after < m_size && m_data[at + 1] == '/' &&
                (isSpace(m_data[after]) || m_data[after] == '/' || m_data[after] == '>')) {
                bool same = true;
                for (qsizetype i = 0; i < nameLength && same; ++i)
                    same = asciiLower(m_data[at + 2 + i]) == asciiLower(m_data[nameAt + i]);
                if (same) return at;
            }
            ++at;
        }
        return m_size;
    }

    bool startsWith(qsizetype at, const char* text) const {
        const auto length = qsizetype(std::strlen(text));
        return at + length <= m_size && std::memcmp(m_data + at, text, std::size_t(length)) == 0;
    }

    qsizetype after(char c, qsizetype at) const {
        if (at >= m_size) return m_size;
        const auto* found = static_cast<const char*>(std::memchr(m_data + at, c, m_size - at));
        return found ? found - m_data + 1 : m_size;
    }

    qsizetype afterText(const char* text, qsizetype at) const {
        const qsizetype found = m_html.indexOf(text, at);
        return found < 0 ? m_size : found + qsizetype(std::strlen(text));
    }

    const QByteArray& m_html;
    const char* m_data;
    qsizetype m_size;
    int m_maxDepth;

    std::vector<Entry> m_stack;                 // every element the page has open, outermost first
    std::vector<int> m_open;                    // the indices of those not closed by the cap
    std::vector<std::vector<int>> m_positions;  // by tag: its indices in m_stack, innermost last
    QHash<QByteArray, int> m_otherTags;

    bool m_changed = false;
    QByteArray m_out;
    qsizetype m_copied = 0;  // the page up to here is in m_out
};

}  // namespace

QByteArray CapHtmlNesting(const QByteArray& html, int maxDepth) {
    return NestingCap(html, maxDepth).run();
}
