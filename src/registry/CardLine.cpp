#include "CardLine.h"

#include "archives/Text.h"

#include <algorithm>
#include <array>
#include <cstring>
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

template <typename Ch>
inline char16_t fold(Ch c)
{
    const char16_t u = static_cast<char16_t>(c);
    return (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
}

template <typename Ch>
bool containsFolded(const Ch* hay, qsizetype hn, const Ch* needle, qsizetype nn)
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

// Windows-1252 to text. Lines are nearly all ASCII and Latin-1, which
// fromLatin1 converts in bulk; the few bytes 0x80-0x9F are then patched.
QString decodeLine(QByteArrayView bytes)
{
    bool high = false;
    for (char c : bytes)
        high |= (static_cast<unsigned char>(c) & 0xE0) == 0x80;
    if (!high)
        return QString::fromLatin1(bytes);
    return fromCp1252(bytes);
}

} // namespace

void appendCardLine(QByteArray& line, const EmployeeView& card)
{
    using namespace CardLineLayout;
    const QByteArrayView cognome = trimmedBytes(card.bytes(Emp::Cognome));
    const QByteArrayView nome = trimmedBytes(card.bytes(Emp::Nome));
    // Surname, blank, first name: cut or filled as one piece.
    const qsizetype start = line.size();
    line.append(cognome.first(std::min<qsizetype>(cognome.size(), Name)));
    if (line.size() - start < Name)
        line.append(' ');
    line.append(nome.first(std::min<qsizetype>(nome.size(), Name - (line.size() - start))));
    if (line.size() - start < Name)
        line.append(Name - (line.size() - start), ' ');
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
}

QByteArray cardLineBytes(const EmployeeView& card)
{
    QByteArray line;
    line.reserve(160);
    appendCardLine(line, card);
    return line;
}

QString cardLine(const EmployeeView& card) { return decodeLine(cardLineBytes(card)); }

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

void CardLineSet::add(const EmployeeView& card)
{
    if (text_.isEmpty())
        text_.reserve(1 << 16);
    appendCardLine(text_, card);
    ends_.push_back(text_.size());
}

void CardLineSet::addLine(QByteArrayView line)
{
    text_.append(line);
    ends_.push_back(text_.size());
}

QStringList CardLineSet::sorted() const
{
    const Ranks& r = ranks();
    const auto* text = reinterpret_cast<const unsigned char*>(text_.constData());
    // Keys in one buffer at the same offsets as the lines.
    std::vector<unsigned char> keys(size_t(text_.size()));
    for (size_t j = 0; j < keys.size(); ++j)
        keys[j] = r.folded[text[j]];

    // The first 16 key bytes as two big-endian words settle most comparisons
    // without touching the lines; bytes past a line's end count as zero.
    struct Entry {
        quint64 k0, k1;
        qsizetype from, len;
        size_t index; // in file order
    };
    auto word = [&](qsizetype from, qsizetype len, qsizetype at) {
        quint64 w = 0;
        for (qsizetype j = at; j < at + 8; ++j)
            w = (w << 8) | (j < len ? keys[size_t(from + j)] : 0u);
        return w;
    };
    std::vector<Entry> order(ends_.size());
    for (size_t i = 0; i < ends_.size(); ++i) {
        const qsizetype from = i ? ends_[i - 1] : 0, len = ends_[i] - from;
        order[i] = {word(from, len, 0), word(from, len, 8), from, len, i};
    }
    auto compareWith = [](const unsigned char* base, const Entry& a, const Entry& b, const unsigned char* map) {
        const qsizetype n = std::min(a.len, b.len);
        if (!map) {
            const int c = std::memcmp(base + a.from, base + b.from, size_t(n));
            if (c != 0)
                return c;
        } else {
            for (qsizetype j = 0; j < n; ++j) {
                const unsigned char x = map[base[a.from + j]], y = map[base[b.from + j]];
                if (x != y)
                    return x < y ? -1 : 1;
            }
        }
        return a.len == b.len ? 0 : (a.len < b.len ? -1 : 1);
    };
    std::sort(order.begin(), order.end(), [&](const Entry& a, const Entry& b) {
        if (a.k0 != b.k0)
            return a.k0 < b.k0;
        if (a.k1 != b.k1)
            return a.k1 < b.k1;
        int c = compareWith(keys.data(), a, b, nullptr);
        if (c == 0)
            c = compareWith(text, a, b, r.plain.data()); // equal but for case
        return c != 0 ? c < 0 : a.index < b.index;       // equal lines keep the file order
    });

    // Decoded in file order (the buffer is read once, front to back), then moved into place.
    std::vector<QString> decoded(ends_.size());
    qsizetype from = 0;
    for (size_t i = 0; i < ends_.size(); ++i) {
        decoded[i] = decodeLine(QByteArrayView(text_).sliced(from, ends_[i] - from));
        from = ends_[i];
    }
    QStringList out;
    out.reserve(qsizetype(order.size()));
    for (const Entry& e : order)
        out.append(std::move(decoded[e.index]));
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
