#include "store/textcompare.h"

#include <QChar>
#include <QString>

#include <QByteArray>

#include <array>
#include <memory>
#include <utility>

namespace {

constexpr char32_t kInvalid = 0xFFFD;

// Decodes one UTF-8 character at text[pos] and advances pos. Malformed bytes decode as
// U+FFFD one byte at a time, so every input has a well-defined order.
char32_t decode(std::string_view text, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++pos;
        return kInvalid;
    }
    if (pos + extra >= text.size()) {
        ++pos;
        return kInvalid;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kInvalid;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    pos += extra + 1;
    return cp;
}

// Letters that are two letters joined, or a letter with a stroke or a bar that Unicode does
// not write as a letter plus a mark: spelt out as the plain letters they stand for.
struct SpeltLetter {
    char16_t letter;  // lower case
    char16_t first, second;
};
constexpr SpeltLetter kSpeltLetters[] = {
    {u'æ', u'a', u'e'}, {u'œ', u'o', u'e'}, {u'ß', u's', u's'}, {u'þ', u't', u'h'},
    {u'ø', u'o', 0},    {u'ł', u'l', 0},    {u'đ', u'd', 0},    {u'ð', u'd', 0},
    {u'ħ', u'h', 0},    {u'ı', u'i', 0},    {u'ŀ', u'l', 0},    {u'ŧ', u't', 0},
    {u'ƀ', u'b', 0},    {u'ɨ', u'i', 0},    {u'ĳ', u'i', u'j'}, {u'ﬀ', u'f', u'f'},
    {u'ﬁ', u'f', u'i'}, {u'ﬂ', u'f', u'l'},
};

// A character's title key: one or two characters, or nothing (a combining accent).
constexpr char32_t kDropped = 0xFFFFFFFF;
constexpr char32_t packKey(char16_t first, char16_t second = 0) {
    return first | (static_cast<char32_t>(second) << 16);
}

// Case folding and title keys for the Basic Multilingual Plane, built once.
struct FoldTables {
    std::array<char16_t, 0x10000> fold{};
    std::array<char32_t, 0x10000> key{};

    FoldTables() {
        for (char32_t c = 0; c < 0x10000; ++c)
            fold[c] = static_cast<char16_t>(QChar::toCaseFolded(c));
        // A surrogate decoded from malformed bytes stands as U+FFFD, so keys stay UTF-8.
        for (char32_t c = 0xD800; c < 0xE000; ++c) fold[c] = kInvalid;
        for (char32_t c = 0; c < 0x10000; ++c) key[c] = titleKey(fold[c]);
    }

    static char32_t spelt(char32_t c) {
        for (const SpeltLetter& s : kSpeltLetters)
            if (s.letter == c) return packKey(s.first, s.second);
        return 0;
    }

    // The letter an accented letter is built on (é → e), found through its canonical
    // decomposition, then spelt out; accents on their own leave nothing.
    static char32_t titleKey(char32_t c) {
        if (const char32_t s = spelt(c)) return s;
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing)
            return kDropped;
        for (int depth = 0; depth < 4; ++depth) {
            if (QChar::decompositionTag(c) != QChar::Canonical) break;
            const QString parts = QChar::decomposition(c);
            if (parts.isEmpty() || parts.at(0).isSurrogate()) break;
            c = parts.at(0).unicode();
        }
        c = QChar::toCaseFolded(c);
        if (const char32_t s = spelt(c)) return s;
        return packKey(static_cast<char16_t>(c));
    }
};

const FoldTables& tables() {
    static const auto instance = std::make_unique<FoldTables>();
    return *instance;
}

inline char32_t foldChar(char32_t c, const FoldTables& t) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return c < 0x10000 ? t.fold[c] : QChar::toCaseFolded(c);
}

// Reads a text's title key one character at a time; kEnd when it is used up.
constexpr char32_t kEnd = 0xFFFFFFFE;
class KeyReader {
public:
    KeyReader(std::string_view text, const FoldTables& t) : m_text(text), m_tables(t) {}

