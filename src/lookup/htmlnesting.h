#pragma once

// A cap on how deeply a page's elements nest before it is parsed.
//
// The HTML parser looks through the elements open around the one it reads for most tags,
// so a page of elements nested many thousand deep (a quarter megabyte of "<div>" is fifty
// thousand) takes time that grows with the square of its size. Browsers cap the nesting;
// so does this. An element that would open deeper than the cap first closes the innermost
// open element, so it stands beside that one instead of inside it, and the end tags of the
// elements closed that way are left out where they come. Nothing of the page is dropped:
// every element, text and attribute is still there, only less deeply nested.

#include <QByteArray>

// Far deeper than any page a person reads (shop pages nest a few dozen elements), and well
// below what browsers allow (512 and more), because the parser here looks through every
// open element again for most tags: past the cap each tag costs time in proportion to it.
inline constexpr int kMaxHtmlNesting = 128;

// The page's markup with its nesting capped at `maxDepth` open elements. A page that stays
// within the cap comes back unchanged.
QByteArray CapHtmlNesting(const QByteArray& html, int maxDepth = kMaxHtmlNesting);
