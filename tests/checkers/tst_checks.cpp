// The four check functions: worked examples in tables, then properties over
// generated inputs against straightforward reference computations.
#include "checkers/CheckCF.h"
#include "checkers/CheckCarta.h"
#include "checkers/CheckIBAN.h"
#include "checkers/CheckPIVA.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using namespace orv;

namespace {

// A fixed seed, so every property test draws the same sequence and any failing input repeats on
// the next run.
constexpr quint32 kSeed = 20240611;
// Samples per property test; the fiscal code test uses a quarter of them, since each of its
// samples makes 52 checks.
constexpr int kSamples = 4000;

// Standard Luhn: from the rightmost digit, every second digit doubled.
bool luhn(const QString& digits)
{
    // Empty input is refused explicitly; otherwise its sum of 0 would pass.
    if (digits.isEmpty())
        return false;
    int sum = 0;
    bool twice = false;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        int d = digits[i].digitValue();
        if (twice) {
            d *= 2;
            // Subtracting 9 gives the digit sum of the doubled value, e.g. 6 doubled is 12,
            // counted as 3. For 12345670108 the digits add up to 40, so it passes.
            if (d > 9)
                d -= 9;
        }
        sum += d;
        twice = !twice;
    }
    return sum % 10 == 0;
}

// Remainder modulo 97 of an IBAN moved round and with letters spelled out,
// one digit at a time (no length limit).
int mod97(const QString& iban)
{
    // The first four characters go to the end, e.g. IT77 at the front becomes IT77 at the back.
    const QString moved = iban.mid(4) + iban.left(4);
    int rest = 0;
    for (QChar c : moved) {
        if (c.isDigit()) {
            // Keeping only the remainder after each step holds rest below 97, so an IBAN of any
            // length fits an int.
            rest = (rest * 10 + c.digitValue()) % 97;
        } else {
            const int v = c.unicode() - 'A' + 10;
            rest = (rest * 100 + v) % 97;
        }
    }
    return rest;
}

QString randomText(QRandomGenerator& rng, QStringView alphabet, int length)
{
    QString s;
    // Each pick is uniform over the alphabet's positions, so a character listed twice comes up
    // twice as often.
    for (int i = 0; i < length; ++i)
        s += alphabet[rng.bounded(int(alphabet.size()))];
    return s;
}

} // namespace

class TestChecks : public QObject {
    Q_OBJECT

private slots:
    // ---- partita IVA ----
    void midStr_data();
    void midStr();
    void checkPIVA_data();
    void checkPIVA();
    void officeNames_data();
    void officeNames();
    void officeCodesWithoutEntry_data();
    void officeCodesWithoutEntry();
    void checkPIVAIsLuhnOnElevenDigits();

    // ---- codice fiscale ----
    void checkCF_data();
    void checkCF();
    void checkCFLetterValues_data();
    void checkCFLetterValues();
    void checkCFDigitsCountAsTheirLetters();

    // ---- carta di credito ----
    void vcAndVerdict_data();
    void vcAndVerdict();
    void cardBrand_data();
    void cardBrand();
    void vcIsFirstDigitMinusTwoWhereLuhnPasses();

    // ---- IBAN ----
    void changeAlpha_data();
    void changeAlpha();
    void calculateDigits_data();
    void calculateDigits();
    void checkIBANAgreesWithMod97();
};

// ---------------------------------------------------------------------------

void TestChecks::midStr_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    // Positions are 1-based: starting at 8, three characters of 12345670108 are 010, the office
    // code.
    QTest::newRow("office code") << "12345670108" << 8 << 3 << "010";
    // A count running past the end is cut short rather than failing.
    QTest::newRow("runs past the end") << "12345670108" << 10 << 5 << "08";
    QTest::newRow("starts past the end") << "12345670108" << 12 << 3 << "";
    // Position 0 gives nothing, unlike a 0-based mid.
    QTest::newRow("position 0") << "12345670108" << 0 << 3 << "";
    QTest::newRow("empty text") << "" << 1 << 3 << "";
}

void TestChecks::midStr()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(MidStr(text, from, count), expected);
}

