/*
 * Checks the minute helpers: durationText, clockText and clockBytes write a count of minutes,
 * parseMinutes reads "h:mm" text up to a maximum, and parseDecimalHours with decimalHoursText
 * handle hours with up to two decimals. Each check is table-driven, a _data slot listing rows that
 * the matching slot runs one at a time. The read checks also write each parsed value back to see
 * it round-trip.
 */
#include "archives/Minutes.h"

#include <QTest>
#include <climits>

using namespace orv;

class TestMinutes : public QObject {
    Q_OBJECT
private slots:
    void written_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("clock");
        // clang-format off
        QTest::newRow("midnight")     << 0     << "0:00"    << "00:00";
        QTest::newRow("one digit")    << 485   << "8:05"    << "08:05";
        QTest::newRow("23:59")        << 1439  << "23:59"   << "23:59";
        QTest::newRow("whole day")    << 1440  << "24:00"   << "24:00";
        // A clock stops at 24:00 while a duration has no cap: 6000 minutes is "100:00" as a length
        // but "24:00" as a time.
        QTest::newRow("100 hours")    << 6000  << "100:00"  << "24:00";
        QTest::newRow("a year's")     << 60001 << "1000:01" << "24:00";
        // Negative minutes come out as zero in both forms.
        QTest::newRow("negative")     << -30   << "0:00"    << "00:00";
        // clang-format on
    }
    void written()
    {
        QFETCH(int, minutes);
        QFETCH(QString, duration);
        QFETCH(QString, clock);
        QCOMPARE(durationText(minutes), duration);
        QCOMPARE(clockText(minutes), clock);
        // The byte form of the clock must match the text form.
        QCOMPARE(QString::fromLatin1(clockBytes(minutes)), clock);
    }

    void read_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("minutes");
        // clang-format off
        QTest::newRow("midnight")         << "00:00"      << 1439    << 0;
        QTest::newRow("one hour digit")   << "8:05"       << 1439    << 485;
        QTest::newRow("23:59")            << "23:59"      << 1439    << 1439;
        // max is the most minutes accepted: 1439 for a time of day refuses 24:00, 1440 for a
        // length takes it.
        QTest::newRow("24:00 a time")     << "24:00"      << 1439    << -1;
        QTest::newRow("24:00 a length")   << "24:00"      << 1440    << 1440;
        QTest::newRow("100:00")           << "100:00"     << INT_MAX << 6000;
        QTest::newRow("1000:01")          << "1000:01"    << INT_MAX << 60001;
        QTest::newRow("100:00 too long")  << "100:00"     << 1440    << -1;
        // Three hour digits with a leading zero are refused, while "00:00" is accepted.
        QTest::newRow("padded hundreds")  << "008:00"     << INT_MAX << -1;
        QTest::newRow("overflowing")      << "9999999:00" << INT_MAX << -1;
        QTest::newRow("negative")         << "-1:00"      << INT_MAX << -1;
        QTest::newRow("plus")             << "+1:00"      << INT_MAX << -1;
        QTest::newRow("decimal comma")    << "1,5"        << INT_MAX << -1;
        QTest::newRow("decimal point")    << "1.5"        << INT_MAX << -1;
        QTest::newRow("60 minutes")       << "8:60"       << INT_MAX << -1;
        QTest::newRow("one minute digit") << "8:5"        << INT_MAX << -1;
        QTest::newRow("no hours")         << ":30"        << INT_MAX << -1;
        QTest::newRow("empty")            << ""           << INT_MAX << -1;
        QTest::newRow("blank around")     << " 8:00"      << INT_MAX << -1;
        QTest::newRow("trailing")         << "8:00x"      << INT_MAX << -1;
        QTest::newRow("two colons")       << "8:00:00"    << INT_MAX << -1;
        // Only ASCII digits are read.
        QTest::newRow("arabic digits")    << QString::fromUtf8("٨:٠٠") << INT_MAX << -1;
        // clang-format on
    }
    // The windows and the corrections' file read with the same rule; what is
    // read writes back the same.
    void read()
    {
        QFETCH(QString, text);
        QFETCH(int, max);
        QFETCH(int, minutes);
        QCOMPARE(parseMinutes(text, max), minutes);
        // The byte-view overload, given the UTF-8 of the same text, must agree.
        QCOMPARE(parseMinutes(QByteArrayView(text.toUtf8()), max), minutes);
        // Written back: "23:59" gives 1439 and then "23:59"; "00:00" gives 0, which writes as
        // "0:00", its text without the leading zero.
        if (minutes >= 0 && text.size() > 4)
            QCOMPARE(durationText(minutes), text.startsWith(u'0') ? text.mid(1) : text);
    }

    // Weekly hours are written with decimals, "1,5" being an hour and a half.
    void decimalHours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("back");
        // clang-format off
        QTest::newRow("whole")          << "40"    << 2400 << "40";
        QTest::newRow("comma")          << "1,5"   << 90   << "1,5";
        QTest::newRow("two decimals")   << "37,25" << 2235 << "37,25";
        QTest::newRow("point")          << "38.5"  << 2310 << "38,5";
        // 0,01 h is 0.6 minutes, rounded to 1; one minute is 0.0167 h and writes back as "0,02".
        QTest::newRow("rounded")        << "0,01"  << 1    << "0,02";
        QTest::newRow("three decimals") << "1,555" << -1   << "";
        QTest::newRow("no decimals")    << "1,"    << -1   << "";
        QTest::newRow("no hours")       << ",5"    << -1   << "";
        QTest::newRow("negative")       << "-1"    << -1   << "";
        QTest::newRow("exponent")       << "1e2"   << -1   << "";
        QTest::newRow("hh:mm")          << "1:30"  << -1   << "";
        // At most two digits of hours.
        QTest::newRow("three digits")   << "100"   << -1   << "";
        // clang-format on
    }
    void decimalHours()
    {
        QFETCH(QString, text);
        QFETCH(int, minutes);
        QFETCH(QString, back);
        QCOMPARE(parseDecimalHours(text), minutes);
        if (minutes >= 0)
            QCOMPARE(decimalHoursText(minutes), back);
    }
};

QTEST_GUILESS_MAIN(TestMinutes)
#include "tst_minutes.moc"
