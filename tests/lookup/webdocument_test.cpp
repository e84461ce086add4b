/*
 * Tests WebDocument, which parses an HTML page against its address and gives its elements in
 * document order, links made absolute, forms with the values a browser would send, the cell texts
 * of each table, and the body as rewritten markup and as laid-out text. The helpers parse a
 * snippet at kPageUrl so relative addresses resolve against it, and indexOfId turns an element id
 * into the index that cells() takes. Later tests feed messy, deeply nested or large markup and
 * expect the same reading a browser would give. A form's values can also be changed and turned
 * into a GET address or a POST body.
 */
#include "lookup/webdocument.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

#include <algorithm>

// Failures show the text rather than its bytes.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

namespace {

// The address every sample is parsed at. Without a base element, 'v4_item.asp' resolves under
// /Exec/ and '/x' from the site root.
const QUrl kPageUrl(QStringLiteral("http://shop.example/Exec/v4_item.asp?item_id=7"));

// Defaults to kPageUrl so relative links in the samples resolve against the same page.
WebDocument parse(const char* html, const QUrl& url = kPageUrl) {
    return WebDocument::Parse(QByteArray(html), url);
}

// The laid-out body text of a snippet, which the text cases compare against.
QString text(const char* html) {
    return parse(html).bodyInnerText();
}

// Builds a QStringList from UTF-8 literals so expectations can hold non-ASCII text.
QStringList list(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* item : items) out << QString::fromUtf8(item);
    return out;
}

using Fields = QList<QPair<QString, QString>>;
// Ordered name/value pairs. Whole lists are compared, so both the order of the fields and
// duplicate names matter.
Fields fields(std::initializer_list<std::pair<const char*, const char*>> items) {
    Fields out;
    for (const auto& [name, value] : items)
        out.append({QString::fromUtf8(name), QString::fromUtf8(value)});
    return out;
}

// Linear search of all() for an id, returning -1 when nothing matches; cells() takes this index,
// not the id.
int indexOfId(const WebDocument& page, const QString& id) {
    for (int i = 0; i < page.all().size(); ++i)
        if (page.all()[i].id() == id) return i;
    return -1;
}

// A default-built document has no elements, links, forms or cells, and null strings for its markup
// and text.
TEST(WebDocumentParse, EmptyDocumentHasNothing) {
    const WebDocument empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.links().isEmpty());
    EXPECT_TRUE(empty.all().isEmpty());
    EXPECT_TRUE(empty.forms().isEmpty());
    EXPECT_TRUE(empty.cells(0).isEmpty());
    EXPECT_EQ(empty.bodyInnerHtml(), QString());
    EXPECT_EQ(empty.bodyInnerText(), QString());

    // Setting the address on a copy leaves the copy empty and the original unaddressed, so the
    // address is not content.
    WebDocument addressed = empty;
    addressed.setUrl(kPageUrl);
    EXPECT_EQ(addressed.url(), kPageUrl);
    EXPECT_TRUE(addressed.isEmpty());
    EXPECT_EQ(empty.url(), QUrl());  // the copy it came from is untouched
}

// Only anchors and areas that have an href count as links. The entity in an href is decoded,
// blanks around it are trimmed and '..' is resolved. Link text folds inner tags and line breaks
// into single spaces and is trimmed, and an image-only link has empty text.
TEST(WebDocumentParse, LinksAreAbsoluteWithTheirVisibleText) {
    const WebDocument page = parse(
        "<a name=top>no href</a>"
        "<A HREF=\"v4_item.asp?item_id=12&amp;tab=2\">The <B>Birds</B>\n  (Widescreen)</A>"
        "<a href='/Exec/v2_category.asp?cat=1'> Horror </a>"
        "<a href=\"http://other.example/x\"><img src=a.gif></a>"
        "<map><area href=\"area.asp\"></map>"
        "<a href=\"  ../up.asp \">Up</a>");
    const QList<WebLink>& links = page.links();
    // Five links from six elements, because the name-only anchor has no href.
    ASSERT_EQ(links.size(), 5);
    EXPECT_EQ(links[0].href,
              QStringLiteral("http://shop.example/Exec/v4_item.asp?item_id=12&tab=2"));
    EXPECT_EQ(links[0].text, QStringLiteral("The Birds (Widescreen)"));
    EXPECT_EQ(links[1].href, QStringLiteral("http://shop.example/Exec/v2_category.asp?cat=1"));
    EXPECT_EQ(links[1].text, QStringLiteral("Horror"));
    EXPECT_EQ(links[2].href, QStringLiteral("http://other.example/x"));
    EXPECT_EQ(links[2].text, QString());
    EXPECT_EQ(links[3].href, QStringLiteral("http://shop.example/Exec/area.asp"));
    EXPECT_EQ(links[4].href, QStringLiteral("http://shop.example/up.asp"));
}

