// The scriptable test versions of the seams: what they record and answer,
// and that each restores the one it replaced.
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileDialog.h"
#include "platform/Help.h"
#include "platform/ModalRunner.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace orv;

class TestSeams : public QObject {
    Q_OBJECT
private slots:
    void dialogsRecordKindAndText_data();
    void dialogsRecordKindAndText();
    void confirmationsAnswerFromQueueThenYes();
    void scriptedDialogsNestAndRestore();
    void modalRunnerDrivesLiveDialog();
    void modalRunnerClosesAbandonedDialogAndNests();
    void perOpeningWindowIsChildFilledRunAndGone();
    void fileDialogAnswersQueueThenCancels();
    void fixedClockFreezesAndMoves();
    void helpWithoutWindowIsRecordedOnly();
};

// One row for each DialogKind.
void TestSeams::dialogsRecordKindAndText_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("warning") << int(DialogKind::Warning);
    QTest::newRow("error") << int(DialogKind::Error);
    QTest::newRow("information") << int(DialogKind::Information);
    QTest::newRow("confirmation") << int(DialogKind::Confirmation);
    QTest::newRow("message") << int(DialogKind::Message);
    QTest::newRow("question") << int(DialogKind::Question);
}

void TestSeams::dialogsRecordKindAndText()
{
    QFETCH(int, kind);
    ScriptedDialogs dialogs;
    // Accents, quotes and CRLF line breaks check that the text is recorded unchanged.
    const QString text = QStringLiteral("Attenzione: testo è \"accentato\".\r\n\r\nSecondo paragrafo.");
    switch (DialogKind(kind)) {
    case DialogKind::Warning:
        warning(nullptr, text);
        break;
    case DialogKind::Error:
        error(nullptr, text);
        break;
    case DialogKind::Information:
        information(nullptr, text);
        break;
    case DialogKind::Confirmation:
        confirm(nullptr, text);
        break;
    case DialogKind::Message:
        message(nullptr, text);
        break;
    case DialogKind::Question:
        // With nothing queued, ask answers false.
        QCOMPARE(ask(nullptr, text), false); // unanswered: the default, No
        break;
    }
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(int(dialogs.shown[0].kind), kind);
    QCOMPARE(dialogs.shown[0].text, text);
}

void TestSeams::confirmationsAnswerFromQueueThenYes()
{
    ScriptedDialogs dialogs;
    // Worked example: a takes false, b takes true, c is a warning and takes nothing, d takes
    // false, and e finds the queue empty and gets true.
    dialogs.answers = {false, true, false};
    QCOMPARE(confirm(nullptr, QStringLiteral("a")), false);
    QCOMPARE(confirm(nullptr, QStringLiteral("b")), true);
    warning(nullptr, QStringLiteral("c")); // a warning takes no answer from the queue
    QCOMPARE(confirm(nullptr, QStringLiteral("d")), false);
    QCOMPARE(confirm(nullptr, QStringLiteral("e")), true); // queue empty: Yes
    QCOMPARE(dialogs.texts(), QStringList({"a", "b", "c", "d", "e"}));
}

void TestSeams::scriptedDialogsNestAndRestore()
{
    // While inner lives, it takes over from outer, and when inner is destroyed, outer records
    // again.
    ScriptedDialogs outer;
    {
        ScriptedDialogs inner;
        message(nullptr, QStringLiteral("inner"));
        QCOMPARE(inner.texts(), QStringList{"inner"});
    }
    message(nullptr, QStringLiteral("outer"));
    QCOMPARE(outer.texts(), QStringList{"outer"});
}

void TestSeams::modalRunnerDrivesLiveDialog()
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("frmProva"));
    dialog.setWindowTitle(QStringLiteral(" Prova"));
    auto* field = new QLineEdit(&dialog);
    bool shownWhenScripted = false;
    // The script runs while the dialog is on screen, as isVisible shows, and may fill its fields
    // before accepting.
    ScriptedModalRunner runner([&](QDialog* d) {
        shownWhenScripted = d->isVisible();
        field->setText(QStringLiteral("scritto"));
        d->accept();
    });
    QCOMPARE(runModal(&dialog), int(QDialog::Accepted));
    QVERIFY(shownWhenScripted);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(field->text(), QStringLiteral("scritto"));
    // The runner records class name, object name and title for each run, keeping the title's
    // leading blank.
    QCOMPARE(runner.classNames, QStringList{"QDialog"});
    QCOMPARE(runner.objectNames, QStringList{"frmProva"});
    QCOMPARE(runner.titles, QStringList{" Prova"});
}

