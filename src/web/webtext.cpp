/*
 * Decodes an answer's body to text. DecodeWebText takes the charset from the Content-Type; for
 * HTML or untyped answers it falls back to HTML sniffing, then to a meta charset in the first 1024
 * bytes, and finally to UTF-8. decodeAs then reads every Latin-1 label as Windows-1252 and hands
 * any other name to a Qt decoder.
 */
#include "web/webtext.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// Windows-1252's letters at 0x80-0x9F; the rest of the code page is Latin-1.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWindows1252(const QByteArray& bytes) {
    // Each byte becomes exactly one QChar, so the string is sized up front and filled in place;
    // e.g. byte 0x41 stays U+0041, and only 0x80 to 0x9F go through the table.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = byte >= 0x80 && byte < 0xA0 ? QChar(kWindows1252High[byte - 0x80])
                                             : QChar(char16_t(byte));
    }
    return text;
}

bool isLatin1Label(const QByteArray& charset) {
    static const QByteArrayList kLabels = {"iso-8859-1",   "iso8859-1", "latin1",   "l1",
                                           "windows-1252", "cp1252",    "us-ascii", "ascii",
                                           "iso_8859-1",   "x-cp1252"};
    return kLabels.contains(charset);
}

QByteArray charsetOf(const QByteArray& contentType) {
    static const QRegularExpression kCharset(QStringLiteral("charset\\s*=\\s*[\"']?([^\"';\\s]+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kCharset.match(QString::fromLatin1(contentType));
    // Only the first charset parameter counts, lowercased to compare with the lowercase labels;
    // e.g. text/html; Charset="UTF-8" yields utf-8.
    return match.hasMatch() ? match.captured(1).toLatin1().toLower() : QByteArray();
}

QString decodeAs(const QByteArray& body, const QByteArray& charset) {
    if (isLatin1Label(charset)) return fromWindows1252(body);
    QStringDecoder decoder(charset.constData(), QStringDecoder::Flag::Stateless);
    // An unknown charset name falls back to UTF-8 rather than failing the decode.
    if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(body);
}

}  // namespace

QString DecodeWebText(const QByteArray& body, const QByteArray& contentType) {
    QByteArray charset = charsetOf(contentType);
    if (charset.isEmpty() && (contentType.isEmpty() || contentType.toLower().contains("html"))) {
        // The page names its charset itself; a byte order mark wins over everything.
        QStringDecoder sniffed = QStringDecoder::decoderForHtml(body);
        if (sniffed.isValid()) {
            charset = QByteArray(sniffed.name()).toLower();
        } else {
            static const QRegularExpression kMeta(
                QStringLiteral("<meta[^>]+charset\\s*=\\s*[\"']?([^\"'>;\\s/]+)"),
                QRegularExpression::CaseInsensitiveOption);
            const auto match = kMeta.match(QString::fromLatin1(body.left(1024)));
            if (match.hasMatch()) charset = match.captured(1).toLatin1().toLower();
        }
    }
    if (charset.isEmpty()) charset = "utf-8";
    QString text = decodeAs(body, charset);
    // A byte order mark still at the start of the decoded text is dropped, so callers see only the
    // text.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}
