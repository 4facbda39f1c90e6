// Help, about and credits: the topics, the windows and where their links lead.
#include "Controls.h"
#include "TestFolder.h"
#include "platform/Help.h"
#include "platform/Misc.h"
#include "platform/ModalRunner.h"
#include "platform/WidgetKit.h"
#include "shell/Guida.h"
#include "shell/HelpTopics.h"
#include "shell/Info.h"
#include "shell/Splash.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

using namespace orv;

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void topics_data();
    void topics();
    void saysWhatTheProgramDoes_data();
    void saysWhatTheProgramDoes();
    void firstAccessWordIsInTheMenuTopic();
    void backupAdviceNamesTheDataFolder_data();
    void backupAdviceNamesTheDataFolder();
    void helpWindowShowsTheTopic();
    void guideLinkOpensTheDocumentBesideTheExecutable();
    void aboutMailIsPercentEncoded();
    void creditsLinkOpensTheWebPage();
    void linksTurnOrangeWhileHeld_data();
    void linksTurnOrangeWhileHeld();
};

// One row per help topic: the expected title, the number of paragraphs and a phrase the joined
// text must contain. The topic enum is carried as int because the column is typed int, and
// topics() casts it back to HelpTopic.
void TestHelp::topics_data()
{
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<QString>("mentions");
    // clang-format off
    QTest::newRow("menu") << int(HelpTopic::Avvio) << "Uno sguardo a Orvalis." << 20 << "chiavetta USB";
    QTest::newRow("card") << int(HelpTopic::Anagrafica) << "Anagrafica Dipendenti." << 9 << "Cambia Password";
    QTest::newRow("clock-in") << int(HelpTopic::Accesso) << "Rilevazione Ingressi e Uscite." << 3
                              << "Salva e chiudi";
    QTest::newRow("summaries") << int(HelpTopic::Riepilogo) << "Riepilogo Presenze." << 5
                               << "Visualizza riepilogo";
    QTest::newRow("worked hours") << int(HelpTopic::OreLavorate) << "Ore lavorate, riepilogo mensile e presenti."
                                  << 10 << "Uscita mancante";
    QTest::newRow("employee export") << int(HelpTopic::ExpDipendenti)
                                     << "Esportazione archivio dipendenti in Microsoft Excel." << 3
                                     << "tutti i dipendenti";
    QTest::newRow("attendance export") << int(HelpTopic::ExpPresenze)
                                       << "Esportazione archivio presenze in Microsoft Excel." << 3
                                       << "anno solare";
    QTest::newRow("keyboard") << int(HelpTopic::Tastiera) << "Uso da tastiera." << 5 << "Alt+T registro del terminale";
    // clang-format on
}

// Each paragraph must be non-blank and free of newlines. That is what lets helpWindowShowsTheTopic
// split the window's text on blank lines and get back exactly the paragraph list.
void TestHelp::topics()
{
    QFETCH(int, topic);
    QFETCH(QString, title);
    QFETCH(int, paragraphs);
    QFETCH(QString, mentions);
    const HelpText help = helpText(HelpTopic(topic));
    QCOMPARE(help.title, title);
    QCOMPARE(help.paragraphs.size(), paragraphs);
    for (const QString& p : help.paragraphs) {
        QVERIFY(!p.trimmed().isEmpty());
        QVERIFY(!p.contains(u'\n'));
    }
    // text() is the paragraphs joined by a CRLF blank line. For example, paragraphs "A" and "B"
    // give "A\r\n\r\nB", with no separator at the start or end.
    QCOMPARE(help.text(), help.paragraphs.join(QStringLiteral("\r\n\r\n")));
    QVERIFY(help.text().contains(mentions));
    // The topic must also appear in allHelpTopics(), so a topic with text that is missing from
    // that list fails here.
    QVERIFY(allHelpTopics().contains(HelpTopic(topic)));
}

void TestHelp::saysWhatTheProgramDoes_data()
{
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("never");
    // Who the monthly summary lists, and what the exports carry.
    QTest::newRow("monthly summary") << "oppure un contratto in corso"
                                     << "tutti i dipendenti dell'anagrafica";
    QTest::newRow("others left out") << "Le altre schede dell'archivio non compaiono."
                                     << "";
    QTest::newRow("hours") << "le ore sono durate nel formato ore:minuti"
                           << "ore decimali";
    QTest::newRow("dates") << "sono date nel formato gg/mm/aaaa"
                           << "";
    QTest::newRow("where the file went") << "il messaggio indica il file scritto"
                                         << "";
}

void TestHelp::saysWhatTheProgramDoes()
{
    QFETCH(QString, says);
    QFETCH(QString, never);
    // Every row reads the same OreLavorate topic; only the phrases change.
    const QString text = helpText(HelpTopic::OreLavorate).text();
    QVERIFY2(text.contains(says), qPrintable(says));
    if (!never.isEmpty())
        QVERIFY2(!text.contains(never), qPrintable(never));
}

