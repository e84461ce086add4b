#pragma once

#include <QByteArray>
#include <QString>

// The text of an answer's body in the charset its Content-Type names, else (for a page or
// an answer of no named type) the one its <meta> names, else UTF-8. A page labelled Latin-1 is read
// as Windows-1252, as browsers do.
QString DecodeWebText(const QByteArray& body, const QByteArray& contentType);
