/*
 * Tests CapHtmlNesting with a cap of three. Pages that nest no deeper come back byte for byte. A
 * deeper element is moved out to open beside the innermost one allowed, and every byte of content
 * is kept.
 */
#include "lookup/htmlnesting.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlNestingCap, PagesWithinTheCapComeBackUnchanged) {
    // Each nests at most three deep once the elements the parser closes by itself are closed.
    const char* const pages[] = {
        "<div><div><div>x</div></div></div>",
        "<ul><li>a<li>b<li>c<li>d</ul>",
        "<p>a<p>b<p>c<p>d<div>e</div>",
        "<dl><dt>a<dd>b<dt>c<dd>d</dl>",
        "<table><tr><td>a<td>b<tr><td>c<tr><th>d</table>",
        "<select><option>a<option>b<optgroup><option>c<option>d</select>",
        "<a href=1>a<a href=2>b<a href=3>c<a href=4>d",
        "<form><form><form><form></form>",
        "<b><script>'<div><div><div><div>'</script><style>p{}</STYLE ></b>",
        "<!-- <div><div><div><div> --><!DOCTYPE html><?php <div><div> ?>",
        "<div title=\"<div><div><div>\" class='<div>'><img src=a><br><input>x</div>",
        "<svg><g><circle/><circle/><circle/><circle/></g></svg>",
        "<textarea><div><div><div><div></textarea>",
    };
    // The pages cover elements the parser closes or ignores by itself, void and self-closed
    // elements, and tags inside script, style, textarea, comments, attributes and processing
    // instructions, none of which may count as nesting.
    for (const char* page : pages)
        EXPECT_EQ(CapHtmlNesting(QByteArray(page), 3), QByteArray(page)) << page;
}

TEST(HtmlNestingCap, DeeperElementsOpenBesideTheInnermostAndNothingIsLeftOut) {
    struct Case {
        const char* page;
        const char* capped;
    };
    // In the first case the fourth div would pass the cap, so a closing tag for the third is put
    // before it and one closing tag at the end is dropped; both texts hold four closing tags. The
    // last case shows each further level opening beside the one before.
    const Case cases[] = {
        {"<div><div><div><div>x</div></div></div></div>y",
         "<div><div><div></div><div>x</div></div></div>y"},
        {"<DIV><div><div id=3><span a='>'>x</span></div></div></DIV>",
         "<DIV><div><div id=3></div><span a='>'>x</span></div></DIV>"},
        // A table keeps its rows and cells, which open past the cap.
        {"<div><div><div><table><tr><td><b>x</b></td></tr></table></div></div></div>",
         "<div><div><div></div><table><tr><td><b>x</b></td></tr></table></div></div>"},
        {"<svg><g><g><g><rect/>x</g></g></g></svg>", "<svg><g><g></g><g><rect/>x</g></g></svg>"},
        // Never closed: nothing to leave out.
        {"<i><i><i><i><i>x", "<i><i><i></i><i></i><i>x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CapHtmlNesting(QByteArray(c.page), 3), c.capped) << c.page;
}

}  // namespace
