// The payroll settings file: defaults when it is absent, what was saved when
// it is read back, and each bad value's default with a sentence naming its line.
#include "archives/PayrollSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;

class TestPayrollSettings : public QObject {
    Q_OBJECT
private slots:
    // Absent, the file loads with the defaults. Saved, it holds one key=value line per setting, CR
    // LF ended, with the line break in the employer turned into a space and ì kept as a single
    // byte.
    void roundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Impostazioni.txt");
        PayrollSettings s;
        QVERIFY(PayrollSettings::load(path, s).ok()); // absent: the defaults
        QCOMPARE(s, PayrollSettings{});
        // 2400 minutes: 40 weekly hours by default.
        QCOMPARE(s.weeklyMinutes, 2400);

        s.employer = QStringLiteral("Forlì Servizi S.r.l.\nseconda riga");
        // 2250 minutes, written "37,5".
        s.weeklyMinutes = 37 * 60 + 30;
        s.nightFrom = 21 * 60;
        s.nightTo = 5 * 60 + 30;
        // Written day first as "04/10".
        s.patronMonth = 10;
        s.patronDay = 4;
        QVERIFY(PayrollSettings::save(path, s).ok());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("RagioneSociale=Forl\xEC Servizi S.r.l. seconda riga\r\n"
                                         "OreSettimanali=37,5\r\nNotturnoDalle=21:00\r\nNotturnoAlle=05:30\r\n"
                                         "Patrono=04/10\r\n"));
        PayrollSettings back;
        QVERIFY(PayrollSettings::load(path, back).ok());
        // The reloaded employer has the space where the line break was.
        s.employer = QStringLiteral("Forlì Servizi S.r.l. seconda riga");
        QCOMPARE(back, s);
    }

    // Each line read on its own: a bad value keeps its default, the good ones
    // are used, and the message quotes every bad line with its number.
    void eachValueOnItsOwn_data()
    {
        QTest::addColumn<QByteArray>("lines"); // after "RagioneSociale=Rossi" on line 1
        QTest::addColumn<int>("weekly");
        QTest::addColumn<QString>("night"); // "from-to"
        QTest::addColumn<QString>("patron");
        QTest::addColumn<QStringList>("said"); // empty: no complaint
        const QString hours = "Le ore settimanali ordinarie devono essere un numero da 1 a 60";
        QTest::newRow("38,5") << QByteArray("OreSettimanali=38,5\n") << 2310 << "22:00-06:00"
                              << "" << QStringList{};
        QTest::newRow("38.5, as once read") << QByteArray("OreSettimanali=38.5\n") << 2310 << "22:00-06:00"
                                            << "" << QStringList{};
        QTest::newRow("37,75") << QByteArray("OreSettimanali=37,75\n") << 2265 << "22:00-06:00"
                               << "" << QStringList{};
        QTest::newRow("nan") << QByteArray("OreSettimanali=nan\n") << 2400 << "22:00-06:00"
                             << "" << QStringList{"- riga 2 \"OreSettimanali=nan\": " + hours};
        QTest::newRow("inf") << QByteArray("OreSettimanali=inf\n") << 2400 << "22:00-06:00"
                             << "" << QStringList{"- riga 2 \"OreSettimanali=inf\": " + hours};
        QTest::newRow("1e1") << QByteArray("OreSettimanali=1e1\n") << 2400 << "22:00-06:00"
                             << "" << QStringList{"- riga 2 \"OreSettimanali=1e1\": " + hours};
        QTest::newRow("negative") << QByteArray("OreSettimanali=-40\n") << 2400 << "22:00-06:00"
                                  << "" << QStringList{"- riga 2 \"OreSettimanali=-40\": " + hours};
        QTest::newRow("empty") << QByteArray("OreSettimanali=\n") << 2400 << "22:00-06:00"
                               << "" << QStringList{"- riga 2 \"OreSettimanali=\": " + hours};
        QTest::newRow("80") << QByteArray("OreSettimanali=80\n") << 2400 << "22:00-06:00"
                            << "" << QStringList{"- riga 2 \"OreSettimanali=80\": " + hours};
        QTest::newRow("very long") << "OreSettimanali=" + QByteArray(60000, '4') + '\n'
                                   << 2400 << "22:00-06:00"
                                   << ""
                                   << QStringList{"- riga 2 \"OreSettimanali=" + QString(45, u'4') + "...\": " + hours};
        QTest::newRow("+1:+5") << QByteArray("NotturnoDalle=+1:+5\n") << 2400 << "22:00-06:00"
                               << ""
                               << QStringList{"- riga 2 \"NotturnoDalle=+1:+5\": L'orario \"+1:+5\" non è valido"};
        QTest::newRow("24:00") << QByteArray("NotturnoAlle=24:00\n") << 2400 << "22:00-06:00"
                               << "" << QStringList{"- riga 2 \"NotturnoAlle=24:00\": L'orario \"24:00\" non è valido"};
        QTest::newRow("12:60") << QByteArray("NotturnoDalle=12:60\n") << 2400 << "22:00-06:00"
                               << ""
                               << QStringList{"- riga 2 \"NotturnoDalle=12:60\": L'orario \"12:60\" non è valido"};
        QTest::newRow("night window starting when it ends")
            << QByteArray("NotturnoDalle=21:00\nNotturnoAlle=21:00\n") << 2400 << "22:00-06:00"
            << ""
            << QStringList{"- riga 2 \"NotturnoDalle=21:00\", riga 3 \"NotturnoAlle=21:00\": L'orario notturno deve "
                           "finire a un'ora diversa"};
        QTest::newRow("a bad patron's day keeps a good week")
            << QByteArray("OreSettimanali=38,5\r\nPatrono=31/02\r\nNotturnoDalle=21:30\r\nNotturnoAlle=05:00\r\n")
            << 2310 << "21:30-05:00"
            << "" << QStringList{"- riga 3 \"Patrono=31/02\": Il giorno del santo patrono \"31/02\" non è valido"};
        QTest::newRow("two bad among good ones")
            << QByteArray("OreSettimanali=nan\nPatrono=04/10\nNotturnoAlle=+5:00\n") << 2400 << "22:00-06:00"
            << "04/10" << QStringList{"- riga 2 \"OreSettimanali=nan\"", "- riga 4 \"NotturnoAlle=+5:00\""};
    }
    void eachValueOnItsOwn()
    {
        QFETCH(QByteArray, lines);
        QFETCH(int, weekly);
        QFETCH(QString, night);
        QFETCH(QString, patron);
        QFETCH(QStringList, said);
        QTemporaryDir dir;
        const QString path = dir.filePath("Impostazioni.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("RagioneSociale=Rossi\n" + lines);
        f.close();
        PayrollSettings s;
        const Status st = PayrollSettings::load(path, s);
        QCOMPARE(s.employer, u"Rossi"_qs);
        QCOMPARE(s.weeklyMinutes, weekly);
        QCOMPARE(PayrollSettings::timeText(s.nightFrom) + u'-' + PayrollSettings::timeText(s.nightTo), night);
        QCOMPARE(PayrollSettings::patronText(s.patronMonth, s.patronDay), patron);
        QCOMPARE(st.ok(), said.isEmpty());
        if (said.isEmpty())
            return;
        QCOMPARE(st.error, IoError::BadFormat);
        const QStringList told = st.detail.split(u'\n');
        // The detail's first line precedes the quoted lines, hence one more line than complaints.
        QCOMPARE(told.size(), said.size() + 1);
        for (qsizetype i = 0; i < said.size(); ++i)
            QVERIFY2(told[i + 1].startsWith(said[i]), qPrintable(st.detail));
    }

    // Ours is a few lines: a larger file is refused whole, not read in part.
    void overSixtyFourKilobytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Impostazioni.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray good = "OreSettimanali=38,5\r\n";
        f.write(good + QByteArray(64 * 1024 - good.size(), '\n'));
        f.close();
        PayrollSettings s;
        QVERIFY(PayrollSettings::load(path, s).ok()); // 64 KB exactly: read
        QCOMPARE(s.weeklyMinutes, 2310);
        QVERIFY(f.open(QIODevice::Append));
        f.write("\n");
        f.close();
        const Status st = PayrollSettings::load(path, s);
        QCOMPARE(st.error, IoError::BadFormat);
        QVERIFY2(st.detail.contains(u"troppo grande"_qs), qPrintable(st.detail));
        // The 2310 read from the earlier, accepted file is not kept.
        QCOMPARE(s, PayrollSettings{});
    }

    void valuesAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("minutes"); // -1: refused
        QTest::newRow("40") << "40" << 2400;
        // Blanks around the number are accepted.
        QTest::newRow("37,5") << " 37,5 " << 2250;
        QTest::newRow("38.5") << "38.5" << 2310;
        // Accepted values run from 1 to 60 hours: 0 and 0,5 lie below, 60,5 above, 60 itself is
        // in.
        QTest::newRow("0") << "0" << -1;
        QTest::newRow("0,5") << "0,5" << -1;
        QTest::newRow("60") << "60" << 3600;
        QTest::newRow("60,5") << "60,5" << -1;
        QTest::newRow("38,333") << "38,333" << -1;
        QTest::newRow("+40") << "+40" << -1;
        QTest::newRow("4 0") << "4 0" << -1;
        QTest::newRow("40,") << "40," << -1;
        QTest::newRow("NaN") << "NaN" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void valuesAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(int, minutes);
        // parseWeeklyHours returns an empty message when it accepts, and sets `got` only then.
        int got = -1;
        const QString bad = PayrollSettings::parseWeeklyHours(typed, got);
        QCOMPARE(bad.isEmpty(), minutes >= 0);
        if (minutes >= 0) {
            QCOMPARE(got, minutes);
            int again = -1;
            // The text hoursText writes for an accepted value parses back to the same minutes.
            QVERIFY(PayrollSettings::parseWeeklyHours(PayrollSettings::hoursText(got), again).isEmpty());
            QCOMPARE(again, got);
        }
    }
};

QTEST_GUILESS_MAIN(TestPayrollSettings)
#include "tst_payrollsettings.moc"
