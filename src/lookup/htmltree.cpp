#include "lookup/htmltree.h"

namespace htmltree {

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

}  // namespace htmltree