// A base element replaces the page address when relative hrefs are resolved.
TEST(WebDocumentParse, BaseElementDecidesWhereLinksPoint) {
    const WebDocument page =
        parse("<head><base href=\"http://cdn.example/pages/\"></head><a href=\"item.asp\">x</a>");
    ASSERT_EQ(page.links().size(), 1);
    EXPECT_EQ(page.links()[0].href, QStringLiteral("http://cdn.example/pages/item.asp"));
}

// The parser adds the implied HTML, HEAD, BODY and TBODY elements, so the table is at index 3 and
// its cell at 6. Tag names come out upper case, unknown tags included. Attribute names are stored
// lower case and looked up in any case, while values keep their case.
TEST(WebDocumentParse, AllElementsInOrderWithUpperCaseNamesAndLowerCaseAttributes) {
    const WebDocument page =
        parse("<TABLE ID=\"Main\" Border=0><tr><TD Class=x>a</td></TABLE><my-widget id=w>");
    QStringList names;
    for (const WebElement& element : page.all()) names << element.tagName;
    EXPECT_EQ(names, list({"HTML", "HEAD", "BODY", "TABLE", "TBODY", "TR", "TD", "MY-WIDGET"}));
    const WebElement& table = page.all()[3];
    EXPECT_EQ(table.id(), QStringLiteral("Main"));
    EXPECT_EQ(table.attribute(QStringLiteral("BORDER")), QStringLiteral("0"));
    EXPECT_TRUE(table.attributes.contains(QStringLiteral("border")));
    EXPECT_EQ(page.all()[6].attribute(QStringLiteral("class")), QStringLiteral("x"));
    EXPECT_EQ(page.all()[7].id(), QStringLiteral("w"));
}

// cells() gives the text of a table's own cells, header cells included, in row order. A nested
// table is only text inside the outer cell, with its cells joined by a tab.
TEST(WebDocumentParse, TableCellsAreItsOwnInRowOrder) {
    const WebDocument page = parse(
        "<table id=outer>"
        "<thead><tr><th>Title</th><th> Year </th></tr></thead>"
        "<tr><td>Alien</td><td><table id=inner><tr><td>nested 1</td><td>nested 2</td></tr>"
        "</table></td></tr>"
        "<tr><td><b>Synopsis</b></td><td></td></tr>"
        "</table><p id=notatable>x</p>");
    const int outer = indexOfId(page, QStringLiteral("outer"));
    const int inner = indexOfId(page, QStringLiteral("inner"));
    // Blanks around ' Year ' are trimmed, and the empty cell stays as an empty string so positions
    // keep.
    EXPECT_EQ(page.cells(outer),
              list({"Title", "Year", "Alien", "nested 1\tnested 2", "Synopsis", ""}));
    EXPECT_EQ(page.cells(inner), list({"nested 1", "nested 2"}));
    // An element that is not a table, or an index past the end, gives an empty list.
    EXPECT_TRUE(page.cells(indexOfId(page, QStringLiteral("notatable"))).isEmpty());
    EXPECT_TRUE(page.cells(9999).isEmpty());
}

