#pragma once

// Small readers of gumbo's parse tree, shared by the parts that turn it into a WebDocument.

#include <gumbo.h>

#include <QString>

namespace htmltree {

inline bool isElement(const GumboNode* node) {
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

inline bool isHtml(const GumboNode* node, GumboTag tag) {
    return isElement(node) && node->v.element.tag == tag &&
           node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML;
}

inline const GumboVector& childrenOf(const GumboNode* node) {
    return node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
}

inline const GumboNode* child(const GumboVector& children, unsigned int i) {
    return static_cast<const GumboNode*>(children.data[i]);
}

inline QString attributeOf(const GumboNode* element, const char* name) {
    const GumboAttribute* attribute = gumbo_get_attribute(&element->v.element.attributes, name);
    return attribute ? QString::fromUtf8(attribute->value) : QString();
}

inline bool hasAttribute(const GumboNode* element, const char* name) {
    return gumbo_get_attribute(&element->v.element.attributes, name) != nullptr;
}

// The element's name as markup writes it: lower case for HTML, the parser's spelling for
// SVG and MathML, the source's for tags HTML does not know.
QString elementName(const GumboNode* node);
// An attribute's name with its namespace prefix ("xlink:href").
QString attributeName(const GumboAttribute* attribute);

inline bool isCell(const GumboNode* node) {
    return isHtml(node, GUMBO_TAG_TD) || isHtml(node, GUMBO_TAG_TH);
}

inline bool isRowGroup(const GumboNode* node) {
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

}  // namespace htmltree
