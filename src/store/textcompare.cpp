#include "store/textcompare.h"

#include <QChar>
#include <QString>

#include <array>
#include <memory>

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

// Case folding and base letters for the Basic Multilingual Plane, built once.
struct FoldTables {
    std::array<char16_t, 0x10000> fold{};
    std::array<char16_t, 0x10000> base{};

    FoldTables() {
        for (char32_t c = 0; c < 0x10000; ++c)
            fold[c] = static_cast<char16_t>(QChar::toCaseFolded(c));
        for (char32_t c = 0; c < 0x10000; ++c) base[c] = static_cast<char16_t>(baseLetter(fold[c]));
    }

    // The letter an accented letter is built on (é → e), found through its canonical
    // decomposition; anything else is its own base.
    static char32_t baseLetter(char32_t c) {
        for (int depth = 0; depth < 4; ++depth) {
            if (QChar::decompositionTag(c) != QChar::Canonical) break;
            const QString parts = QChar::decomposition(c);
            if (parts.isEmpty() || parts.at(0).isSurrogate()) break;
            c = parts.at(0).unicode();
        }
        return QChar::toCaseFolded(c);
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

inline char32_t baseChar(char32_t c, const FoldTables& t) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return c < 0x10000 ? t.base[c] : QChar::toCaseFolded(c);
}

}  // namespace

int CompareCatalogueText(std::string_view a, std::string_view b) {
    const FoldTables& t = tables();
    size_t i = 0, j = 0;
    int accentOrder = 0;  // first difference of the folded letters, decides only ties
    while (i < a.size() && j < b.size()) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[j]);
        if (ca < 0x80 && cb < 0x80) {  // the common case: plain ASCII
            const int fa = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
            const int fb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
            if (fa != fb) return fa < fb ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        const char32_t xa = decode(a, i);
        const char32_t xb = decode(b, j);
        const char32_t pa = baseChar(xa, t), pb = baseChar(xb, t);
        if (pa != pb) return pa < pb ? -1 : 1;
        if (accentOrder == 0) {
            const char32_t fa = foldChar(xa, t), fb = foldChar(xb, t);
            if (fa != fb) accentOrder = fa < fb ? -1 : 1;
        }
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return accentOrder;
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
