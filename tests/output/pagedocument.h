#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// An exported page as a browser's parser reads it: its links, scripts and table rows.
struct PageDocument {
    struct Link {
        QHash<QString, QString> attributes;
        QString text;
        QString attribute(const char* name) const {
            return attributes.value(QString::fromLatin1(name));
        }
    };
    struct Script {
        QString src;
        QString text;
    };

    static PageDocument Parse(const QByteArray& html);

    std::vector<Link> links;      // every <a>, in document order
    std::vector<Script> scripts;  // every <script>, in document order
    QStringList headings;         // the text of every <h2>
    QStringList rowTexts;         // the text of every row of the outer table, in order
    QString text;                 // the body's whole text
};