void TestChecks::checkPIVA_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("valid");
    // Under Luhn the first ten digits add up to 32, and the check digit 8 brings the sum to 40.
    QTest::newRow("sum 32, digit 8") << "12345670108" << true;
    // Here 47 plus 3 makes 50.
    QTest::newRow("sum 47, digit 3") << "12345678903" << true;
    // A valid number needs no existing office: 000 has no entry, yet the number passes.
    QTest::newRow("code 000") << "12345670009" << true;
    QTest::newRow("code 105") << "12345671056" << true;
    QTest::newRow("code 120") << "12345671205" << true;
    QTest::newRow("all zeros") << "00000000000" << true;
    QTest::newRow("wrong last digit") << "12345670107" << false;
    // Swapping the first two digits changes which one is doubled: 2 + 1·2 = 4 instead of 1 + 2·2 =
    // 5, so the sum falls to 39.
    QTest::newRow("two digits swapped") << "21345670108" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("10 digits") << "1234567010" << false;
    QTest::newRow("12 digits") << "123456701080" << false;
    QTest::newRow("letter inside") << "1234567A108" << false;
    QTest::newRow("blank inside") << "1234567 108" << false;
    QTest::newRow("letter as check digit") << "1234567010X" << false;
    // Digits of other scripts are not decimal digits here.
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("١٢٣٤٥٦٧٠١٠٨") << false;
}

void TestChecks::checkPIVA()
{
    QFETCH(QString, number);
    QFETCH(bool, valid);
    QCOMPARE(CheckPIVA(number), valid);
}

void TestChecks::officeNames_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    // clang-format off
    static const char* const rows[] = {
        "001 Torino", "002 Vercelli", "003 Novara", "004 Cuneo", "005 Asti",
        "006 Alessandria", "007 Aosta", "008 Imperia", "009 Savona", "010 Genova 1",
        "011 La Spezia", "012 Varese", "013 Como", "014 Sondrio", "015 Milano 1",
        "016 Bergamo", "017 Brescia 1", "018 Pavia", "019 Cremona", "020 Mantova",
        "021 Bolzano", "022 Trento", "023 Verona", "024 Vicenza", "025 Belluno",
        "026 Treviso", "027 Venezia", "028 Padova", "029 Rovigo", "030 Udine",
        "031 Gorizia", "032 Trieste", "033 Piacenza", "034 Parma", "035 Reggio Emilia",
        "036 Modena", "037 Bologna 1", "038 Ferrara", "039 Ravenna", "040 Forlì",
        "041 Pesaro", "042 Ancona", "043 Macerata", "044 Ascoli Piceno", "045 Massa Carrara",
        "046 Lucca", "047 Pistoia", "048 Firenze 1", "049 Livorno", "050 Pisa",
        "051 Arezzo", "052 Siena", "053 Grosseto", "054 Perugia", "055 Terni",
        "056 Viterbo", "057 Rieti", "058 Roma 1", "059 Latina", "060 Frosinone",
        "061 Caserta", "062 Benevento", "063 Napoli 1", "064 Avellino", "065 Salerno",
        "066 Aquila", "067 Teramo", "068 Pescara", "069 Chieti", "070 Campobasso",
        "071 Foggia", "072 Bari", "073 Taranto", "074 Brindisi", "075 Lecce",
        "076 Potenza", "077 Matera", "078 Cosenza", "079 Catanzaro", "080 Reggio Calabria",
        "081 Trapani", "082 Palermo", "083 Messina", "084 Agrigento", "085 Caltanissetta",
        "086 Enna", "087 Catania", "088 Ragusa", "089 Siracusa", "090 Sassari",
        "091 Nuoro", "092 Cagliari", "093 Pordenone", "094 Isernia", "095 Oristano",
        "096 Monza (Milano 2)", "097 Prato (Firenze 2)", "098 Brescia 2",
        "099 Chiavari (Genova 2)", "100 Roma 2", "101 Bologna 2", "102 Napoli 2",
        "120 Bologna 2", "121 Napoli 2",
    };
    // clang-format on
    static_assert(std::size(rows) == 104);
    // Each row such as "010 Genova 1" splits into code 010 and name Genova 1; the whole text also
    // names the data row.
    for (const char* row : rows) {
        const QString r = QString::fromUtf8(row);
        QTest::newRow(row) << r.left(3) << r.mid(4);
    }
}