// Disabled controls, unchecked boxes and radios, submit, image and button controls are left out. A
// checked box without a value sends 'on', the checked radio and selected option win, an option
// without a value sends its text with blanks folded, and a textarea keeps its line break.
TEST(WebDocumentParse, FormsSendTheirSuccessfulControls) {
    const WebDocument page = parse(
        "<form name=search action=\"/Exec/search.asp\" method=post>"
        "<input name=words value=\"old value\">"
        "<input type=hidden name=site_id value=4>"
        "<input type=password name=pw value=secret>"
        "<input type=checkbox name=kept checked>"
        "<input type=checkbox name=dropped value=1>"
        "<input type=radio name=kind value=dvd>"
        "<input type=radio name=kind value=bluray checked>"
        "<input type=submit name=go value=Go>"
        "<input type=image name=img src=go.gif>"
        "<input name=off value=1 disabled>"
        "<select name=sort><option value=a>A<option value=b selected>B</select>"
        "<select name=first><option>  First   choice </option><option>Second</select>"
        "<textarea name=note>two\nlines</textarea>"
        "<button name=btn value=1>Press</button>"
        "</form>"
        "<form><input name=q value=x></form>");
    const QList<WebForm> forms = page.forms();
    ASSERT_EQ(forms.size(), 2);
    const WebForm& search = forms[0];
    // The method written as 'post' comes back upper case, and the action is resolved against the
    // page.
    EXPECT_EQ(search.method, QStringLiteral("POST"));
    EXPECT_EQ(search.action, QUrl(QStringLiteral("http://shop.example/Exec/search.asp")));
    EXPECT_EQ(search.fields, fields({{"words", "old value"},
                                     {"site_id", "4"},
                                     {"pw", "secret"},
                                     {"kept", "on"},
                                     {"kind", "bluray"},
                                     {"sort", "b"},
                                     {"first", "First choice"},
                                     {"note", "two\nlines"}}));
    // A form without action or method gets the page's own address with GET.
    EXPECT_EQ(forms[1].method, QStringLiteral("GET"));
    // With GET the fields become the query of the page's own address, which replaces its item_id
    // query.
    EXPECT_EQ(forms[1].submitUrl(),
              QUrl(QStringLiteral("http://shop.example/Exec/v4_item.asp?q=x")));
}

// setValue replaces an existing field in place and appends a new one, so 'site' keeps first
// position with 68. Encoding percent-escapes '&', '=', '/' and '+', turns spaces into '+', and
// writes é as its UTF-8 bytes C3 A9.
TEST(WebDocumentParse, SubmitBuildsTheRequestFromTheValues) {
    WebForm form;
    form.action = QUrl(QStringLiteral("http://shop.example/find.asp?old=1#top"));
    form.method = QStringLiteral("GET");
    form.fields = {{QStringLiteral("site"), QStringLiteral("4")}};
    form.setValue(QStringLiteral("words"), QStringLiteral("R&B = soul/funk é+"));
    form.setValue(QStringLiteral("site"), QStringLiteral("68"));

    const QByteArray encoded = "site=68&words=R%26B+%3D+soul%2Ffunk+%C3%A9%2B";
    EXPECT_EQ(form.postBody(), encoded);
    // For GET the encoded fields replace the action's old query, and its fragment stays.
    EXPECT_EQ(form.submitUrl().toEncoded(),
              QByteArray("http://shop.example/find.asp?") + encoded + "#top");

    form.method = QStringLiteral("POST");
    // For POST the address is the action unchanged and the same body is sent.
    EXPECT_EQ(form.submitUrl(), form.action);
    EXPECT_EQ(form.postBody(), encoded);
}

TEST(WebDocumentParse, ControlsOfAFormBetweenTableRowsStillBelongToIt) {
    // The parser closes such a form at once; a browser still sends the controls that follow
    // up to its end tag.
    const WebDocument page = parse(
        "<table><form action=\"/find.asp\"><tr><td><input name=words value=x>"
        "<input type=hidden name=site value=4></td></tr></form></table>"
        "<input name=outside value=y>");
    // Both controls up to the form's end tag belong to it; the input after the table does not.
    ASSERT_EQ(page.forms().size(), 1);
    EXPECT_EQ(page.forms()[0].fields, fields({{"words", "x"}, {"site", "4"}}));
}

// The body is written out with lower-case tags and double-quoted attribute values, inner quotes
// escaped. Entities stay escaped, the comment is kept, script text stays raw, and end tags are
// added for the unclosed p and font.
TEST(WebDocumentParse, BodyMarkupIsWrittenOutCleanly) {
    const WebDocument page = parse(
        "<html><head><title>t</title></head><BODY>"
        "<B>Label:</B>&nbsp;R&amp;B &lt;live&gt;<BR>"
        "<IMG SRC=cover.jpg ALT='say \"hi\"' width=10>"
        "<!-- note --><p>one<p>two<Font COLOR=red>unclosed"
        "<script>if (a < b && c) x();</script>"
        "</BODY></html>");
    EXPECT_EQ(page.bodyInnerHtml(),
              QStringLiteral("<b>Label:</b>&nbsp;R&amp;B &lt;live&gt;<br>"
                             "<img src=\"cover.jpg\" alt=\"say &quot;hi&quot;\" width=\"10\">"
                             "<!-- note --><p>one</p><p>two<font color=\"red\">unclosed"
                             "<script>if (a < b && c) x();</script></font></p>"));
}

