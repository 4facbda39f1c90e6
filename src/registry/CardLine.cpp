#include "CardLine.h"

#include "archives/Text.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace orv {

namespace {

// Appends `text` cut or filled with blanks on the right to exactly `width` bytes.
void appendPadded(QByteArray& out, QByteArrayView text, int width)
{
    const qsizetype n = std::min<qsizetype>(text.size(), width);
    out.append(text.data(), n);
    if (n < width)
        out.append(width - n, ' ');
}

template <typename Ch> inline char16_t fold(Ch c)
{
    const char16_t u = static_cast<char16_t>(c);
    return (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
}

template <typename Ch> bool containsFolded(const Ch* hay, qsizetype hn, const Ch* needle, qsizetype nn)
{
    if (nn == 0 || nn > hn)
        return false;
    const char16_t first = fold(needle[0]);
    for (qsizetype i = 0; i + nn <= hn; ++i) {
        if (fold(hay[i]) != first)
            continue;
        qsizetype k = 1;
        while (k < nn && fold(hay[i + k]) == fold(needle[k]))
            ++k;
        if (k == nn)
            return true;
    }
    return false;
}

// For every Windows-1252 byte, its rank in the list order of the character it
// stands for: with letters folded (`folded`) and as it is (`plain`). Keys of
// ranks compare with memcmp in the same order as compareCardLines.
struct Ranks {
    std::array<unsigned char, 256> folded{}, plain{};
    Ranks()
    {
        std::array<char16_t, 256> code{};
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            code[b] = fromCp1252(QByteArrayView(&byte, 1)).at(0).unicode();
        }
        auto rank = [&](std::array<unsigned char, 256>& out, auto key) {
            std::array<char16_t, 256> keys{};
            for (int b = 0; b < 256; ++b)
                keys[b] = key(code[b]);
            std::array<char16_t, 256> sorted = keys;
            std::sort(sorted.begin(), sorted.end());
            const auto end = std::unique(sorted.begin(), sorted.end());
            for (int b = 0; b < 256; ++b)
                out[b] = static_cast<unsigned char>(std::lower_bound(sorted.begin(), end, keys[b]) - sorted.begin());
        };
        rank(folded, [](char16_t c) { return fold(c); });
        rank(plain, [](char16_t c) { return c; });
    }
};

const Ranks& ranks()
{
    static const Ranks r;
    return r;
}

} // namespace

QByteArray cardLineBytes(const EmployeeView& card)
{
    using namespace CardLineLayout;
    QByteArray line;
    line.reserve(160);

    QByteArray name;
    name.reserve(101);
    name.append(trimmedBytes(card.bytes(Emp::Cognome)));
    name.append(' ');
    name.append(trimmedBytes(card.bytes(Emp::Nome)));
    appendPadded(line, name, Name);
    line.append("  C.F. ");
    appendPadded(line, trimmedBytes(card.bytes(Emp::CodFisc)), CodFisc);
    line.append("  Citt\xE0: ");
    appendPadded(line, trimmedBytes(card.bytes(Emp::ComuneRes)), ComuneRes);
    line.append("  ");
    appendPadded(line, trimmedBytes(card.bytes(Emp::ProvRes)), ProvRes);
    line.append("  Tel. ");
    appendPadded(line, trimmedBytes(card.bytes(Emp::Recapito)), Recapito);
    line.append("  Da: ");
    appendPadded(line, trimmedBytes(card.bytes(Emp::Assunzione)), Assunzione);
    line.append("  A: ");
    line.append(trimmedBytes(card.bytes(Emp::Scadenza)));
    return line;
}

QString cardLine(const EmployeeView& card) { return fromCp1252(cardLineBytes(card)); }

int compareCardLines(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = fold(a[i].unicode()), y = fold(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void sortCardLines(QStringList& lines)
{
    std::stable_sort(lines.begin(), lines.end(),
                     [](const QString& a, const QString& b) { return compareCardLines(a, b) < 0; });
}

QStringList sortedCardLines(QList<QByteArray>&& lines)
{
    const Ranks& r = ranks();
    std::vector<QByteArray> keys(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray k(lines[i].size(), Qt::Uninitialized);
        const auto* src = reinterpret_cast<const unsigned char*>(lines[i].constData());
        auto* dst = reinterpret_cast<unsigned char*>(k.data());
        for (qsizetype j = 0; j < k.size(); ++j)
            dst[j] = r.folded[src[j]];
        keys[i] = std::move(k);
    }
    auto plainLess = [&](const QByteArray& a, const QByteArray& b) {
        const qsizetype n = std::min(a.size(), b.size());
        for (qsizetype j = 0; j < n; ++j) {
            const auto x = r.plain[static_cast<unsigned char>(a[j])], y = r.plain[static_cast<unsigned char>(b[j])];
            if (x != y)
                return x < y;
        }
        return a.size() < b.size();
    };
    std::vector<qsizetype> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int c = keys[a].compare(keys[b]);
        if (c != 0)
            return c < 0;
        return plainLess(lines[a], lines[b]);
    });
    QStringList out;
    out.reserve(lines.size());
    for (qsizetype i : order)
        out.append(fromCp1252(lines[i]));
    lines.clear();
    return out;
}

bool containsAsciiFolded(QStringView hay, QStringView needle)
{
    return containsFolded(reinterpret_cast<const char16_t*>(hay.data()), hay.size(),
                          reinterpret_cast<const char16_t*>(needle.data()), needle.size());
}

bool containsAsciiFolded(QByteArrayView hay, QByteArrayView needle)
{
    return containsFolded(reinterpret_cast<const unsigned char*>(hay.data()), hay.size(),
                          reinterpret_cast<const unsigned char*>(needle.data()), needle.size());
}

} // namespace orv
