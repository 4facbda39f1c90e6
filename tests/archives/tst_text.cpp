/*
 * Checks the Windows-1252 text helpers: encoding and decoding in both directions, with '?' for
 * anything the code page cannot hold, and every one of the 256 bytes surviving a decode and
 * re-encode. It also checks trimming, ASCII-only case changes, strict dd/MM/yyyy date validation
 * with its round trip through parseDate and formatDate, and fixed two-digit time text.
 */
#include "archives/Text.h"

#include <QTest>

using namespace orv;

class TestText : public QObject {
    Q_OBJECT
private slots:
    void codepage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("back");
        // clang-format off
        QTest::newRow("ascii") << "Rossi" << QByteArray("Rossi") << "Rossi";
        QTest::newRow("accents") << QString::fromUtf8("àèìòù") << QByteArray("\xE0\xE8\xEC\xF2\xF9") << QString::fromUtf8("àèìòù");
        QTest::newRow("euro and quotes") << QString::fromUtf8("€ “x”") << QByteArray("\x80 \x93x\x94")
                                         << QString::fromUtf8("€ “x”");
        QTest::newRow("outside") << QString::fromUtf8("Ω猫") << QByteArray("??") << "??";
        // The emoji is a surrogate pair in QString, yet it yields a single '?', not two.
        QTest::newRow("astral is one ?") << QString::fromUtf8("a😀b") << QByteArray("a?b") << "a?b";
        // clang-format on
        const QString undefined = QString(QChar(0x81)) + QChar(0x8D) + QChar(0x8F) + QChar(0x90) + QChar(0x9D);
        // The five bytes the code page leaves undefined map to the code points of the same value
        // and back, which is what lets every byte round-trip.
        QTest::newRow("undefined bytes both ways") << undefined << QByteArray("\x81\x8D\x8F\x90\x9D") << undefined;
        // U+0080 has the same value as the byte the euro sign uses, so encoding it cannot reuse
        // that byte and gives '?'.
        QTest::newRow("control whose byte is taken") << QString(QChar(0x80)) << QByteArray("?") << "?";
    }
    void everyByteRoundTrips()
    {
        QByteArray all(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        QCOMPARE(toCp1252(fromCp1252(all)), all);
        // Decoded in long runs as byte by byte; into a reused string, at its new length.
        const QString decoded = fromCp1252(all);
        for (int b = 0; b < 256; ++b)
            QCOMPARE(decoded[b], fromCp1252(all.mid(b, 1)).at(0));
        QString reused;
        assignCp1252(reused, all);
        QCOMPARE(reused, decoded);
        assignCp1252(reused, "N\xE8");
        QCOMPARE(reused, QString::fromUtf8("Nè"));
        assignCp1252(reused, {});
        QVERIFY(reused.isEmpty());
    }
    void codepage()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, back);
        QCOMPARE(toCp1252(text), bytes);
        QCOMPARE(fromCp1252(bytes), back);
    }

    void trimmingAndCase()
    {
        // trimmed drops control characters such as 0x01 as well as spaces, tabs and line ends.
        QCOMPARE(trimmed(QString::fromUtf8("\t \x01 Né \r\n")), QString::fromUtf8("Né"));
        QCOMPARE(trimmed(u"   "), QString());
        // Only ASCII letters change case; accented letters stay as they are.
        QCOMPARE(asciiUpper(QString::fromUtf8("rossi à é")), QString::fromUtf8("ROSSI à é"));
        QCOMPARE(asciiLower(QString::fromUtf8("ROSSI À É")), QString::fromUtf8("rossi À É"));
    }

    void isDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "14/12/2026" << true;
        QTest::newRow("leap day") << "29/02/2024" << true;
        QTest::newRow("not leap") << "29/02/2025" << false;
        // Leap years follow the Gregorian rule: 1900 is divisible by 100 and not by 400, while
        // 2000 is divisible by 400.
        QTest::newRow("century not leap") << "29/02/1900" << false;
        QTest::newRow("400 leap") << "29/02/2000" << true;
        QTest::newRow("31 april") << "31/04/2026" << false;
        QTest::newRow("month 13") << "01/13/2026" << false;
        QTest::newRow("day 0") << "00/01/2026" << false;
        QTest::newRow("one-digit day") << "1/01/2026" << false;
        QTest::newRow("dashes") << "01-01-2026" << false;
        QTest::newRow("blank") << "" << false;
        QTest::newRow("trailing blank") << "01/01/2026 " << false;
        QTest::newRow("letters") << "0a/01/2026" << false;
    }
    void isDate()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(IsDate(text), valid);
        // Valid dates must format back to exactly the same text.
        if (valid)
            QCOMPARE(formatDate(parseDate(text)), text);
    }

    // Times as the files and lists write them: two digits each, never a locale's form.
    void timeText()
    {
        QCOMPARE(formatTime(QTime(0, 0)), u"00:00:00"_qs);
        // Milliseconds are dropped, not rounded: 999 ms still prints 40.
        QCOMPARE(formatTime(QTime(8, 1, 40, 999)), u"08:01:40"_qs);
        QCOMPARE(formatTime(QTime(19, 59, 9)), u"19:59:09"_qs);
        QCOMPARE(formatTime(QTime(23, 59, 59)), u"23:59:59"_qs);
        // An invalid time gives an empty string.
        QCOMPARE(formatTime(QTime()), QString());
    }
};

QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