// Each office is found through a valid number carrying its code, the way the
// window looks it up.
void TestChecks::officeNames()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QString number;
    // Exactly one last digit makes the sum a multiple of 10, since the check digit is never
    // doubled; the loop keeps that one.
    for (int last = 0; last <= 9; ++last) {
        const QString candidate = QStringLiteral("1234567") + code + QString::number(last);
        if (CheckPIVA(candidate))
            number = candidate;
    }
    QVERIFY(!number.isEmpty());
    QCOMPARE(UfficioIva(MidStr(number, 8, 3)), name);

    // Every code in the table is counted once; a duplicated code would leave fewer than the 104
    // rows above.
    QSet<QString> codes;
    for (const UfficioIvaEntry& e : ufficiIva())
        codes.insert(QLatin1String(e.code));
    QCOMPARE(codes.size(), 104); // no code twice
}

void TestChecks::officeCodesWithoutEntry_data()
{
    QTest::addColumn<QString>("code");
    // Codes in the gaps of the table and past its end have no office.
    for (const char* c : {"000", "103", "110", "119", "122", "890", "999"})
        QTest::newRow(c) << QString::fromLatin1(c);
    QTest::newRow("two characters") << "01";
    QTest::newRow("four characters") << "0010";
    // The lookup matches the three characters as given: a blank in place of 0 does not find 010.
    QTest::newRow("blank-padded") << " 10";
    QTest::newRow("empty") << "";
}

void TestChecks::officeCodesWithoutEntry()
{
    QFETCH(QString, code);
    QCOMPARE(UfficioIva(code), QString());
}

void TestChecks::checkPIVAIsLuhnOnElevenDigits()
{
    QRandomGenerator rng(kSeed);
    int valid = 0;
    for (int i = 0; i < kSamples; ++i) {
        QString number = randomText(rng, u"0123456789", 11);
        // Even samples get their last digit changed until Luhn passes. Odd samples stay random, so
        // about one in ten of them passes by chance.
        if (i % 2 == 0) { // make half of them valid by choosing the last digit
            for (int d = 0; d <= 9 && !luhn(number); ++d)
                number[10] = QChar(u'0' + d);
        }
        const bool expected = luhn(number);
        valid += expected;
        QVERIFY2(CheckPIVA(number) == expected, qPrintable(number));
    }
    // With half of the samples forced valid, more than a third valid shows the forcing worked and
    // both verdicts were exercised.
    QVERIFY(valid > kSamples / 3);
}

// ---------------------------------------------------------------------------

void TestChecks::checkCF_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("valid");
    // Digits count as A, so all fifteen places are A. Eight odd places worth 1 each and seven even
    // ones worth 0 add up to 8, and the letter eight after A is I.
    QTest::newRow("sum 8, letter I") << "AAAAAA00A00A000I" << true;
    // Zeros count as A, so the sum and the letter match the row above.
    QTest::newRow("fifteen zeros and I") << "000000000000000I" << true;
    QTest::newRow("typical code") << "RSSMRA85T10A562S" << true;
    QTest::newRow("typical code, wrong letter") << "RSSMRA85T10A562T" << false;
    // Only one last letter fits a given body.
    QTest::newRow("other last letter") << "AAAAAA00A00A000J" << false;
    QTest::newRow("digit as last character") << "AAAAAA00A00A0008" << false;
    // Signs between '9' and 'A' count 0: ':' in an odd place takes 1 off.
    QTest::newRow("colon counts 0") << "AAAAAA00A00A00:H" << true;
    QTest::newRow("at sign counts 0") << "AAAAAA00A00A00@H" << true;
    // The caller upper-cases; small letters are outside the tables.
    QTest::newRow("small letters") << "aaaaaa00a00a000i" << false;
    QTest::newRow("small last letter") << "AAAAAA00A00A000i" << false;
    QTest::newRow("blank inside") << "AAAAAA 0A00A000I" << false;
    QTest::newRow("hyphen inside") << "AAAAAA-0A00A000I" << false;
    QTest::newRow("accented letter") << QString::fromUtf8("ÀAAAAA00A00A000I") << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("15 characters") << "AAAAAA00A00A000" << false;
    QTest::newRow("17 characters") << "AAAAAA00A00A000IX" << false;
}

void TestChecks::checkCF()
{
    QFETCH(QString, code);
    QFETCH(bool, valid);
    QCOMPARE(CheckCF(code), valid);
}

void TestChecks::checkCFLetterValues_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<int>("oddValue");
    // clang-format off
    const int odd[26] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18,
                         20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
    // clang-format on
    for (int i = 0; i < 26; ++i) {
        const QChar letter(u'A' + i);
        QTest::newRow(qPrintable(QString(letter))) << letter << odd[i];
    }
}

