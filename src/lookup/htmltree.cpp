/*
 * Gives the names of gumbo elements and attributes the way a browser would spell them. Known HTML
 * tags are looked up in two cached tables of lower- and upper-case names indexed by GumboTag, so a
 * page's repeated tags do not build new strings. SVG names are spelled with their mixed case, and
 * unknown tags are spelled from the source text. Attribute names get back the namespace prefix
 * that the parser removed.
 */
#include "lookup/htmltree.h"

#include <vector>

namespace htmltree {

namespace {

// The names of the tags HTML knows, made once: a page names the same few thousands of times.
const std::vector<QString>& knownNames(bool upperCase) {
    static const auto make = [](bool upper) {
        std::vector<QString> names;
        // One name is stored per tag value, in tag order, so the value itself indexes the table.
        // GUMBO_TAG_UNKNOWN has no entry, and callers check for it first.
        for (int tag = 0; tag < GUMBO_TAG_UNKNOWN; ++tag) {
            const QString name = QString::fromUtf8(gumbo_normalized_tagname(GumboTag(tag)));
            names.push_back(upper ? name.toUpper() : name);
        }
        return names;
    };
    // Each table is built once, on first use. Function-local statics are initialised safely even
    // when several threads reach them.
    static const std::vector<QString> lower = make(false);
    static const std::vector<QString> upper = make(true);
    return upperCase ? upper : lower;
}

bool isKnownHtml(const GumboElement& element) {
    return element.tag != GUMBO_TAG_UNKNOWN && element.tag_namespace == GUMBO_NAMESPACE_HTML;
}

}  // namespace

QString elementName(const GumboNode* node) {
    const GumboElement& element = node->v.element;
    if (isKnownHtml(element)) return knownNames(false)[std::size_t(element.tag)];
    if (element.tag != GUMBO_TAG_UNKNOWN) {
        if (element.tag_namespace == GUMBO_NAMESPACE_SVG) {
            GumboStringPiece name = element.original_tag;
            // The original tag text includes its angle brackets. This call cuts it down to just
            // the name, such as "clipPath" as written in the source.
            gumbo_tag_from_original_text(&name);
            // Null for SVG names that have no mixed-case spelling. In that case the name falls
            // through to gumbo's lower-case one.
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

QString tagNameOf(const GumboNode* node) {
    const GumboElement& element = node->v.element;
    if (isKnownHtml(element)) return knownNames(true)[std::size_t(element.tag)];
    const QString name = elementName(node);
    return element.tag_namespace == GUMBO_NAMESPACE_HTML ? name.toUpper() : name;
}

QString attributeName(const GumboAttribute* attribute) {
    const QString name = QString::fromUtf8(attribute->name);
    switch (attribute->attr_namespace) {
        case GUMBO_ATTR_NAMESPACE_XLINK:
            return QStringLiteral("xlink:") + name;
        case GUMBO_ATTR_NAMESPACE_XML:
            return QStringLiteral("xml:") + name;
        case GUMBO_ATTR_NAMESPACE_XMLNS:
            // A bare xmlns attribute keeps its plain name, and only other names in this namespace
            // get the "xmlns:" prefix.
            return name == u"xmlns" ? name : QStringLiteral("xmlns:") + name;
        default:
            return name;
    }
}

}  // namespace htmltree