void TestHelp::firstAccessWordIsInTheMenuTopic()
{
    const QString text = helpText(HelpTopic::Avvio).text();
    QVERIFY(text.contains(QStringLiteral("la password è \"orvalis\" (senza le virgolette)")));
    QVERIFY(text.contains(QStringLiteral("almeno otto caratteri")));
}

// Each row gives a data folder, the portable flag and the phrases the start-up topic must then
// contain. The row with an empty folder is the one where no folder is known, so the text describes
// the folder in general terms instead of naming a path.
void TestHelp::backupAdviceNamesTheDataFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("portable");
    QTest::addColumn<QStringList>("says");
    // clang-format off
    QTest::newRow("portable folder, as always") << "/media/chiavetta/Orvalis" << true << QStringList{
        "Tutti i dati restano in semplici file nella cartella del programma: non c'è nessun",
        "Per una copia di sicurezza basta copiare l'intera cartella del programma, che contiene l'eseguibile e "
        "tutti i dati;",
        "basta collocare la cartella del programma in una cartella condivisa"};
    QTest::newRow("installed package") << "/home/mario/.local/share/Orvalis" << false << QStringList{
        "Tutti i dati restano in semplici file nella cartella dei dati, /home/mario/.local/share/Orvalis: non c'è",
        "Per una copia di sicurezza basta copiare l'intera cartella dei dati, /home/mario/.local/share/Orvalis, che "
        "contiene tutti i dati;",
        "La cartella in cui è installato il programma non contiene dati.",
        "con --cartella seguito dalla stessa cartella condivisa"};
    QTest::newRow("printed guide") << "" << false << QStringList{
        "nella cartella dei dati (la cartella del programma quando è portatile, altrimenti quella indicata "
        "all'avvio con --cartella oppure la cartella dell'utente ~/.local/share/Orvalis): non c'è",
        "copiare l'intera cartella dei dati indicata sopra, che contiene tutti i dati;"};
    // clang-format on
}

void TestHelp::backupAdviceNamesTheDataFolder()
{
    QFETCH(QString, folder);
    QFETCH(bool, portable);
    QFETCH(QStringList, says);
    // The help data folder is global state read by helpText. It is reset right after the text is
    // built and before any QVERIFY, because a failing QVERIFY returns from the test and would
    // otherwise leave the folder set for the tests that follow.
    setHelpDataFolder(folder, portable);
    const QString text = helpText(HelpTopic::Avvio).text();
    setHelpDataFolder({}, false);
    for (const QString& s : says)
        QVERIFY2(text.contains(s), qPrintable(s));
}

void TestHelp::helpWindowShowsTheTopic()
{
    installGuida();
    QWidget owner;
    QString title, text, caption;
    QSize size;
    QWidget* parent = nullptr;
    // The callback receives the dialog that showHelp runs modally. It copies what it sees into the
    // locals and then clicks Close so the modal run can return. A QVERIFY failure here only
    // returns from the lambda, so the comparisons after showHelp still run on whatever was
    // captured.
    ScriptedModalRunner runner([&](QDialog* d) {
        auto* g = qobject_cast<TfrmGuida*>(d);
        QVERIFY(g);
        title = child<QLabel>(g, "lblTitolo")->text();
        text = child<QPlainTextEdit>(g, "txtGuida")->toPlainText();
        caption = g->windowTitle();
        size = g->size();
        parent = g->parentWidget();
        QVERIFY(child<QPlainTextEdit>(g, "txtGuida")->isReadOnly());
        QTest::mouseClick(child<QPushButton>(g, "btnChiudi"), Qt::LeftButton);
    });
    showHelp(&owner, HelpTopic::Riepilogo);
    QCOMPARE(caption, QStringLiteral(" Guida all'utilizzo del software"));
    QCOMPARE(size, QSize(670, 572));
    QCOMPARE(parent, &owner);
    QCOMPARE(title, QStringLiteral("Riepilogo Presenze."));
    // Splitting the displayed text on blank lines must give back the topic's paragraphs in order,
    // one block per paragraph.
    QCOMPARE(text.split(QStringLiteral("\n\n")), helpText(HelpTopic::Riepilogo).paragraphs);
    // Once the runner has closed it, no TfrmGuida may remain among the owner's children, so the
    // window is deleted on close rather than kept as a hidden child.
    QVERIFY(owner.findChildren<TfrmGuida*>().isEmpty()); // destroyed when closed
}

