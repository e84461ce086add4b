#pragma once

// The two texts a browser gives of a part of a page: its visible text and its markup.

#include <gumbo.h>

#include <QString>

namespace htmltext {

// innerText of an element (or the document): the text a browser lays out, written back as
// lines. Blocks and rows start new lines ("\r\n"), <br> breaks one, paragraphs stand
// apart by a blank line, cells are joined by a tab, white space folds to single blanks
// (none at the start or end of a line), and a non-breaking space is a blank.
QString InnerText(const GumboNode* root);

// Appends the node's markup as a browser writes it out (its outerHTML).
void AppendMarkup(const GumboNode* node, QString& out);

}  // namespace htmltext
