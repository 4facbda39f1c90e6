// The payroll settings file: defaults when it is absent, what was saved when
// it is read back, and the defaults with a clear sentence when a value is bad.
#include "archives/PayrollSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;

class TestPayrollSettings : public QObject {
    Q_OBJECT
private slots:
    void roundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Impostazioni.txt");
        PayrollSettings s;
        QVERIFY(PayrollSettings::load(path, s).ok()); // absent: the defaults
        QCOMPARE(s, PayrollSettings{});
        QCOMPARE(s.weeklyMinutes, 2400);

        s.employer = QStringLiteral("Forlì Servizi S.r.l.\nseconda riga");
        s.weeklyMinutes = 37 * 60 + 30;
        s.nightFrom = 21 * 60;
        s.nightTo = 5 * 60 + 30;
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
        s.employer = QStringLiteral("Forlì Servizi S.r.l. seconda riga");
        QCOMPARE(back, s);
    }

    void badValues_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("said"); // the start of the problem told
        QTest::newRow("hours") << QByteArray("OreSettimanali=quaranta\n") << "Le ore settimanali ordinarie";
        QTest::newRow("too many hours") << QByteArray("OreSettimanali=80\n") << "Le ore settimanali ordinarie";
        QTest::newRow("night") << QByteArray("NotturnoDalle=25:00\n") << "L'orario 25:00 non è valido";
        QTest::newRow("patron") << QByteArray("Patrono=31/02\n") << "Il giorno del santo patrono 31/02";
    }
    void badValues()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString path = dir.filePath("Impostazioni.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("RagioneSociale=Rossi\n" + content);
        f.close();
        PayrollSettings s;
        s.employer = QStringLiteral("vecchio");
        const Status st = PayrollSettings::load(path, s);
        QCOMPARE(st.error, IoError::BadFormat);
        QVERIFY2(st.detail.contains(said), qPrintable(st.detail));
        QCOMPARE(s, PayrollSettings{}); // nothing half-read is used
    }

    void valuesAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("minutes"); // -1: refused
        QTest::newRow("40") << "40" << 2400;
        QTest::newRow("37,5") << " 37,5 " << 2250;
        QTest::newRow("38.5") << "38.5" << 2310;
        QTest::newRow("0") << "0" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void valuesAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(int, minutes);
        int got = -1;
        const QString bad = PayrollSettings::parseWeeklyHours(typed, got);
        QCOMPARE(bad.isEmpty(), minutes >= 0);
        if (minutes >= 0) {
            QCOMPARE(got, minutes);
            int again = -1;
            QVERIFY(PayrollSettings::parseWeeklyHours(PayrollSettings::hoursText(got), again).isEmpty());
            QCOMPARE(again, got);
        }
    }
};

QTEST_GUILESS_MAIN(TestPayrollSettings)
#include "tst_payrollsettings.moc"