    char32_t next() {
        if (m_pending) return std::exchange(m_pending, 0);
        while (m_pos < m_text.size()) {
            const unsigned char byte = static_cast<unsigned char>(m_text[m_pos]);
            if (byte < 0x80) {  // the common case: plain ASCII
                ++m_pos;
                return (byte >= 'A' && byte <= 'Z') ? byte + 32 : byte;
            }
            const char32_t c = decode(m_text, m_pos);
            if (c >= 0x10000) return QChar::toCaseFolded(c);
            const char32_t key = m_tables.key[c];
            if (key == kDropped) continue;
            m_pending = key >> 16;
            return key & 0xFFFF;
        }
        return kEnd;
    }

private:
    std::string_view m_text;
    const FoldTables& m_tables;
    size_t m_pos = 0;
    char32_t m_pending = 0;
};

// Reads a text's case-folded characters one at a time; kEnd when it is used up.
char32_t nextFolded(std::string_view text, size_t& pos, const FoldTables& t) {
    return pos < text.size() ? foldChar(decode(text, pos), t) : kEnd;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string_view viewOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

}  // namespace

int CompareCatalogueText(std::string_view a, std::string_view b) {
    const FoldTables& t = tables();
    KeyReader ka(a, t), kb(b, t);
    for (;;) {
        const char32_t x = ka.next(), y = kb.next();
        if (x != y) {
            if (x == kEnd) return -1;  // a shorter text comes first
            if (y == kEnd) return 1;
            return x < y ? -1 : 1;
        }
        if (x == kEnd) break;
    }
    // The same plain letters: the first accent that differs decides.
    size_t i = 0, j = 0;
    for (;;) {
        const char32_t x = nextFolded(a, i, t), y = nextFolded(b, j, t);
        if (x != y) {
            if (x == kEnd) return -1;
            if (y == kEnd) return 1;
            return x < y ? -1 : 1;
        }
        if (x == kEnd) return 0;
    }
}

std::string TitleKey(std::string_view text) {
    std::string key;
    key.reserve(text.size());
    KeyReader reader(text, tables());
    for (char32_t c = reader.next(); c != kEnd; c = reader.next()) appendUtf8(key, c);
    return key;
}

QString TitleKey(const QString& text) {
    return QString::fromStdString(TitleKey(viewOf(text.toUtf8())));
}

std::string FoldedText(std::string_view text) {
    const FoldTables& t = tables();
    std::string folded;
    folded.reserve(text.size());
    size_t pos = 0;
    for (char32_t c = nextFolded(text, pos, t); c != kEnd; c = nextFolded(text, pos, t))
        appendUtf8(folded, c);
    return folded;
}

QString FoldedText(const QString& text) {
    return QString::fromStdString(FoldedText(viewOf(text.toUtf8())));
}

std::string CatalogueSortKey(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // The key, then the folded text for ties; the NUL between them sorts a key that is the
    // start of another before it, as the comparison does.
    return TitleKey(viewOf(utf8)) + '\0' + FoldedText(viewOf(utf8));
}

bool MatchesLikePattern(std::string_view pattern, std::string_view text, char32_t escape) {
    const FoldTables& t = tables();
    size_t p = 0, s = 0;
    // Where to resume after the last '%': the pattern just past it, and the text position
    // it has been stretched to so far.
    size_t starPattern = std::string_view::npos, starText = 0;
    while (s < text.size()) {
        if (p < pattern.size()) {
            size_t next = p;
            char32_t pc = decode(pattern, next);
            bool literal = false;
            if (escape != 0 && pc == escape && next < pattern.size()) {
                pc = decode(pattern, next);
                literal = true;
            }
            if (!literal && pc == U'%') {
                starPattern = next;
                starText = s;
                p = next;
                continue;
            }
            size_t afterText = s;
            const char32_t tc = decode(text, afterText);
            if ((!literal && pc == U'_') || foldChar(pc, t) == foldChar(tc, t)) {
                p = next;
                s = afterText;
                continue;
            }
        }
        if (starPattern == std::string_view::npos) return false;
        decode(text, starText);  // let the last '%' swallow one more character
        s = starText;
        p = starPattern;
    }
    // The text is used up: what is left of the pattern must be all '%'.
    while (p < pattern.size()) {
        size_t next = p;
        if (decode(pattern, next) != U'%') return false;
        p = next;
    }
    return true;
}