void TestHelp::guideLinkOpensTheDocumentBesideTheExecutable()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/Mario Rossi $HOME; l'ufficio/");
    // The data may sit elsewhere (--cartella): the guide stays with the executable.
    InstallFolder::setOverride(folder);
    ProgramFolder::setOverride(dir.path() + QStringLiteral("/dati/"));
    RecordingOpener opener;
    {
        TfrmGuida g;
        QTest::mouseClick(child<LinkLabel>(&g, "lnkWeb"), Qt::LeftButton);
        QTest::mouseClick(child<ClickableImage>(&g, "imgPDF"), Qt::LeftButton);
    }
    ProgramFolder::setOverride(QString());
    InstallFolder::setOverride(QString());
    const QString target = u'"' + folder + QStringLiteral("Guida.pdf\"");
    // The link and the PDF icon must produce the same quoted target. The first recorded URL is the
    // unquoted local path to the same file.
    QCOMPARE(opener.targets, QStringList({target, target}));
    QCOMPARE(opener.urls.value(0).toLocalFile(), folder + QStringLiteral("Guida.pdf"));
}

void TestHelp::aboutMailIsPercentEncoded()
{
    RecordingOpener opener;
    TfrmInfo info;
    QCOMPARE(info.windowTitle(), QStringLiteral(" Informazioni su Orvalis"));
    QCOMPARE(info.size(), QSize(473, 579));
    QCOMPARE(child<LinkLabel>(&info, "lnkWeb")->text(), QStringLiteral("info@orvalis.example"));
    QTest::mouseClick(child<ClickableImage>(&info, "imgEmail"), Qt::LeftButton);
    QCOMPARE(opener.targets.size(), 1);
    QCOMPARE(opener.targets[0],
             QStringLiteral("\"mailto:info@orvalis.example?subject=Software%20Orvalis&body=Salve%2C%20desidererei%20"
                            "avere%20le%20seguenti%20informazioni%20sul%20software%20in%20oggetto%3A\""));
    const QUrl url = opener.urls[0];
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(), QStringLiteral("info@orvalis.example"));
    const QUrlQuery query(url);
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Software Orvalis"));
    QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
             QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:"));
}

void TestHelp::creditsLinkOpensTheWebPage()
{
    RecordingOpener opener;
    QWidget owner;
    // The splash is built with an owner and only shown, not run modally. Clicking Close must still
    // leave its result as Accepted.
    TfrmSplash splash(&owner);
    QCOMPARE(splash.windowTitle(), QStringLiteral(" Orvalis - © 2026 Orvalis. Tutti i diritti riservati."));
    QCOMPARE(splash.size(), QSize(661, 467));
    QCOMPARE(child<ClickableImage>(&splash, "imgLogo")->size(), QSize(625, 380));
    QTest::mouseClick(child<LinkLabel>(&splash, "lnkWeb"), Qt::LeftButton);
    QTest::mouseClick(child<ClickableImage>(&splash, "imgWeb"), Qt::LeftButton);
    // Both the text link and the web image open the same address, so two identical targets are
    // recorded.
    QCOMPARE(opener.targets, QStringList({"https://www.orvalis.example/", "https://www.orvalis.example/"}));
    QTest::mouseClick(child<QPushButton>(&splash, "btnChiudi"), Qt::LeftButton);
    QCOMPARE(splash.result(), int(QDialog::Accepted));
}

// Each row names a window and the object name of the icon that sits beside that window's lnkWeb
// link.
void TestHelp::linksTurnOrangeWhileHeld_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("icon");
    // clang-format off
    QTest::newRow("help") << "guida" << "imgPDF";
    QTest::newRow("about") << "info" << "imgEmail";
    QTest::newRow("credits") << "splash" << "imgWeb";
    // clang-format on
}

void TestHelp::linksTurnOrangeWhileHeld()
{
    QFETCH(QString, window);
    QFETCH(QString, icon);
    RecordingOpener opener;
    // A unique_ptr to the QDialog base lets any of the three window types be created per row and
    // deleted when the row ends.
    std::unique_ptr<QDialog> d;
    if (window == u"guida")
        d = std::make_unique<TfrmGuida>();
    else if (window == u"info")
        d = std::make_unique<TfrmInfo>();
    else
        d = std::make_unique<TfrmSplash>();
    auto* link = d->findChild<LinkLabel*>(QStringLiteral("lnkWeb"));
    auto* img = d->findChild<ClickableImage*>(icon);
    QVERIFY(link && img);
    const QColor darkBlue(0x00, 0x00, 0x8B), orange(0xFF, 0xA5, 0x00);
    QCOMPARE(link->color(), darkBlue);
    // Pressing either the link or its icon turns the link orange while the button is held, and
    // releasing turns it back to dark blue. Each press and release also opens the target once, so
    // two targets are recorded per window.
    for (QWidget* target : {static_cast<QWidget*>(link), static_cast<QWidget*>(img)}) {
        QTest::mousePress(target, Qt::LeftButton);
        QCOMPARE(link->color(), orange);
        QTest::mouseRelease(target, Qt::LeftButton);
        QCOMPARE(link->color(), darkBlue);
    }
    QCOMPARE(opener.targets.size(), 2);
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
