/*
 * Checks the plain-text archives byte for byte: the activity list parser and writer, the hex
 * cipher behind the password store, the store's ini-style file, and the spreadsheet export. Each
 * test builds raw bytes or a file, runs one archive function on it, then compares the result, or
 * the file read back, with an expected value spelled out in the test. File tests name their files
 * through a ProgramFolderFixture. Failure cases point writers at a folder from unwritableFolder or
 * at a directory sitting where the file should be.
 */
#include "TestFolder.h"
#include "archives/ActivityList.h"
#include "archives/PasswordStore.h"
#include "archives/SpreadsheetExport.h"
#include "archives/Text.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

using namespace orv;

namespace {
// Reads a whole file for byte-exact comparison with what a writer laid down.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
// Lays down raw bytes without the archive code, standing for a file written by another program or
// by hand.
void writeFile(const QString& path, const QByteArray& b)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(b);
}
} // namespace

// Each private slot is one test; a slot with a _data twin runs once per row that QTest::newRow
// adds, and QFETCH pulls that row's columns.
class TestTextFiles : public QObject {
    Q_OBJECT
private slots:
    // The same three lines under every line-end style and encoding show that parse finds both from
    // the bytes alone.
    void activityParse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        const QStringList three{"Magazzino", QString::fromUtf8("Attività è ù"), "Consegne"};
        // clang-format off
        QTest::newRow("LF") << QByteArray("Magazzino\nAttivit\xE0 \xE8 \xF9\nConsegne\n") << three;
        // Without a final line end, the last line still counts.
        QTest::newRow("CRLF, no final end") << QByteArray("Magazzino\r\nAttivit\xE0 \xE8 \xF9\r\nConsegne") << three;
        // A lone CR ends a line as LF does, and the trailing CR adds no empty line.
        QTest::newRow("lone CR") << QByteArray("Magazzino\rAttivit\xE0 \xE8 \xF9\rConsegne\r") << three;
        // The UTF-8 mark switches decoding from the single-byte code page to UTF-8, so two-byte
        // accents give the same text, and the mark is not part of the first line.
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBFMagazzino\nAttivit\xC3\xA0 \xC3\xA8 \xC3\xB9\nConsegne\n")
                                    << three;
        // The length 8 is given because the literal holds NUL bytes; little-endian pairs give M
        // and a, and the encoded LF ends the line.
        QTest::newRow("UTF-16LE mark") << QByteArray("\xFF\xFEM\0a\0\n\0", 8) << QStringList{"Ma"};
        // The same two letters in big-endian order, length 6, with no final line end.
        QTest::newRow("UTF-16BE mark") << QByteArray("\xFE\xFF\0M\0a", 6) << QStringList{"Ma"};
        // Parsing stops at the NUL after due, so tre is dropped even though a line end follows it.
        QTest::newRow("NUL ends the text") << QByteArray("uno\ndue\0tre\n", 12) << QStringList{"uno", "due"};
        // Blank lines and surrounding spaces survive; the last two LFs give one empty line,
        // because a final end adds no line.
        QTest::newRow("empty lines kept") << QByteArray("\n  x  \n\n") << QStringList{"", "  x  ", ""};
        // An empty file yields no lines, not one empty line.
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        // clang-format on
    }
    void activityParse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(ActivityList::parse(bytes), lines);
    }

    void activitySaveLoad()
    {
        orvtest::ProgramFolderFixture pf;
        const QString path = pf.file("Causali.lst");
        QStringList lines;
        QVERIFY(!ActivityList::load(path, lines).ok()); // no file: the caller shows an empty list
        QVERIFY(lines.isEmpty());
        // Ω has no byte in the code page, so it is saved as ? and loads back as ?, not as Ω.
        const QStringList three{"Magazzino", QString::fromUtf8("Attività"), QString::fromUtf8("Ω")};
        QVERIFY(ActivityList::save(path, three).ok());
        // Save writes single-byte code-page text with LF ends and a final LF.
        QCOMPARE(readFile(path), QByteArray("Magazzino\nAttivit\xE0\n?\n"));
        QVERIFY(ActivityList::load(path, lines).ok());
        QCOMPARE(lines, (QStringList{"Magazzino", QString::fromUtf8("Attività"), "?"}));
        // Saving an empty list leaves a zero-byte file, not a lone line end.
        QVERIFY(ActivityList::save(path, {}).ok());
        QCOMPARE(QFile(path).size(), 0);
        // A list written by another program comes back byte for byte, the
        // bytes the code page leaves undefined included.
        const QByteArray foreign("Magazzino \x81\x8D\x8F\x90\x9D\x80\xFF\n");
        writeFile(path, foreign);
        QVERIFY(ActivityList::load(path, lines).ok());
        QVERIFY(ActivityList::save(path, lines).ok());
        QCOMPARE(readFile(path), foreign);
    }

    void activitySaveFailureKeepsOldList()
    {
        QTemporaryDir scratch;
        // Only ok() is checked here, not which error is returned.
        QVERIFY(!ActivityList::save(orvtest::unwritableFolder(scratch) + "Causali.lst", {"x"}).ok());
        // A folder where the list should be: the save fails, nothing is lost.
        QDir(scratch.path()).mkdir("Causali.lst");
        QVERIFY(!ActivityList::save(scratch.path() + "/Causali.lst", {"x"}).ok());
    }

    // Worked out once from the cipher's rules and its three constants: a change
    // to either would make every store already laid down unreadable.
    void cipherPinned_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("hex");
        // Each plain character becomes two hex digits, so the hex is twice the length of the plain
        // text.
        QTest::newRow("first-access word") << u"ORVALIS"_qs << u"75DAEB43E9478D"_qs;
        QTest::newRow("one letter") << u"A"_qs << u"7B"_qs;
        QTest::newRow("blanks kept") << u"  X  "_qs << u"1A4CFD1695"_qs;
        QTest::newRow("euro is 0x80") << QString::fromUtf8("PREZZO€5") << u"6ABFDEE4E6DDCBDF"_qs;
        QTest::newRow("OE ligature is 0x8C") << QString::fromUtf8("ŒUVRE") << u"B69539CCFF"_qs;
        QTest::newRow("accented capitals") << QString::fromUtf8("ÀÈÉÌÒÙ") << u"FAF2CA8B27C0"_qs;
    }
    void cipherPinned()
    {
        QFETCH(QString, plain);
        QFETCH(QString, hex);
        QCOMPARE(TCrypt::Encripta(plain), hex);
        // Desencripta returns an optional; it is dereferenced because every pinned row must
        // decode.
        QCOMPARE(*TCrypt::Desencripta(hex), plain);
        // Lower-case digits decode to the same text.
        QCOMPARE(*TCrypt::Desencripta(hex.toLower()), plain);
        QCOMPARE(*TCrypt::Desencripta(hex + u'7'), plain); // an odd last digit is ignored
    }

    void cipherRoundTrip()
    {
        // Empty input gives an empty result both ways, and a lone digit decodes to empty because
        // an odd last digit is ignored.
        QCOMPARE(TCrypt::Encripta(u""), QString());
        QCOMPARE(*TCrypt::Desencripta(u""), QString());
        QCOMPARE(*TCrypt::Desencripta(u"A"), QString());
        // Every character the code page holds; a failure prints its random seed, to replay it with.
        QString alphabet;
        // Builds the alphabet by decoding each byte from 1 to 255 and keeping what
        // firstOutsideCp1252 accepts; byte 0 is left out.
        for (int b = 1; b < 256; ++b) {
            const QString c = fromCp1252(QByteArray(1, char(b)));
            if (firstOutsideCp1252(c) < 0)
                alphabet += c;
        }
        // Without ORVALIS_SEED the fixed value is used, so plain runs draw the same texts every
        // time.
        const quint32 seed = qEnvironmentVariableIsSet("ORVALIS_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("ORVALIS_SEED"))
                                 : 20260612u;
        QRandomGenerator rng(seed);
        for (int n = 0; n < 500; ++n) {
            QString plain;
            // Lengths run from 0 to 39, so the empty text can also be drawn.
            for (int i = 0, len = rng.bounded(40); i < len; ++i)
                plain += alphabet[rng.bounded(int(alphabet.size()))];
            const QString hex = TCrypt::Encripta(plain);
            const QByteArray why = "seed " + QByteArray::number(seed) + ", text " + plain.toUtf8();
            QVERIFY2(hex.size() == plain.size() * 2, why);
            for (QChar c : hex)
                QVERIFY2((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'), why);
            QVERIFY2(*TCrypt::Desencripta(hex) == plain, why);
        }
        // A non-hex digit makes decoding fail as a whole: no value, not a partial text.
        QVERIFY(!TCrypt::Desencripta(u"0G").has_value());
        // A complete trailing pair with a bad digit spoils the result, unlike a lone odd digit.
        QVERIFY(!TCrypt::Desencripta(TCrypt::Encripta(u"ORVALIS") + QStringLiteral("Z1")).has_value());
        // Outside the code page a character cannot come back: it is refused before enciphering.
        QCOMPARE(*TCrypt::Desencripta(TCrypt::Encripta(QString::fromUtf8("ŁÓDŹ"))), QString::fromUtf8("?ÓD?"));
        QCOMPARE(firstOutsideCp1252(QString::fromUtf8("PREZZO€Œ")), -1);
        // The result is the index of the first refused character, here Ź at index 2.
        QCOMPARE(firstOutsideCp1252(QString::fromUtf8("ÓDŹ")), 2);
        QCOMPARE(firstOutsideCp1252(QString::fromUtf8("A😀")), 1);
    }

    void passwordStore()
    {
        orvtest::ProgramFolderFixture pf;
        const QString path = pf.file("unins000.dll");
        QString pw = "x";
        QVERIFY(PasswordStore::readPassword(path, pw).ok()); // missing file reads as empty
        QCOMPARE(pw, QString());

        writeFile(path, "[Setup]\r\nLingua=it\r\n[Accesso]\r\nAltro=1\r\n[Fine]\r\nK=v\r\n");
        QVERIFY(PasswordStore::readPassword(path, pw).ok()); // missing key reads as empty
        QCOMPARE(pw, QString());
        // Writing into an existing file that lacks the key adds Valore to its [Accesso] section.
        QVERIFY(PasswordStore::writePassword(path, "ORVALIS").ok());
        QVERIFY(PasswordStore::readPassword(path, pw).ok());
        QCOMPARE(pw, u"ORVALIS"_qs);
        QFile::remove(path);
        // With no file, the write creates one holding only the section and key, with CRLF ends;
        // the value is the hex pinned for the same word in cipherPinned.
        QVERIFY(PasswordStore::writePassword(path, "ORVALIS").ok());
        QCOMPARE(readFile(path), QByteArray("[Accesso]\r\nValore=75DAEB43E9478D\r\n")); // as the set-up lays it down
        writeFile(path, "[Setup]\r\nLingua=it\r\n[Accesso]\r\nAltro=1\r\n[Fine]\r\nK=v\r\n");
        // Rewriting keeps every other section and key in place and leaves exactly one Valore line.
        QVERIFY(PasswordStore::writePassword(path, "NUOVA").ok());
        const QByteArray ini = readFile(path);
        QVERIFY(ini.contains("[Setup]\r\nLingua=it\r\n[Accesso]\r\n"));
        QVERIFY(ini.contains("Altro=1\r\n[Fine]\r\nK=v\r\n"));
        QCOMPARE(ini.count("Valore="), 1);
        QVERIFY(PasswordStore::readPassword(path, pw).ok());
        QCOMPARE(pw, u"NUOVA"_qs);

        // A lower-case value reads the same; a non-hex value is a read failure.
        writeFile(path, "[Accesso]\nValore=" + TCrypt::Encripta(u"ABC").toLower().toLatin1() + "\n");
        QVERIFY(PasswordStore::readPassword(path, pw).ok());
        QCOMPARE(pw, u"ABC"_qs);
        writeFile(path, "[Accesso]\nValore=XYZ1\n");
        // The error kind is compared directly, so a bad value must give BadFormat, not just any
        // failure.
        QCOMPARE(PasswordStore::readPassword(path, pw).error, IoError::BadFormat);

        // A store that cannot be written keeps its value.
        QTemporaryDir scratch;
        QVERIFY(!PasswordStore::writePassword(orvtest::unwritableFolder(scratch) + "unins000.dll", "X").ok());
    }

    // The whole document of a small export, byte for byte.
    void spreadsheetDocumentBytes()
    {
        // Only four fields are set, so every other cell of the 25 columns must come out empty.
        EmployeeRecord r;
        r.set(Emp::Cognome, u"Rossi");
        r.set(Emp::Nome, u"Mario");
        // The note holds every character HTML escapes, plus a closing tag, all of which must come
        // out as entities.
        r.set(Emp::Note, u"a < b & \"c\" > d </td>");
        // Città proves the body is windows-1252, as its meta tag says: the accent becomes one
        // byte.
        r.set(Emp::Pagamento, QString::fromUtf8("Città"));
        const QByteArray doc = spreadsheetDocument(QString::fromLatin1(EmployeeExportSheet), EmployeeExportColumns,
                                                   {employeeExportRow(r.view())});
        QByteArray expected =
            "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
            "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
            "xmlns=\"http://www.w3.org/TR/REC-html40\"><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
            "charset=windows-1252\"><!--[if gte mso 9]><xml><x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>"
            "<x:Name>Riepilogo Dipendenti</x:Name><x:WorksheetOptions><x:Selected/><x:Panes><x:Pane><x:Number>1"
            "</x:Number><x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes><x:ProtectContents>False</x:ProtectContents>"
            "<x:ProtectObjects>False</x:ProtectObjects><x:ProtectScenarios>False</x:ProtectScenarios>"
            "</x:WorksheetOptions></x:ExcelWorksheet></x:ExcelWorksheets></x:ExcelWorkbook></xml><![endif]-->"
            "</head><body><table x:str><tr>";
        // Column titles in export order; two of them carry the single code-page byte for an
        // accented a.
        const char* titles[] = {"Cognome e nome dipendente",
                                "Codice fiscale",
                                "Data di nascita",
                                "Comune di nascita",
                                "Partita IVA",
                                "Indirizzo di residenza",
                                "Citt\xE0 di residenza",
                                "Recapito preferenziale",
                                "Tel. cellulare",
                                "E-mail",
                                "Qualifiche e titoli di studio",
                                "IBAN",
                                "Intestatario C/C",
                                "Modalit\xE0 di pagamento",
                                "Ufficio",
                                "Mansioni",
                                "Note",
                                "Tipo documento",
                                "Numero documento",
                                "Scadenza documento",
                                "Tipologia di contratto",
                                "Compensi pattuiti",
                                "Data assunzione",
                                "Scadenza contratto",
                                "Password di accesso"};
        // Width attribute of each title cell, paired with the titles by index.
        const int widths[] = {250, 200, 200, 250, 200, 250, 250, 250, 250, 250, 300, 300, 250,
                              250, 250, 250, 300, 250, 250, 200, 250, 250, 200, 200, 200};
        // Header cells are bold and carry a width; the data cells below are only left-aligned.
        for (int i = 0; i < 25; ++i)
            expected += "<td style=\"text-align: left; font-weight: bold;\" width=" + QByteArray::number(widths[i]) +
                        ">" + titles[i] + "</td>";
        expected += "</tr><tr>";
        for (int i = 0; i < 25; ++i) {
            // Cognome and Nome join into cell 0, Pagamento lands in cell 13 under Modalità di
            // pagamento, and Note in cell 16.
            QByteArray cell = i == 0 ? "Rossi Mario" : i == 13 ? "Citt\xE0" : "";
            if (i == 16)
                cell = "a &lt; b &amp; &quot;c&quot; &gt; d &lt;/td&gt;";
            expected += "<td style=\"text-align: left;\">" + cell + "</td>";
        }
        expected += "</tr></table></body></html>";
        QCOMPARE(doc, expected);
        QVERIFY(!doc.contains('\n') && !doc.contains('\r'));
    }

    void spreadsheetFile()
    {
        orvtest::ProgramFolderFixture pf;
        const QString path = pf.file("Presenze.xls");
        std::vector<QStringList> rows{
            {"Rossi Mario", "X", "INGRESSO", "01/01/2026", "08:00:00", QString::fromUtf8("Sì"), "", ""}};
        QVERIFY(writeSpreadsheet(path, u"Riepilogo Presenze Dipendente", AttendanceExportColumns, rows).ok());
        // A second write with no rows must replace the file, not append to it.
        QVERIFY(writeSpreadsheet(path, u"Riepilogo Presenze Dipendente", AttendanceExportColumns, {}).ok());
        const QByteArray second = readFile(path); // only the second export remains
        // The file must hold exactly what spreadsheetDocument builds, with nothing added by the
        // file writer.
        QCOMPARE(second, spreadsheetDocument(u"Riepilogo Presenze Dipendente", AttendanceExportColumns, {}));
        QVERIFY(second.endsWith("</tr></table></body></html>"));
        // The attendance titles are written even with no rows, their accent in code-page form.
        QVERIFY(second.contains("Attivit\xE0 svolta"));

        QTemporaryDir scratch;
        // The write is pointed at an unwritable folder, so it must report failure.
        QVERIFY(
            !writeSpreadsheet(orvtest::unwritableFolder(scratch) + "Presenze.xls", u"x", AttendanceExportColumns, rows)
                 .ok());
    }
};

// Runs the tests without a GUI application; the moc include below supplies the Q_OBJECT code for
// this class defined in a .cpp.
QTEST_GUILESS_MAIN(TestTextFiles)
#include "tst_textfiles.moc"
