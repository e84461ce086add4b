/*
 * Reads an exported page's HTML with gumbo into a PageDocument in one walk below the document
 * node. Each <a> yields its attributes and text, each <script> its src and text, each <h2> its
 * text and <body> the whole text, while the first <table> reached is only remembered. After the
 * walk that table's rows are read through htmltree::forEachRow. Every string is copied into a
 * QString before the gumbo output is destroyed, so the result holds nothing of the parse tree.
 */
#include "pagedocument.h"

#include "lookup/htmltree.h"

namespace {

// Joins the text of every text and whitespace node below `node`, in walk order. The callback
// answers true only for element nodes.
QString TextBelow(const GumboNode* node) {
    QString text;
    htmltree::walkBelow(node, [&text](const GumboNode* n) {
        if (n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_WHITESPACE)
            text += QString::fromUtf8(n->v.text.text);
        return htmltree::isElement(n);
    });
    return text;
}

}  // namespace

PageDocument PageDocument::Parse(const QByteArray& html) {
    PageDocument page;
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html.constData(),
                                                   static_cast<size_t>(html.size()));
    // Only the first table the walk reaches is kept; the `!outerTable` test lets later tables,
    // nested ones included, pass by.
    const GumboNode* outerTable = nullptr;
    htmltree::walkBelow(output->document, [&](const GumboNode* node) {
        if (htmltree::isHtml(node, GUMBO_TAG_A)) {
            Link link;
            const GumboVector& attributes = node->v.element.attributes;
            for (unsigned int i = 0; i < attributes.length; ++i) {
                const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
                // QHash::insert replaces an existing key, so a name that comes twice keeps the
                // value read last.
                link.attributes.insert(QString::fromUtf8(attribute->name),
                                       QString::fromUtf8(attribute->value));
            }
            link.text = TextBelow(node);
            page.links.push_back(link);
        } else if (htmltree::isHtml(node, GUMBO_TAG_SCRIPT)) {
            page.scripts.push_back({htmltree::attributeOf(node, "src"), TextBelow(node)});
        } else if (htmltree::isHtml(node, GUMBO_TAG_H2)) {
            page.headings << TextBelow(node);
        } else if (htmltree::isHtml(node, GUMBO_TAG_TABLE) && !outerTable) {
            outerTable = node;
        } else if (htmltree::isHtml(node, GUMBO_TAG_BODY)) {
            page.text = TextBelow(node);
        }
        return htmltree::isElement(node);
    });
    if (outerTable)
        htmltree::forEachRow(outerTable,
                             [&page](const GumboNode* row) { page.rowTexts << TextBelow(row); });
    // Safe only because every value taken from the tree is already copied into `page` above.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return page;
}