// Text is laid out as a browser does: blanks fold, br gives CRLF, blocks start lines, paragraphs
// are set off by an empty line, cells are tab-separated and rows end lines. Hidden content,
// script, style, noscript, head, form controls and comments give no text.
TEST(WebDocumentParse, BodyTextAsABrowserLaysItOut) {
    struct Case {
        const char* what;
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        {"white space folds", "  one \n\t two   <b> three </b> four  ", "one two three four"},
        {"line break", "one<br>two <br> three<br>", "one\r\ntwo\r\nthree\r\n"},
        {"blocks start lines", "a<div>b</div>c<div><div>d</div></div>", "a\r\nb\r\nc\r\nd"},
        {"paragraphs stand apart", "<p>one</p><p>two</p>three", "one\r\n\r\ntwo\r\n\r\nthree"},
        {"headings and list items", "<h1>T</h1><ul><li>a<li>b</ul>", "T\r\na\r\nb"},
        {"cells are tab separated, rows are lines",
         "<table><tr><td> a </td><td>b</td></tr><tr><td></td><td>d</td></tr></table>",
         "a\tb\r\n\td"},
        {"text around a table", "x<table><tr><td>a</td></tr></table>y", "x\r\na\r\ny"},
        {"script, style, noscript and head are not text",
         "<head><title>T</title><style>p{}</style></head>a<script>var b=1;</script>"
         "<noscript>c</noscript><style>x{}</style>d",
         "ad"},
        {"hidden elements are not text",
         "a<span style=\"display: none\">b</span><div hidden>c</div>d", "ad"},
        {"non-breaking spaces are blanks and do not fold", "a&nbsp;&nbsp;b &nbsp;c", "a  b  c"},
        {"entities are characters", "R&amp;B &lt;3 &eacute;", "R&B <3 é"},
        {"preformatted text keeps its lines", "<pre>a  b\nc</pre>", "a  b\r\nc"},
        {"form controls show no text", "a<input value=x><select><option>o</select>b", "ab"},
        {"comments are not text", "a<!-- b -->c", "ac"},
        {"empty body", "", ""},
    };
    // Every case is checked, and the 'what' text names any that fails.
    for (const Case& c : cases) EXPECT_EQ(text(c.html), QString::fromUtf8(c.text)) << c.what;
}

TEST(WebDocumentParse, TextOfTheSiteSectionsTheReadersCountIn) {
    // The features reader counts from "Features:" to the line before "Video:".
    const QString body = text(
        "<td><b>Special Features:</b><br><br>Commentary<br>Trailer<br><br>\n"
        "      <b>Video:</b> Widescreen 2.35:1<br><b>Audio:</b> English</td>");
    // Two br give an empty line. The newline and indent before 'Video:' fold away after the break,
    // so 'Video:' starts its line with no blank.
    EXPECT_EQ(body, QStringLiteral("Special Features:\r\n\r\nCommentary\r\nTrailer\r\n\r\n"
                                   "Video: Widescreen 2.35:1\r\nAudio: English"));
}

// Broken markup is repaired: a new TD or TR closes the open cell or row, overlapping b and i keep
// every word, and an anchor opened inside another closes the first, giving two links. Entities
// without a semicolon and numeric ones are decoded, while an unknown one stays as written.
TEST(WebDocumentParse, MessyMarkupParsesAsABrowserWould) {
    const WebDocument page = parse(
        "<TABLE><TR><TD>one<TD>two<TR><TD>three</TABLE>"
        "<p><b>bold <i>both</b> italic</i></p>"
        "<a href=a.asp>first<a href=b.asp>second</a>"
        "<div>&copy 2005 &amp &unknown; &#169; &#xE9;</div>");
    EXPECT_EQ(page.links().size(), 2);
    EXPECT_EQ(page.links()[0].text, QStringLiteral("first"));
    EXPECT_EQ(page.links()[1].text, QStringLiteral("second"));
    // The repaired table reads 'one', tab, 'two', then 'three' on the next line, and the paragraph
    // stands apart with empty lines.
    EXPECT_EQ(page.bodyInnerText(),
              QStringLiteral("one\ttwo\r\nthree\r\n\r\nbold both italic\r\n\r\nfirstsecond\r\n"
                             "© 2005 & &unknown; © é"));
}

