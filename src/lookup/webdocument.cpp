/*
 * Parses a page with Gumbo after capping its nesting, then one depth-first walk by DocumentBuilder
 * fills a PageData: every element with its attributes, links made absolute against the page's
 * base, each table's cells, and the forms with the values their controls would send. While
 * walking, the builder keeps every form met and a stack of the forms open around the current
 * element, so a control is matched to its form by its form attribute, by ancestry or by its
 * position in the source. WebDocument holds the finished data behind a shared pointer to const, so
 * copies share one parse and setUrl copies the data before changing it.
 */
#include "lookup/webdocument.h"

#include "lookup/htmlnesting.h"
#include "lookup/htmltext.h"
#include "lookup/htmltree.h"

#include <gumbo.h>

#include <QStringList>

#include <algorithm>
#include <deque>
#include <limits>
#include <vector>

using namespace htmltree;

namespace {

// ---------------------------------------------------------------------------------------
// Forms

// application/x-www-form-urlencoded
QByteArray formEncoded(const QString& text) {
    // Works on the UTF-8 bytes: letters, digits and "*-._" stay, a space becomes '+', and every
    // other byte becomes %XX in upper-case hex, so "a b&é" gives "a+b%26%C3%A9".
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
            // High nibble then low nibble: the byte 0x2F gives "%2F".
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

// An option's value: its value attribute, else its text with white space folded.
QString optionValue(const GumboNode* option) {
    // A value attribute wins even when it is empty; otherwise only the option's direct text
    // children count, so "<option> Big  Film </option>" gives "Big Film".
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

// A select's options: its own and those of its option groups.
template <typename Visit>
void forEachOption(const GumboNode* select, const Visit& visit) {
    // Returning true only for an option group is what takes in the options listed inside a group
    // as well as the select's own.
    walkBelow(select, [&](const GumboNode* item) {
        if (isHtml(item, GUMBO_TAG_OPTION)) visit(item);
        return isHtml(item, GUMBO_TAG_OPTGROUP);
    });
}

// The name/value pairs a control sends when its form is submitted (none for buttons,
// unchecked boxes, disabled or nameless controls).
QList<QPair<QString, QString>> submittedValues(const GumboNode* control) {
    const QString name = attributeOf(control, "name");
    // Both are judged by presence, so a disabled attribute of any value disables, and an empty
    // name sends nothing.
    if (name.isEmpty() || hasAttribute(control, "disabled")) return {};
    if (isHtml(control, GUMBO_TAG_INPUT)) {
        // Read trimmed and lower-cased, so " Submit " counts as submit; a missing or unrecognised
        // type is sent like a text field, with its value attribute.
        const QString type = attributeOf(control, "type").trimmed().toLower();
        static const QStringList kNotSent = {QStringLiteral("submit"), QStringLiteral("button"),
                                             QStringLiteral("image"), QStringLiteral("reset"),
                                             QStringLiteral("file")};
        if (kNotSent.contains(type)) return {};
        const bool box = type == u"checkbox" || type == u"radio";
        if (box && !hasAttribute(control, "checked")) return {};
        QString value = attributeOf(control, "value");
        // A checked box without a value sends "on": '<input type=checkbox name=x checked>' gives
        // x=on.
        if (box && !hasAttribute(control, "value")) value = QStringLiteral("on");
        return {{name, value}};
    }
    if (isHtml(control, GUMBO_TAG_TEXTAREA)) {
        // The text is kept as the parser gave it, without folding white space as an option's text
        // is.
        QString text;
        const GumboVector& children = control->v.element.children;
        for (unsigned int i = 0; i < children.length; ++i)
            if (child(children, i)->type != GUMBO_NODE_COMMENT)
                text += QString::fromUtf8(child(children, i)->v.text.text);
        return {{name, text}};
    }
    // A select: its selected options; a single choice falls back on its first option.
    QList<QPair<QString, QString>> values;
    // Disabled options are skipped entirely. For a single select with options A, B (disabled) and
    // C, none selected sends A, and A and C both selected sends C; a multiple select with none
    // selected sends nothing.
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

// One form met in the walk: its node serves to match a control's form attribute against the form's
// id and to pop the form off the open stack when its element ends.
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
    // Holds references to the page data and the source bytes, so both must outlive the builder; it
    // is used for one build().
    DocumentBuilder(PageData& data, const QByteArray& source) : m_data(data), m_source(source) {}

    void build(const GumboOutput* output) {
        m_base = m_data.url;
        findBase(output->root);
        walk(output->root);
        // Forms are copied out only after the whole walk, because a control further on, by its
        // form attribute or its source position, can still add to a form already closed.
        for (FormInParse& form : m_forms) m_data.forms.append(form.form);
        // Only the root's direct children are searched, and a frameset stands in for the body; a
        // page with neither leaves bodyHtml and bodyText empty.
        if (const GumboNode* body = bodyOf(output->root)) {
            const GumboVector& children = body->v.element.children;
            for (unsigned int i = 0; i < children.length; ++i)
                htmltext::AppendMarkup(child(children, i), m_data.bodyHtml);
            m_data.bodyText = htmltext::InnerText(body);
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
    void findBase(const GumboNode* root) {
        // Once found, every further node returns false, so the walk stops going down; text nodes
        // are never entered. The base is itself resolved against the page's address, so a relative
        // base href works.
        bool found = false;
        walkBelow(root, [&](const GumboNode* node) {
            if (found || !isElement(node)) return false;
            if (isHtml(node, GUMBO_TAG_BASE) && hasAttribute(node, "href")) {
                m_base = m_data.url.resolved(QUrl(attributeOf(node, "href").trimmed()));
                found = true;
                return false;
            }
            return true;
        });
    }

    // Addresses are trimmed first; a base whose path is /a/b.html and the address " c.html " give
    // the path /a/c.html.
    QUrl absolute(const QString& address) const { return m_base.resolved(QUrl(address.trimmed())); }

    // Every element from the root down, in document order; the forms open around the one
    // being read are on m_openForms.
    void walk(const GumboNode* root) {
        if (!isElement(root)) return;
        // Counted first: growing a list of tens of thousands step by step costs more than
        // the count.
        m_data.all.reserve(1 + elementsBelow(root));
        // The root is read on its own because walkBelow hands over only what lies below it; the
        // second callback, for a node being left, pops the form that read() pushed for it.
        read(root);
        walkBelow(
            root,
            [this](const GumboNode* node) {
                if (!isElement(node)) return false;
                read(node);
                return true;
            },
            [this](const GumboNode* node) {
                // Only the innermost open form is compared, so just the form pushed for this very
                // node is popped.
                if (isHtml(node, GUMBO_TAG_FORM) && !m_openForms.empty() &&
                    m_openForms.back()->node == node)
                    m_openForms.pop_back();
            });
    }

    // Counts the elements below the root, not the root itself, hence the 1 + in walk().
    static qsizetype elementsBelow(const GumboNode* root) {
        qsizetype count = 0;
        walkBelow(root, [&count](const GumboNode* node) {
            if (!isElement(node)) return false;
            ++count;
            return true;
        });
        return count;
    }

    void read(const GumboNode* node) {
        // The index is taken before the append, so it is this element's place in all(), the key
        // cells() looks a table up by.
        const int index = int(m_data.all.size());
        m_data.all.append(elementOf(node));

        // An <a> or <area> without href is no link; the address is made absolute against the base
        // and kept fully encoded.
        if ((isHtml(node, GUMBO_TAG_A) || isHtml(node, GUMBO_TAG_AREA)) &&
            hasAttribute(node, "href"))
            m_data.links.append({absolute(attributeOf(node, "href")).toString(QUrl::FullyEncoded),
                                 htmltext::InnerText(node)});
        if (isHtml(node, GUMBO_TAG_TABLE)) m_data.tableCells.insert(index, cellsOf(node));
        // Pushed before the element's children are read, so the controls inside the form find it
        // on the stack.
        if (isHtml(node, GUMBO_TAG_FORM)) m_openForms.push_back(startForm(node));
        if (isControl(node)) {
            FormInParse* ancestorForm = m_openForms.empty() ? nullptr : m_openForms.back();
            if (FormInParse* owner = ownerOf(node, ancestorForm))
                owner->form.fields.append(submittedValues(node));
        }
    }

    static WebElement elementOf(const GumboNode* node) {
        WebElement element;
        element.tagName = tagNameOf(node);
        const GumboVector& attributes = node->v.element.attributes;
        if (attributes.length > 0) element.attributes.reserve(attributes.length);
        for (unsigned int i = 0; i < attributes.length; ++i) {
            const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
            // Names are lower-cased, matching WebElement::attribute, which lower-cases the name it
            // is asked for.
            element.attributes.insert(attributeName(attribute).toLower(),
                                      QString::fromUtf8(attribute->value));
        }
        return element;
    }

    // forEachRow and isCell decide which rows and cells are this table's; each cell's innerText is
    // one entry, in row order.
    QStringList cellsOf(const GumboNode* table) {
        QStringList cells;
        forEachRow(table, [&](const GumboNode* row) {
            const GumboVector& children = row->v.element.children;
            for (unsigned int i = 0; i < children.length; ++i)
                if (isCell(child(children, i)))
                    cells.append(htmltext::InnerText(child(children, i)));
        });
        return cells;
    }

    FormInParse* startForm(const GumboNode* node) {
        FormInParse form;
        form.node = node;
        // The lower-cased copy is made once, and only for a page that has a form; the search finds
        // the first "</form" after this form's start tag in any letter case, and without one
        // sourceEnd stays at the maximum, so the form reaches to the end of the page.
        if (m_lowerSource.isEmpty()) m_lowerSource = m_source.toLower();
        const qsizetype end = m_lowerSource.indexOf("</form", node->v.element.start_pos.offset);
        if (end >= 0) form.sourceEnd = end;
        // A missing method or any other than POST, in any letter case, becomes GET.
        const QString method = attributeOf(node, "method").trimmed().toUpper();
        form.form.method = method == u"POST" ? QStringLiteral("POST") : QStringLiteral("GET");
        // A missing or empty action resolves to the base address itself.
        form.form.action = absolute(attributeOf(node, "action"));
        m_forms.push_back(form);
        // The deque keeps this address valid while later forms are added, which the open stack and
        // ownerOf rely on.
        return &m_forms.back();
    }

    // The form a control sends its value with: the one its form attribute names, else the
    // form it sits in, else the form still open in the source where the control stands.
    FormInParse* ownerOf(const GumboNode* control, FormInParse* ancestorForm) {
        if (hasAttribute(control, "form")) {
            // A form attribute naming no known form's id sends nothing, even for a control that
            // sits inside a form.
            const QString id = attributeOf(control, "form");
            for (FormInParse& form : m_forms)
                if (attributeOf(form.node, "id") == id) return &form;
            return nullptr;
        }
        if (ancestorForm) return ancestorForm;
        // Falls back on the latest form that starts before the control, which owns it only if the
        // control starts before that form's "</form": a form at offset 100 ending at 900 takes a
        // control at 500 that the parser placed outside it, but not one at 950.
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
    std::deque<FormInParse> m_forms;        // stable addresses while the walk adds to it
    std::vector<FormInParse*> m_openForms;  // the forms around the element read, innermost last
};

}  // namespace

// Data is PageData itself, so the builder in the anonymous namespace can fill it without knowing
// WebDocument.
struct WebDocument::Data : PageData {};

// ---------------------------------------------------------------------------------------

void WebForm::setValue(const QString& name, const QString& value) {
    // Changes only the first field of that name, so further fields of the same name, as from a
    // multiple select, keep theirs; a new name is added at the end.
    for (auto& field : fields) {
        if (field.first == name) {
            field.second = value;
            return;
        }
    }
    fields.append({name, value});
}

// Fields in order, joined by '&', each as encoded name=value: q=Alien and y=1979 give
// "q=Alien&y=1979"; no fields give an empty body.
QByteArray WebForm::postBody() const {
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty()) body += '&';
        body += formEncoded(name) + '=' + formEncoded(value);
    }
    return body;
}

QUrl WebForm::submitUrl() const {
    // An exact match is enough because startForm only ever stores "POST" or "GET".
    if (method == u"POST") return action;
    QUrl url = action;
    // StrictMode keeps the percent escapes as formEncoded wrote them; the form's fields replace
    // any query the action had.
    url.setQuery(QString::fromLatin1(postBody()), QUrl::StrictMode);
    return url;
}

WebDocument::WebDocument() {
    // Every default-made document shares one empty Data, so m_data is never null and an empty
    // document costs no allocation.
    static const auto empty = std::make_shared<const Data>();
    m_data = empty;
}
WebDocument::~WebDocument() = default;
WebDocument::WebDocument(const WebDocument&) = default;
WebDocument& WebDocument::operator=(const WebDocument&) = default;

WebDocument WebDocument::Parse(const QByteArray& html, const QUrl& url) {
    // The builder reads the capped bytes, the same Gumbo parsed, so the source offsets Gumbo
    // reports match the text startForm and ownerOf search.
    const QByteArray capped = CapHtmlNesting(html);
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;  // the parse errors are of no interest and cost time
    GumboOutput* output =
        gumbo_parse_with_options(&options, capped.constData(), size_t(capped.size()));
    auto data = std::make_shared<Data>();
    data->url = url;
    DocumentBuilder(*data, capped).build(output);
    // Freed only after build(), because the builder reads nodes and strings owned by Gumbo's
    // output; the page data keeps its own copies.
    gumbo_destroy_output(&options, output);
    WebDocument document;
    document.m_data = std::move(data);
    return document;
}

bool WebDocument::isEmpty() const {
    // True for a default-made document, which shares the empty Data.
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
// An index that is not a table's, or lies out of range, gives an empty list.
QStringList WebDocument::cells(int elementIndex) const {
    return m_data->tableCells.value(elementIndex);
}
// Returned by value, so a caller can call setValue on its copy without changing the document.
QList<WebForm> WebDocument::forms() const {
    return m_data->forms;
}
QString WebDocument::bodyInnerHtml() const {
    return m_data->bodyHtml;
}
QString WebDocument::bodyInnerText() const {
    return m_data->bodyText;
}