// Each letter put in the first (odd) and in the second (even) place of
// AAAAAA00A00A000I, whose other places add up to 7 and 8.
void TestChecks::checkCFLetterValues()
{
    QFETCH(QChar, letter);
    QFETCH(int, oddValue);
    const int evenValue = letter.unicode() - u'A';
    const QString base = QStringLiteral("AAAAAA00A00A000");
    const QString atOdd = letter + base.mid(1);
    const QString atEven = base.left(1) + letter + base.mid(2);
    // The control letter is the sum modulo 26 counted from A: Z in the first place adds 23, and 7
    // + 23 = 30, which is 4 modulo 26, so E.
    QVERIFY(CheckCF(atOdd + QChar(u'A' + (7 + oddValue) % 26)));
    // In the second place Z adds 25 to 8, giving 33, which is 7 modulo 26, so H.
    QVERIFY(CheckCF(atEven + QChar(u'A' + (8 + evenValue) % 26)));
}

// A digit counts as the letter in its place of the alphabet (0 as A ... 9 as
// J) in either position, so swapping them never changes the verdict; and of
// the 26 possible control letters exactly one fits.
void TestChecks::checkCFDigitsCountAsTheirLetters()
{
    QRandomGenerator rng(kSeed);
    for (int i = 0; i < kSamples / 4; ++i) {
        // Fifteen random digits and capitals form the body; asLetters is the same body with each
        // digit replaced by its letter.
        const QString body = randomText(rng, u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", 15);
        QString asLetters = body;
        for (QChar& c : asLetters) {
            if (c.isDigit())
                c = QChar(u'A' + c.digitValue());
        }
        int fits = 0;
        for (char16_t last = u'A'; last <= u'Z'; ++last) {
            const bool v = CheckCF(body + QChar(last));
            fits += v;
            QVERIFY2(CheckCF(asLetters + QChar(last)) == v, qPrintable(body));
        }
        // The sum modulo 26 picks a single letter, so exactly one of A to Z must pass.
        QCOMPARE(fits, 1);
    }
}

// ---------------------------------------------------------------------------

void TestChecks::vcAndVerdict_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("vc");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("brand");
    // Verdict kinds are compared as ints against these three.
    const int wrong = CardVerdict::Wrong, none = CardVerdict::NoBrand, valid = CardVerdict::Valid;
    // Vc is the first digit minus two when Luhn passes: 4 gives 2, 5 gives 3, 6 gives 4 and 3
    // gives 1.
    QTest::newRow("Visa") << "4000000000000002" << 2 << valid << "Visa";
    QTest::newRow("MasterCard") << "5000000000000009" << 3 << valid << "MasterCard";
    QTest::newRow("Discover") << "6000000000000007" << 4 << valid << "Discover";
    QTest::newRow("American Express") << "340000000000009" << 1 << valid << "American Express";
    QTest::newRow("Diner's Club") << "300000000000007" << 1 << valid << "Diner's Club / Carte Blanche";
    QTest::newRow("JCB") << "350000000000006" << 1 << valid << "JCB";
    // In class 1 a second digit of 2 matches none of the class-1 prefixes, so the number passes
    // Luhn but has no brand.
    QTest::newRow("prefix 32 has no brand") << "320000000000003" << 1 << none << "";
    // First digit 2 gives Vc 0, the same value as a Luhn failure, so the number counts as wrong.
    QTest::newRow("first digit 2") << "200000000000008" << 0 << wrong << "";
    // First digit 7 gives 5, beyond the four brand classes, so the number counts as wrong.
    QTest::newRow("first digit 7") << "700000000000003" << 5 << wrong << "";
    QTest::newRow("fails Luhn") << "4000000000000001" << 0 << wrong << "";
    // A lone 0 passes Luhn with sum 0, so Vc is 0 − 2 = −2, outside the classes.
    QTest::newRow("single 0") << "0" << -2 << wrong << "";
    QTest::newRow("empty") << "" << 0 << wrong << "";
    // With no digits there is nothing for Luhn to pass, so Vc is 0.
    QTest::newRow("no digits") << "ABCD-EFGH" << 0 << wrong << "";
    // Hyphens and blanks are skipped when the digits are read; only digits enter Luhn and the
    // first-digit rule.
    QTest::newRow("hyphen groups") << "4000-0000-0000-0002" << 2 << valid << "Visa";
    QTest::newRow("blank groups") << "3400 000000 00009" << 1 << valid << "American Express";
    QTest::newRow("blanks around") << "  5000000000000009 " << 3 << valid << "MasterCard";
    // Class 1 still needs two digits in front.
    QTest::newRow("class 1, hyphen second") << "3-40000000000009" << 1 << none << "";
    // Only the first 20 characters count: the 21st onwards are ignored...
    QTest::newRow("digits past the 20th") << "4000 0000 0000 0002 123" << 2 << valid << "Visa";
    // ...but the 20th does.
    QTest::newRow("digit at the 20th") << "4000 0000 0000 00021" << 0 << wrong << "";
}

