#pragma once

// Small readers of gumbo's parse tree, shared by the parts that turn it into a WebDocument.

#include <gumbo.h>

#include <QString>

#include <cstddef>
#include <utility>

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

inline const GumboNode* firstChildOf(const GumboNode* node) {
    if (!isElement(node) && node->type != GUMBO_NODE_DOCUMENT) return nullptr;
    const GumboVector& children = childrenOf(node);
    return children.length > 0 ? child(children, 0) : nullptr;
}

inline const GumboNode* nextSiblingOf(const GumboNode* node) {
    if (!node->parent) return nullptr;
    const GumboVector& siblings = childrenOf(node->parent);
    const std::size_t next = node->index_within_parent + 1;
    return next < siblings.length ? child(siblings, static_cast<unsigned int>(next)) : nullptr;
}

// Visits every node below `root` in document order without recursion, so that no page
// is deep enough to exhaust the stack. `enter(node)` comes first and says whether to go
// into the node's children; for a node it went into, `leave(node)` follows its children.
template <typename Enter, typename Leave>
void walkBelow(const GumboNode* root, Enter&& enter, Leave&& leave) {
    const GumboNode* node = firstChildOf(root);
    while (node) {
        if (enter(node)) {
            if (const GumboNode* first = firstChildOf(node)) {
                node = first;
                continue;
            }
            leave(node);
        }
        // Up until there is a next sibling, leaving every parent on the way.
        for (;;) {
            if (const GumboNode* next = nextSiblingOf(node)) {
                node = next;
                break;
            }
            node = node->parent;
            if (!node || node == root) return;
            leave(node);
        }
    }
}

template <typename Enter>
void walkBelow(const GumboNode* root, Enter&& enter) {
    walkBelow(root, std::forward<Enter>(enter), [](const GumboNode*) {});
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
// The element's tagName as a browser gives it: upper case for HTML, as written otherwise.
QString tagNameOf(const GumboNode* node);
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

// Whether an HTML element of this tag never has content or an end tag ("<br>", "<img>").
inline bool isVoidTag(GumboTag tag) {
    switch (tag) {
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

}  // namespace htmltree