void TestSeams::modalRunnerClosesAbandonedDialogAndNests()
{
    QDialog outer;
    outer.setObjectName(QStringLiteral("outer"));
    QDialog inner(&outer);
    inner.setObjectName(QStringLiteral("inner"));
    // The script closes neither dialog. The inner run, started from inside the outer script, is
    // also left open. Each returns Rejected and ends hidden.
    ScriptedModalRunner runner([&](QDialog* d) {
        if (d == &outer)
            QCOMPARE(runModal(&inner), int(QDialog::Rejected)); // left open: closed like the close box
    });
    QCOMPARE(runModal(&outer), int(QDialog::Rejected));
    QVERIFY(!outer.isVisible() && !inner.isVisible());
    // The order is outer then inner, because each run is recorded when it starts.
    QCOMPARE(runner.objectNames, QStringList({"outer", "inner"}));
}

namespace {

// A per-opening window with a constructor argument, as the screens have.
class Probe : public QDialog {
public:
    // The constructor takes a parent plus one extra argument, like runModal<Probe> passes below.
    Probe(QWidget* parent, QString title) : QDialog(parent) { setWindowTitle(title); }
};

} // namespace

void TestSeams::perOpeningWindowIsChildFilledRunAndGone()
{
    QWidget opener;
    QPointer<QDialog> seen;
    QStringList steps;
    ScriptedModalRunner runner([&](QDialog* d) {
        seen = d;
        steps << QStringLiteral("run, parent is the opener: %1").arg(d->parentWidget() == &opener);
        d->accept();
    });
    // runModal<Probe> builds a Probe with the opener as parent and the trailing title argument. It
    // calls the fill callback before showing, runs the dialog, then destroys it.
    const int result = runModal<Probe>(
        &opener, [&](Probe& p) { steps << QStringLiteral("fill, not yet shown: %1").arg(!p.isVisible()); },
        QStringLiteral(" Finestra"));
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(steps, QStringList({"fill, not yet shown: 1", "run, parent is the opener: 1"}));
    QCOMPARE(runner.titles, QStringList{" Finestra"});
    // QPointer becomes null once the dialog is deleted.
    QVERIFY(seen.isNull()); // destroyed when the run returned
    QVERIFY(opener.findChildren<QDialog*>().isEmpty());

    // Without a fill callback or extra arguments, a plain QDialog is still run and recorded.
    QCOMPARE(runModal<QDialog>(&opener), int(QDialog::Accepted)); // nothing to fill
    QCOMPARE(runner.classNames.size(), 2);
}

void TestSeams::fileDialogAnswersQueueThenCancels()
{
    ScriptedFileDialog files;
    // An empty answer acts as Cancel, and an empty queue also returns empty. All three questions
    // are recorded.
    files.answers = {QStringLiteral("/tmp/a b/c.pdf"), QString()};
    QCOMPARE(getOpenFileName(nullptr, QStringLiteral("Scegli"), QStringLiteral("PDF (*.pdf)")),
             QStringLiteral("/tmp/a b/c.pdf"));
    QVERIFY(getOpenFileName(nullptr, QStringLiteral("Di nuovo"), QString()).isEmpty());
    QVERIFY(getOpenFileName(nullptr, QStringLiteral("Coda vuota"), QString()).isEmpty());
    QCOMPARE(files.asked.size(), 3);
    QCOMPARE(files.asked[0].title, QStringLiteral("Scegli"));
    QCOMPARE(files.asked[0].filter, QStringLiteral("PDF (*.pdf)"));
}

void TestSeams::fixedClockFreezesAndMoves()
{
    // 23:59:59 on a leap day, so one second later crosses into 1 March.
    const QDateTime at(QDate(2024, 2, 29), QTime(23, 59, 59));
    {
        FixedClock clock(at);
        QCOMPARE(Clock::now(), at);
        clock.advanceSecs(1);
        QCOMPARE(Clock::now(), QDateTime(QDate(2024, 3, 1), QTime(0, 0, 0)));
        QCOMPARE(Clock::today(), QDate(2024, 3, 1));
    }
    // Once the FixedClock leaves scope, Clock::now tracks real time again, within 5 seconds.
    QVERIFY(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())) < 5);
}

void TestSeams::helpWithoutWindowIsRecordedOnly()
{
    // This call comes before RecordingHelp exists, so it does not appear in help.topics.
    showHelp(nullptr, HelpTopic::Anagrafica); // nothing installed: nothing happens
    RecordingHelp help;
    QWidget owner;
    showHelp(&owner, HelpTopic::ExpPresenze);
    QCOMPARE(help.topics, QList<HelpTopic>{HelpTopic::ExpPresenze});
    QCOMPARE(help.owners, QList<QWidget*>{&owner});
}

QTEST_MAIN(TestSeams)
#include "tst_seams.moc"
