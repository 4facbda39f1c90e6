/*
 * Checks the employee and attendance record layouts byte by byte, and how the two archives open,
 * count, append, rewrite, scan and read them. Each field is a length byte followed by at most its
 * width in Latin-1 characters, at a fixed offset in a fixed-size record: 3794 bytes for a card,
 * 316 for an attendance operation. The archive tests run in a fresh program folder from the
 * fixture. They check that a reader creates the file, and that stray bytes after the last whole
 * record are skipped and later overwritten. They also check that bad names and unusable folders
 * come back as errors.
 */
#include "TestFolder.h"
#include "archives/AttendanceArchive.h"
#include "archives/EmployeeArchive.h"

#include <QFile>
#include <QTest>
#include <cstring>

using namespace orv;

namespace {
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
void appendBytes(const QString& path, const QByteArray& b)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    f.write(b);
}
// Fills only surname and first name, enough to tell cards apart by surname.
EmployeeRecord card(const QString& surname)
{
    EmployeeRecord r;
    r.set(Emp::Cognome, surname);
    r.set(Emp::Nome, u"Mario");
    return r;
}
} // namespace

class TestRecords : public QObject {
    Q_OBJECT
private slots:
    // Known values land at known offsets: the layout other programs rely on.
    void employeeGoldenBytes()
    {
        EmployeeRecord r;
        r.set(Emp::Cognome, u"Rossi");
        r.set(Emp::CodFisc, u"RSSMRA80A01H501U");
        r.set(Emp::Pagamento, QString::fromUtf8("Modalità"));
        r.set(Emp::Password, u"20261214093005");
        r.set(Emp::Desc03, u"ultimo");
        // The record's bytes are copied out whole, so the checks below see padding and unset
        // fields as well.
        const QByteArray b(r.data(), EmployeeRecord::Size);
        QCOMPARE(b.size(), 3794);
        QCOMPARE(b.mid(0, 6), QByteArray("\x05Rossi"));
        // The byte after the five letters is zero: a field shorter than its width leaves the rest
        // of its space empty.
        QCOMPARE(b.at(6), '\0');
        QCOMPARE(b.mid(102, 17), QByteArray("\x10RSSMRA80A01H501U"));
        // "à" takes one byte, 0xE0, so the length byte counts eight characters and eight bytes.
        QCOMPARE(b.mid(1360, 9), QByteArray("\x08Modalit\xE0"));
        // clang-format off
        QCOMPARE(b.mid(2273, 15), QByteArray("\x0E" "20261214093005"));
        // clang-format on
        QCOMPARE(b.mid(3543, 7), QByteArray("\x06ultimo"));
        QCOMPARE(EmployeeView::def(Emp::Scadenza).offset, 2262);
        QCOMPARE(EmployeeView::def(Emp::Iban).width, 28);
    }

    void attendanceGoldenBytes()
    {
        AttendanceRecord r;
        r.set(Att::Operazione, u"INGRESSO");
        r.set(Att::Mensa, QString::fromUtf8("Sì"));
        r.set(Att::Data, u"31/12/2026");
        r.set(Att::Ore, u"08:00:05");
        const QByteArray b(r.data(), AttendanceRecord::Size);
        QCOMPARE(b.size(), 316);
        QCOMPARE(b.mid(192, 9), QByteArray("\x08INGRESSO"));
        // "Sì" is two bytes in Latin-1, with "ì" stored as 0xEC.
        QCOMPARE(b.mid(201, 3), QByteArray("\x02S\xEC"));
        // clang-format off
        QCOMPARE(b.mid(296, 11), QByteArray("\x0A" "31/12/2026"));
        // Ore at 307, plus its length byte and 8 characters, gives 316: it ends the record, as
        // Desc03 ends a card.
        QCOMPARE(b.mid(307, 9), QByteArray("\x08" "08:00:05"));
        // clang-format on
    }

