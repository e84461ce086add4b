#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

// A web page parsed into what the program's page readers look at. No scripts run: the
// document is the page as the server sent it.

// A link: its address made absolute against the page's address, and its visible text.
struct WebLink {
    QString href;
    QString text;  // innerText: the visible text inside the link
};

// An element, in document order.
struct WebElement {
    QString tagName;                     // upper case: "TABLE", "A", "INPUT"
    QHash<QString, QString> attributes;  // names in lower case
    QString attribute(const QString& name) const { return attributes.value(name.toLower()); }
    QString id() const { return attribute(QStringLiteral("id")); }
};
// Both members only hold a pointer to shared data, so a list of elements grows by moving
// bytes rather than element by element.
Q_DECLARE_TYPEINFO(WebElement, Q_RELOCATABLE_TYPE);

// A form and the request its submit makes: its fields' current values, the method and
// the address (made absolute).
struct WebForm {
    QUrl action;
    QString method;                         // "GET" or "POST", upper case
    QList<QPair<QString, QString>> fields;  // successful controls, in document order
    void setValue(const QString& name, const QString& value);
    // GET: the action with the fields as its query; POST: the action (the body is
    // postBody()).
    QUrl submitUrl() const;
    QByteArray postBody() const;  // application/x-www-form-urlencoded
};

class WebDocument {
public:
    WebDocument();  // empty: no body, no links
    ~WebDocument();
    WebDocument(const WebDocument&);
    WebDocument& operator=(const WebDocument&);

    // Parses a page (HTML5 rules, as a browser would); `url` is the page's address, against
    // which relative links are resolved.
    static WebDocument Parse(const QByteArray& html, const QUrl& url);

    bool isEmpty() const;
    QUrl url() const;
    void setUrl(const QUrl& url);

    // Every <a href> in document order.
    const QList<WebLink>& links() const;
    // Every element in document order (the document's own <html> first).
    const QList<WebElement>& all() const;
    // The cells (TD and TH) of the table that is all()[elementIndex], in row order, each as
    // its innerText; the cells of tables nested inside it are not its own. Empty for an
    // element that is not a table.
    QStringList cells(int elementIndex) const;
    QList<WebForm> forms() const;

    // The body's markup written out again (tag names in lower case, attributes quoted,
    // entities as "&amp;", "&lt;", "&gt;", "&nbsp;" where the text needs them).
    QString bodyInnerHtml() const;
    // The body's visible text as a browser gives it: no script or style text, runs of
    // white space folded to one blank, "\r\n" for each <br> and between block elements
    // (p, div, table rows, list items, headings, …), a tab between table cells.
    QString bodyInnerText() const;

private:
    struct Data;
    std::shared_ptr<const Data> m_data;
};