void TestChecks::vcAndVerdict()
{
    QFETCH(QString, number);
    QFETCH(int, vc);
    QFETCH(int, kind);
    QFETCH(QString, brand);
    QCOMPARE(Vc(number), vc);
    const CardVerdict verdict = CheckCarta(number);
    QCOMPARE(int(verdict.kind), kind);
    QCOMPARE(verdict.brand, brand);
}

void TestChecks::cardBrand_data()
{
    QTest::addColumn<int>("brandClass");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("brand");
    const QString diners = "Diner's Club / Carte Blanche";
    // clang-format off
    for (const char* p : {"30", "36", "38"})
        QTest::newRow(p) << 1 << QString::fromLatin1(p) + "0000" << diners;
    for (const char* p : {"34", "37"})
        QTest::newRow(p) << 1 << QString::fromLatin1(p) + "0000" << "American Express";
    for (const char* p : {"31", "33", "35"})
        QTest::newRow(p) << 1 << QString::fromLatin1(p) + "0000" << "JCB";
    // Other two-character prefixes, a lone 3, an empty text, or 3 followed by a blank give no
    // brand.
    for (const char* p : {"32", "39", "3", "", "3 "})
        QTest::newRow(qPrintable(QStringLiteral("class 1, '%1'").arg(QLatin1String(p))))
            << 1 << QString::fromLatin1(p) << "";
    QTest::newRow("class 2") << 2 << "4111" << "Visa";
    QTest::newRow("class 3") << 3 << "5111" << "MasterCard";
    QTest::newRow("class 4") << 4 << "6011" << "Discover";
    // The class decides, not the prefix.
    QTest::newRow("class 2, any prefix") << 2 << "34" << "Visa";
    // Classes outside 1 to 4 give no brand, whatever the number.
    QTest::newRow("class 0") << 0 << "4000" << "";
    QTest::newRow("class -2") << -2 << "0" << "";
    QTest::newRow("class 5") << 5 << "7000" << "";
    // clang-format on
}

void TestChecks::cardBrand()
{
    QFETCH(int, brandClass);
    QFETCH(QString, number);
    QFETCH(QString, brand);
    QCOMPARE(CardBrand(brandClass, number), brand);
}

void TestChecks::vcIsFirstDigitMinusTwoWhereLuhnPasses()
{
    QRandomGenerator rng(kSeed);
    int passed = 0;
    for (int i = 0; i < kSamples; ++i) {
        // Lengths run from 0 to 30, so many samples cross the 20-character limit.
        const int length = rng.bounded(31);
        // Digits are repeated in this alphabet, so they make up most characters, while blank,
        // hyphen and X still appear as noise.
        QString text = randomText(rng, u"0123456789012345678901234567 -X", length);
        const auto digitsOf = [](const QString& t) {
            QString d;
            // Mirrors the rule under test: only the first 20 characters are read, and of those
            // only ASCII digits.
            for (QChar c : QStringView(t).left(20)) {
                if (c >= u'0' && c <= u'9')
                    d += c;
            }
            return d;
        };
        if (i % 2 == 0) { // make half of them pass: adjust the last counted digit
            // The position of the last digit within the first 20 characters; it ends at −1 when
            // there is none, which skips the fixing loop.
            qsizetype last = std::min<qsizetype>(text.size(), 20) - 1;
            while (last >= 0 && !text[last].isDigit())
                --last;
            for (int d = 0; last >= 0 && d <= 9 && !luhn(digitsOf(text)); ++d)
                text[last] = QChar(u'0' + d);
        }
        const QString digits = digitsOf(text);
        // digits[0] is read only when Luhn passed, and Luhn needs a non-empty string to pass.
        const int expected = luhn(digits) ? digits[0].digitValue() - 2 : 0;
        passed += luhn(digits);
        QVERIFY2(Vc(text) == expected, qPrintable(text));
    }
    QVERIFY(passed > kSamples / 3);
}