    void fieldStoreRules_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        // Fifty characters is the surname's width: "full" fits exactly, and the next row's 51st
        // character is dropped.
        const QString full(50, u'x');
        // clang-format off
        QTest::newRow("full") << full << full;
        QTest::newRow("one over is cut") << full + u'y' << full;
        // Both the leading space, tab and 0x01 and the trailing space, CR and LF are removed; the
        // inner text is kept as it is.
        QTest::newRow("blanks and controls trimmed") << QString::fromUtf8(" \t\x01Rossi \r\n") << "Rossi";
        QTest::newRow("empty") << "" << "";
        // clang-format on
    }
    void fieldStoreRules()
    {
        QFETCH(QString, value);
        QFETCH(QString, stored);
        EmployeeRecord r;
        r.set(Emp::Cognome, value);
        QCOMPARE(r.Cognome(), stored);
    }

    // A hostile length byte never reads past the field (nor the record).
    void lengthByteClamped()
    {
        EmployeeRecord r;
        r.set(Emp::Sesso, u"M");
        // Writing 255 into the length byte makes it claim more than the field holds; the view must
        // stop at the width, which is 1 for the sex field.
        r.data()[EmployeeView::def(Emp::Sesso).offset] = char(255);
        QCOMPARE(r.view().bytes(Emp::Sesso).size(), 1);
        r.data()[EmployeeView::def(Emp::Desc03).offset] = char(255);
        // Desc03 is the last field, so clamping it to 250 also keeps the read inside the 3794-byte
        // record.
        QCOMPARE(r.view().bytes(Emp::Desc03).size(), 250);
    }

    void archiveLifecycle()
    {
        orvtest::ProgramFolderFixture pf;
        const QString path = pf.file("Dipendenti.pro");
        {
            EmployeeArchive a;
            // Opening creates an empty file even when nothing is appended; the checks after the
            // block confirm that it exists with size zero.
            QVERIFY(a.open().ok()); // a reader creates the file too
            QCOMPARE(a.count(), 0);
            int seen = 0;
            QVERIFY(a.scan([&](const EmployeeView&, qint64) { return ++seen, true; }).ok());
            QCOMPARE(seen, 0);
        }
        QVERIFY(QFile::exists(path));
        QCOMPARE(QFile(path).size(), 0);

        EmployeeArchive a;
        QVERIFY(a.open().ok());
        qint64 pos = -1;
        for (const char* s : {"Alfa", "Beta", "Gamma"})
            QVERIFY(a.append(card(QString::fromLatin1(s)), &pos).ok());
        // Positions count records from zero, so the third append reports 2.
        QCOMPARE(pos, 2);
        const QByteArray before = fileBytes(path);
        QVERIFY(a.rewrite(1, card(u"Bis"_qs)).ok());
        const QByteArray after = fileBytes(path);
        QCOMPARE(after.size(), before.size());
        // Records 0 and 2 are byte-for-byte unchanged, so the rewrite touched only the 3794 bytes
        // of record 1.
        QCOMPARE(after.left(3794), before.left(3794));
        QCOMPARE(after.mid(2 * 3794), before.mid(2 * 3794));
        EmployeeRecord r;
        QVERIFY(a.read(1, r).ok());
        QCOMPARE(r.Cognome(), u"Bis"_qs);
        // With three records, index 3 is one past the end for both reading and rewriting.
        QCOMPARE(a.read(3, r).error, IoError::OutOfRange);
        QCOMPARE(a.rewrite(3, r).error, IoError::OutOfRange);
    }

    // Stray bytes after the last record are never read, and the next append
    // starts on the record boundary, overwriting them.
    void trailingPartialRecord()
    {
        orvtest::ProgramFolderFixture pf;
        const QString path = pf.file("Dipendenti.pro");
        {
            EmployeeArchive a;
            QVERIFY(a.open().ok());
            QVERIFY(a.append(card(u"Uno"_qs)).ok());
        }
        // 100 bytes is less than one record, so the file holds one whole record plus a fragment.
        appendBytes(path, QByteArray(100, 'Z'));
        EmployeeArchive a;
        QVERIFY(a.open().ok());
        QCOMPARE(a.count(), 1);
        QStringList seen;
        QVERIFY(a.scan([&](const EmployeeView& v, qint64) { return seen << v.Cognome(), true; }).ok());
        QCOMPARE(seen, QStringList{"Uno"});
        qint64 pos = -1;
        QVERIFY(a.append(card(u"Due"_qs), &pos).ok());
        QCOMPARE(pos, 1);
        // The size is two whole records, 7588 bytes, not 7688: the second card was written over
        // the fragment.
        QCOMPARE(QFile(path).size(), 2 * 3794);
        EmployeeRecord r;
        QVERIFY(a.read(1, r).ok());
        QCOMPARE(r.Cognome(), u"Due"_qs);
    }

    void scanStopsEarly()
    {
        orvtest::ProgramFolderFixture pf;
        EmployeeArchive a;
        QVERIFY(a.open().ok());
        // Two hundred cards make the scan read in more than one chunk, so stopping is tested past
        // a chunk boundary.
        for (int i = 0; i < 200; ++i) // more than one read chunk
            QVERIFY(a.append(card(QString::number(i))).ok());
        qint64 last = -1;
        QVERIFY(a.scan([&](const EmployeeView& v, qint64 p) {
                     last = p;
                     // Returning false stops the scan; because card i holds surname i, the last
                     // position seen is 150.
                     return v.Cognome() != u"150"_qs;
                 }).ok());
        QCOMPARE(last, 150);
    }

    void attendanceFileNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("year");
        // An empty expected name means fileName refuses the input and open fails with BadName.
        QTest::addColumn<QString>("name"); // empty: refused
        // clang-format off
        QTest::newRow("plain") << "RSSMRA80A01H501U" << "2026" << "RSSMRA80A01H501U_2026.rpd";
        QTest::newRow("trimmed") << " RSSMRA80A01H501U " << " 2026" << "RSSMRA80A01H501U_2026.rpd";
        QTest::newRow("slash") << "../../etc/passwd" << "2026" << "";
        QTest::newRow("dots") << ".." << "2026" << "";
        QTest::newRow("inner blank") << "RSS MRA" << "2026" << "";
        QTest::newRow("lower case") << "rssmra" << "2026" << "";
        QTest::newRow("accented") << QString::fromUtf8("RÀSS") << "2026" << "";
        QTest::newRow("empty code") << "" << "2026" << "";
        QTest::newRow("three-digit year") << "RSSMRA80A01H501U" << "202" << "";
        QTest::newRow("year with slash") << "RSSMRA80A01H501U" << "2/26" << "";
        // clang-format on
    }
    void attendanceFileNames()
    {
        QFETCH(QString, code);
        QFETCH(QString, year);
        QFETCH(QString, name);
        orvtest::ProgramFolderFixture pf;
        QString out;
        const Status st = AttendanceArchive::fileName(pf.path(), code, year, out);
        QCOMPARE(st.ok(), !name.isEmpty());
        AttendanceArchive a(pf.path(), code, year);
        const Status opened = a.open();
        if (name.isEmpty()) {
            QCOMPARE(opened.error, IoError::BadName);
            // A refused name creates nothing in the folder.
            QCOMPARE(QDir(pf.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        } else {
            QCOMPARE(out, pf.path() + name);
            QVERIFY(opened.ok());
        }
    }

    void attendanceAppendAndRead()
    {
        orvtest::ProgramFolderFixture pf;
        const QString path = pf.file("RSSMRA80A01H501U_2026.rpd");
        AttendanceArchive a(pf.path(), u"RSSMRA80A01H501U", u"2026");
        QVERIFY(a.open().ok());
        QCOMPARE(QFile(path).size(), 0); // a reader leaves the empty file behind
        AttendanceRecord r;
        r.set(Att::Cognome, u"Rossi"); // as every operation has it
        // Sixty characters against a width of 50: the read below returns only the first 50.
        r.set(Att::Attivita, QString(60, u'a'));
        QVERIFY(a.append(r).ok());
        QCOMPARE(QFile(path).size(), 316);
        appendBytes(path, QByteArray(10, 'x'));
        r.set(Att::Attivita, u"seconda");
        QVERIFY(a.append(r).ok());
        // 632 is 2 × 316, so the ten stray bytes were overwritten by the second record.
        QCOMPARE(QFile(path).size(), 632);
        std::vector<AttendanceRecord> all;
        QVERIFY(a.readAll(all).ok());
        QCOMPARE(all.size(), size_t(2));
        QCOMPARE(all[0].Attivita(), QString(50, u'a'));
        QCOMPARE(all[1].Attivita(), u"seconda"_qs);
    }

    // A busy year comes back whole and in order into a reused buffer smaller
    // than the file: an odd count of records, and a partial one at the end.
    void bigFileReadWhole()
    {
        orvtest::ProgramFolderFixture pf;
        const QString path = pf.file("RSSMRA80A01H501U_2026.rpd");
        // 20001 × 316 = 6,320,316 bytes, plus seven stray bytes at the end.
        constexpr int n = 20001; // 6.3 MB
        QByteArray bytes;
        bytes.reserve(n * 316 + 7);
        for (int i = 0; i < n; ++i) {
            AttendanceRecord r;
            r.set(Att::Cognome, u"Rossi");
            r.set(Att::Note, QString::number(i));
            bytes.append(r.data(), 316);
        }
        appendBytes(path, bytes + QByteArray(7, 'x'));
        AttendanceArchive a(pf.path(), u"RSSMRA80A01H501U", u"2026");
        QVERIFY(a.open().ok());
        // readAll must resize this three-element vector to hold all the records.
        std::vector<AttendanceRecord> all(3); // a reused buffer, smaller than the file
        QVERIFY(a.readAll(all).ok());
        QCOMPARE(all.size(), size_t(n));
        QCOMPARE(QByteArrayView(all.front().data(), 316), QByteArrayView(bytes).first(316));
        // The vector is compared as one block of n × 316 bytes, which holds only if each
        // AttendanceRecord is exactly its 316 record bytes.
        QVERIFY(std::memcmp(all.data(), bytes.constData(), size_t(n) * 316) == 0);
        QCOMPARE(all[n / 2].Note(), QString::number(n / 2));
        QCOMPARE(all.back().Note(), QString::number(n - 1));
    }

    void failuresComeBackAsErrors()
    {
        QTemporaryDir scratch;
        const QString ro = orvtest::unwritableFolder(scratch);
        EmployeeArchive e(ro);
        QVERIFY(!e.open().ok());
        // After a failed open, an append fails as well, and the count stays zero.
        QVERIFY(!e.append(EmployeeRecord()).ok());
        QCOMPARE(e.count(), 0);
        AttendanceArchive a(ro, u"RSSMRA80A01H501U", u"2026");
        QVERIFY(!a.open().ok());
        // A folder standing where the archive should be is not an archive.
        QDir(scratch.path()).mkdir("Dipendenti.pro");
        EmployeeArchive d(scratch.path() + u'/');
        QVERIFY(!d.open().ok());
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
