#pragma once

#include "shell/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamAttributes>

#include <functional>

namespace interchange {

// How deep elements may nest, and the most characters one element's text or one attribute may
// have, in a file brought in from another catalogue.
inline constexpr int kMostXmlDepth = 64;
inline constexpr qsizetype kMostFieldChars = 1024 * 1024;

// Called at each element's start with the names from the root down to it, and at its end with
// the same names and the element's own text. An answer that is not empty is a problem that
// stops the walk ("this is not a DVD Profiler collection").
using XmlElementStart =
    std::function<QString(const QStringList& path, const QXmlStreamAttributes& attributes)>;
using XmlElementEnd = std::function<QString(const QStringList& path, const QString& text)>;

// Walks the document element by element, without recursion, within the bounds above. A
// document type that declares entities is refused (the stream reader itself never fetches an
// outside entity or document type). A damaged document, a bound passed or a problem from a
// callback gives a message that names the file and the line.
Status WalkXml(const QString& filePath, const QByteArray& bytes, const XmlElementStart& onStart,
               const XmlElementEnd& onEnd);

}  // namespace interchange
