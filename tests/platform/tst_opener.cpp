// The document opener: quotes only delimit, paths become file URLs whole,
// web and mail addresses stay URLs. Nothing goes near a shell.
#include "platform/Dialogs.h"
#include "platform/Misc.h"

#include <QTemporaryDir>
#include <QTest>

using namespace orv;

class TestOpener : public QObject {
    Q_OBJECT
private slots:
    void targetsBecomeUrls_data();
    void targetsBecomeUrls();
    void openRecordsWhatItReceived();
    void aFailedOpenIsSaid_data();
    void aFailedOpenIsSaid();
};

void TestOpener::targetsBecomeUrls_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QUrl>("url");
    // An empty value marks rows whose URL must not be a local file.
    QTest::addColumn<QString>("localFile"); // empty for non-file URLs

    // clang-format off
    QTest::newRow("quoted path with blanks") << "\"/home/mario rossi/Orvalis/Guida.pdf\""
                                              << QUrl::fromLocalFile("/home/mario rossi/Orvalis/Guida.pdf")
                                              << "/home/mario rossi/Orvalis/Guida.pdf";
    // Shell metacharacters stay inside the path, because the surrounding quotes only mark where
    // the target begins and ends.
    QTest::newRow("shell characters") << "\"/tmp/a;b $(rm -rf ~) `x` & c|d/Dipendente_1\""
                                      << QUrl::fromLocalFile("/tmp/a;b $(rm -rf ~) `x` & c|d/Dipendente_1")
                                      << "/tmp/a;b $(rm -rf ~) `x` & c|d/Dipendente_1";
    // Only the outer pair of quotes is removed. The inner quote marks stay part of the path.
    QTest::newRow("inner quote kept") << "\"/tmp/l'\"ufficio\"/file.txt\""
                                      << QUrl::fromLocalFile("/tmp/l'\"ufficio\"/file.txt")
                                      << "/tmp/l'\"ufficio\"/file.txt";
    QTest::newRow("non-ASCII letters") << "\"/tmp/perché/Città è.pdf\""
                                       << QUrl::fromLocalFile(QStringLiteral("/tmp/perché/Città è.pdf"))
                                       << QStringLiteral("/tmp/perché/Città è.pdf");
    // #, ? and % stay part of the path, not a fragment or query, because QUrl::fromLocalFile
    // encodes them.
    QTest::newRow("hash and percent") << "\"/tmp/n#1 100%/a?b.pdf\"" << QUrl::fromLocalFile("/tmp/n#1 100%/a?b.pdf")
                                      << "/tmp/n#1 100%/a?b.pdf";
    QTest::newRow("unquoted path") << "/tmp/cartella" << QUrl::fromLocalFile("/tmp/cartella") << "/tmp/cartella";
    QTest::newRow("web page unquoted") << "https://www.orvalis.example/"
                                       << QUrl("https://www.orvalis.example/") << "";
    // An upper-case scheme is still taken as a web address, not as a local path.
    QTest::newRow("http upper case") << "HTTP://www.orvalis.example/x" << QUrl("HTTP://www.orvalis.example/x")
                                     << "";
    // A quoted bare "mailto:" with no address still becomes a mailto URL.
    QTest::newRow("bare mailto quoted") << "\"mailto:\"" << QUrl("mailto:") << "";
    QTest::newRow("mailto encoded") << "\"mailto:info@orvalis.example?subject=Software%20Orvalis\""
                                    << QUrl("mailto:info@orvalis.example?subject=Software%20Orvalis") << "";
    // clang-format on
}

void TestOpener::targetsBecomeUrls()
{
    QFETCH(QString, target);
    QFETCH(QUrl, url);
    QFETCH(QString, localFile);
    const QUrl got = TMisc::urlFor(target);
    QCOMPARE(got, url);
    if (!localFile.isEmpty()) {
        QVERIFY(got.isLocalFile());
        QCOMPARE(got.toLocalFile(), localFile);
    } else {
        QVERIFY(!got.isLocalFile());
    }
}

void TestOpener::openRecordsWhatItReceived()
{
    // While opener lives, it takes the place of the real opener and records each raw target and
    // the URL made from it.
    RecordingOpener opener;
    TMisc::Open(QStringLiteral("\"/a b/c\""));
    TMisc::Open(QStringLiteral("https://www.orvalis.example/"));
    // targets keep the quotes exactly as given, while urls hold the converted form.
    QCOMPARE(opener.targets, QStringList({"\"/a b/c\"", "https://www.orvalis.example/"}));
    QCOMPARE(opener.urls, QList<QUrl>({QUrl::fromLocalFile("/a b/c"), QUrl("https://www.orvalis.example/")}));
}

void TestOpener::aFailedOpenIsSaid_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("said");
    // The system temporary folder exists, and its message names a folder. The file row's path does
    // not need to exist.
    const QString folder = QDir::tempPath();
    // clang-format off
    QTest::newRow("folder") << '"' + folder + '"'
        << "Impossibile aprire la cartella\n" + folder + "\n\nNel sistema non c'è un programma che sappia aprirlo.";
    QTest::newRow("file") << "\"/tmp/perché/Guida.pdf\""
        << QStringLiteral("Impossibile aprire il file\n/tmp/perché/Guida.pdf\n\n"
                          "Nel sistema non c'è un programma che sappia aprirlo.");
    QTest::newRow("web page") << "https://www.orvalis.example/"
        << "Impossibile aprire il collegamento\nhttps://www.orvalis.example/\n\nNel sistema non è impostato un browser.";
    // The mail message shows the address without the "mailto:" prefix.
    QTest::newRow("e-mail") << "\"mailto:info@orvalis.example\""
        << QStringLiteral("Impossibile aprire un nuovo messaggio di posta per\ninfo@orvalis.example\n\n"
                          "Nel sistema non è impostato un programma di posta.");
    // clang-format on
}

void TestOpener::aFailedOpenIsSaid()
{
    QFETCH(QString, target);
    QFETCH(QString, said);
    RecordingOpener opener;
    ScriptedDialogs dialogs;
    // With opens left at its starting value, the open succeeds and no dialog is shown.
    QVERIFY(TMisc::Open(target));
    QVERIFY(dialogs.shown.isEmpty());
    opener.opens = false; // no program for it
    QVERIFY(!TMisc::Open(target));
    // Each kind of target has its own wording, always shown as an Error dialog.
    QCOMPARE(dialogs.texts(), QStringList{said});
    QCOMPARE(dialogs.shown[0].kind, DialogKind::Error);
}

QTEST_MAIN(TestOpener)
#include "tst_opener.moc"