// ---------------------------------------------------------------------------

void TestChecks::changeAlpha_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("country") << "IT77" << "182977";
    QTest::newRow("A and Z") << "AZ" << "1035";
    // Small letters and other signs pass through unchanged.
    QTest::newRow("other signs stay") << "a-Z/9" << "a-35/9";
    QTest::newRow("empty") << "" << "";
    // clang-format on
}

void TestChecks::changeAlpha()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ChangeAlpha(text), expected);
}

void TestChecks::calculateDigits_data()
{
    QTest::addColumn<QString>("iban");
    QTest::addColumn<int>("rest");
    QTest::addColumn<bool>("valid");
    // Remainder 1 is the value that counts as valid.
    QTest::newRow("valid") << "IT77A0123456789000000000001" << 1 << true;
    // Raising the last digit by one adds 10^6, since the six digits of 182977 are moved behind it.
    // 10^6 is 27 modulo 97, so the remainder goes from 1 to 28.
    QTest::newRow("last digit changed") << "IT77A0123456789000000000002" << 28 << false;
    // Small letters give the same remainder, so case is ignored.
    QTest::newRow("small letters") << "it77a0123456789000000000001" << 1 << true;
    // A leading IBAN leaves both the remainder and the verdict unchanged.
    QTest::newRow("with IBAN in front") << "IBANIT77A0123456789000000000001" << 1 << true;
    QTest::newRow("in groups") << "IT77 A012 3456 7890 0000 0000 001" << 1 << true;
    QTest::newRow("other country, 22") << "GB82WEST12345698765432" << 1 << true;
    QTest::newRow("other country, 27") << "FR1420041010050500013M02606" << 1 << true;
    // A slash, a minus or an accented letter yields remainder 0, so the IBAN fails.
    QTest::newRow("slash") << "IT77A0123456789/00000000001" << 0 << false;
    QTest::newRow("minus sign") << "IT77-0123456789000000000001" << 0 << false;
    QTest::newRow("accented letter") << QString::fromUtf8("IT77È0123456789000000000001") << 0 << false;
    QTest::newRow("empty") << "" << 0 << false;
}

void TestChecks::calculateDigits()
{
    QFETCH(QString, iban);
    QFETCH(int, rest);
    QFETCH(bool, valid);
    // Blanks are stripped only for CalculateDigits; CheckIBAN gets the grouped text and must cope
    // with it itself.
    QString compact = iban;
    compact.remove(u' ');
    QCOMPARE(CalculateDigits(compact), rest);
    QCOMPARE(CheckIBAN(iban), valid);
}

void TestChecks::checkIBANAgreesWithMod97()
{
    QRandomGenerator rng(kSeed);
    const QStringView letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const QStringView alnum = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    int valid = 0;
    for (int i = 0; i < kSamples; ++i) {
        const int bodyLength = 11 + rng.bounded(24); // IBANs run from 15 to 34
        QString iban =
            randomText(rng, letters, 2) + randomText(rng, u"0123456789", 2) + randomText(rng, alnum, bodyLength);
        // Samples containing IBAN are skipped, since a leading IBAN gets the special handling
        // shown by the "with IBAN in front" row, which mod97 does not copy.
        if (iban.contains(QLatin1String("IBAN")))
            continue;
        if (i % 2 == 0) { // proper check digits for half of them
            // The usual check-digit computation. With 00 in place the remainder is r, and digits
            // 98 − r raise it to 98, which is 1 modulo 97; e.g. r = 40 gives 58. The first replace
            // matters because mod97 must not see the random digits.
            iban.replace(2, 2, QStringLiteral("00"));
            iban.replace(2, 2, QStringLiteral("%1").arg(98 - mod97(iban), 2, 10, QChar(u'0')));
        }
        const int rest = mod97(iban);
        valid += rest == 1;
        QVERIFY2(CalculateDigits(iban) == rest, qPrintable(iban));
        QString grouped = iban;
        // A blank goes in after every four characters; the step is 5 because each insert shifts
        // the rest by one.
        for (qsizetype at = 4; at < grouped.size(); at += 5)
            grouped.insert(at, u' ');
        QVERIFY2(CheckIBAN(grouped) == (rest == 1), qPrintable(grouped));
    }
    QVERIFY(valid > kSamples / 3);
}

QTEST_GUILESS_MAIN(TestChecks)
#include "tst_checks.moc"
