/*
 * Validates an eleven-digit number through its weighted check digit and looks up three-character
 * office codes in kUffici. CheckPIVA accepts only exactly eleven ASCII digits. MidStr takes
 * 1-based substrings. UfficioIva searches the table one entry at a time, and ufficiIva exposes the
 * whole table read-only.
 */
#include "checkers/CheckPIVA.h"

#include <algorithm>
#include <array>

namespace orv {

namespace {

// clang-format off
constexpr std::array<UfficioIvaEntry, 104> kUffici{{
    {"001", u"Torino"}, {"002", u"Vercelli"}, {"003", u"Novara"}, {"004", u"Cuneo"},
    {"005", u"Asti"}, {"006", u"Alessandria"}, {"007", u"Aosta"}, {"008", u"Imperia"},
    {"009", u"Savona"}, {"010", u"Genova 1"}, {"011", u"La Spezia"}, {"012", u"Varese"},
    {"013", u"Como"}, {"014", u"Sondrio"}, {"015", u"Milano 1"}, {"016", u"Bergamo"},
    {"017", u"Brescia 1"}, {"018", u"Pavia"}, {"019", u"Cremona"}, {"020", u"Mantova"},
    {"021", u"Bolzano"}, {"022", u"Trento"}, {"023", u"Verona"}, {"024", u"Vicenza"},
    {"025", u"Belluno"}, {"026", u"Treviso"}, {"027", u"Venezia"}, {"028", u"Padova"},
    {"029", u"Rovigo"}, {"030", u"Udine"}, {"031", u"Gorizia"}, {"032", u"Trieste"},
    {"033", u"Piacenza"}, {"034", u"Parma"}, {"035", u"Reggio Emilia"}, {"036", u"Modena"},
    {"037", u"Bologna 1"}, {"038", u"Ferrara"}, {"039", u"Ravenna"}, {"040", u"Forl\u00EC"},
    {"041", u"Pesaro"}, {"042", u"Ancona"}, {"043", u"Macerata"}, {"044", u"Ascoli Piceno"},
    {"045", u"Massa Carrara"}, {"046", u"Lucca"}, {"047", u"Pistoia"}, {"048", u"Firenze 1"},
    {"049", u"Livorno"}, {"050", u"Pisa"}, {"051", u"Arezzo"}, {"052", u"Siena"},
    {"053", u"Grosseto"}, {"054", u"Perugia"}, {"055", u"Terni"}, {"056", u"Viterbo"},
    {"057", u"Rieti"}, {"058", u"Roma 1"}, {"059", u"Latina"}, {"060", u"Frosinone"},
    {"061", u"Caserta"}, {"062", u"Benevento"}, {"063", u"Napoli 1"}, {"064", u"Avellino"},
    {"065", u"Salerno"}, {"066", u"Aquila"}, {"067", u"Teramo"}, {"068", u"Pescara"},
    {"069", u"Chieti"}, {"070", u"Campobasso"}, {"071", u"Foggia"}, {"072", u"Bari"},
    {"073", u"Taranto"}, {"074", u"Brindisi"}, {"075", u"Lecce"}, {"076", u"Potenza"},
    {"077", u"Matera"}, {"078", u"Cosenza"}, {"079", u"Catanzaro"}, {"080", u"Reggio Calabria"},
    {"081", u"Trapani"}, {"082", u"Palermo"}, {"083", u"Messina"}, {"084", u"Agrigento"},
    {"085", u"Caltanissetta"}, {"086", u"Enna"}, {"087", u"Catania"}, {"088", u"Ragusa"},
    {"089", u"Siracusa"}, {"090", u"Sassari"}, {"091", u"Nuoro"}, {"092", u"Cagliari"},
    {"093", u"Pordenone"}, {"094", u"Isernia"}, {"095", u"Oristano"}, {"096", u"Monza (Milano 2)"},
    {"097", u"Prato (Firenze 2)"}, {"098", u"Brescia 2"}, {"099", u"Chiavari (Genova 2)"}, {"100", u"Roma 2"},
    {"101", u"Bologna 2"}, {"102", u"Napoli 2"}, {"120", u"Bologna 2"}, {"121", u"Napoli 2"},
}};
// clang-format on

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

QString MidStr(QStringView text, qsizetype from, qsizetype count)
{
    // Positions count from 1. A start of 0 or less, one past the end, or a count of 0 or less
    // gives an empty string.
    if (from < 1 || count <= 0 || from > text.size())
        return {};
    // The count is clipped at the end of the text. For example, MidStr("12345678903", 8, 3) gives
    // "890", and MidStr("12345678903", 10, 5) gives "03".
    return text.mid(from - 1, std::min(count, text.size() - from + 1)).toString();
}

bool CheckPIVA(QStringView text)
{
    // Signs, blanks and other digit characters are refused, as is any length other than 11.
    if (text.size() != 11 || !std::all_of(text.begin(), text.end(), isDigit))
        return false;
    int sum = 0;
    for (int i = 1; i <= 10; ++i) {
        const int d = text[i - 1].unicode() - u'0';
        // Odd positions add the digit as it is. Even positions add the digit sum of its double,
        // e.g. 8 → 16 → 7.
        if (i % 2 == 1) {
            sum += d;
        } else {
            const int p = 2 * d;
            sum += p / 10 + p % 10;
        }
    }
    const int r = sum % 10;
    // For 12345678903 the odd positions give 1+3+5+7+9 = 25 and the even ones 4+8+3+7+0 = 22. The
    // sum is 47, the remainder is 7, and the expected check digit is 3, which matches the eleventh
    // digit.
    const int expected = r == 0 ? 0 : 10 - r;
    return text[10].unicode() - u'0' == expected;
}

// The span views the static table, so it stays valid for the whole run.
std::span<const UfficioIvaEntry> ufficiIva() { return kUffici; }

QString UfficioIva(QStringView code)
{
    for (const UfficioIvaEntry& e : kUffici) {
        // Codes must match exactly: "1" does not find "001", and a code missing from the table
        // gives an empty string.
        if (code == QLatin1String(e.code))
            return QString::fromUtf16(e.name);
    }
    return {};
}

} // namespace orv