// A page whose content sits inside `depth` wrappers, with content before and after them.
QByteArray nestedPage(int depth, const QByteArray& open, const QByteArray& close) {
    // A link before the wrappers makes the deep link the second entry in links().
    QByteArray html = "<body><a href=\"/top\">top</a>";
    html += open.repeated(depth);
    html +=
        "<table id=deep><tr><td>cell one<td><a href=\"/deep?x=1\">deepest</a></table>"
        "<form action=\"/send\"><input name=q value=v></form>";
    // With an empty close string nothing is closed, so the 'after' paragraph ends up inside the
    // wrappers.
    html += close.repeated(depth);
    html += "<p>after</p>";
    return html;
}

// Counts elements whose tag name matches exactly, and tag names are upper case.
int countOf(const WebDocument& page, const QString& tagName) {
    return int(
        std::count_if(page.all().cbegin(), page.all().cend(),
                      [&](const WebElement& element) { return element.tagName == tagName; }));
}

// At 50000 wrappers deep every wrapper element must still be kept, and links, cells, forms and
// text must match a page only three deep.
TEST(WebDocumentParse, DeeplyNestedPageKeepsEveryElementAndReadsLikeAShallowOne) {
    struct Case {
        const char* open;
        const char* close;
        const char* tagName;
    };
    const Case cases[] = {
        {"<div>", "</div>", "DIV"},
        {"<div>", "", "DIV"},  // never closed, as in a page cut short
        {"<span>", "</span>", "SPAN"},
        {"<b>", "</b>", "B"},
    };
    constexpr int kDepth = 50000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open + std::string(c.close));
        // The three-deep page is the reference the deep page's text is compared with.
        const WebDocument shallow = WebDocument::Parse(nestedPage(3, c.open, c.close), kPageUrl);
        const WebDocument deep = WebDocument::Parse(nestedPage(kDepth, c.open, c.close), kPageUrl);

        EXPECT_EQ(countOf(deep, QString::fromLatin1(c.tagName)), kDepth);
        ASSERT_EQ(deep.links().size(), 2);
        EXPECT_EQ(deep.links()[1].href, QStringLiteral("http://shop.example/deep?x=1"));
        EXPECT_EQ(deep.links()[1].text, QStringLiteral("deepest"));
        EXPECT_EQ(deep.cells(indexOfId(deep, QStringLiteral("deep"))),
                  list({"cell one", "deepest"}));
        ASSERT_EQ(deep.forms().size(), 1);
        EXPECT_EQ(deep.forms()[0].fields, fields({{"q", "v"}}));
        // Depth alone must not change the laid-out text.
        EXPECT_EQ(deep.bodyInnerText(), shallow.bodyInnerText());

        const QString html = deep.bodyInnerHtml();
        // Each wrapper must come back as exactly one lower-case opening tag in the written markup.
        EXPECT_EQ(html.count(QStringLiteral("<") + QString::fromLatin1(c.tagName).toLower() + u'>'),
                  kDepth);
        EXPECT_TRUE(html.contains(
            QStringLiteral("<table id=\"deep\"><tbody><tr><td>cell one</td><td>"
                           "<a href=\"/deep?x=1\">deepest</a></td></tr></tbody></table>"
                           "<form action=\"/send\"><input name=\"q\" value=\"v\"></form>")));
        // Closed wrappers leave what follows them outside, as in the shallow page.
        if (*c.close)
            EXPECT_TRUE(html.endsWith(u"<p>after</p>"));
        else
            EXPECT_TRUE(html.contains(u"<p>after</p>"));
    }
}

// A page of at least 200 KiB of nested tables, with one link per repeat, must give every link.
TEST(WebDocumentParse, LargePageIsReadWhole) {
    QByteArray html = "<html><body>";
    int titles = 0;
    // titles counts the repeats appended until the page reaches 200 * 1024 bytes.
    for (; html.size() < 200 * 1024; ++titles)
        html += "<table><tr><td><table><tr><td><a href=\"/Exec/v4_item.asp?item_id=" +
                QByteArray::number(titles) + "\">Title number " + QByteArray::number(titles) +
                "</a></td><td>Some <b>text</b> &amp; more<br>lines</td></tr></table></td>"
                "<td><p>Paragraph</p></td></tr></table>\n";
    const WebDocument page = WebDocument::Parse(html, kPageUrl);
    ASSERT_EQ(page.links().size(), titles);
    // The last link's own number proves the parse did not stop early.
    EXPECT_EQ(page.links().last().text, QStringLiteral("Title number %1").arg(titles - 1));
}

}  // namespace
