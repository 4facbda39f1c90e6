// The clock-in terminal driven through the X server with real key events
// (xdotool), real message boxes and real modal loops: after every box and
// every modal window the next key must land in the field that waits for it.
// Run by CTest on a virtual display under openbox and with no window manager
// (underdisplay.sh); skipped on any other platform.
#include "../attendance/AttendanceFixture.h"

#include "archives/AttendanceArchive.h"
#include "attendance/Accesso.h"
#include "attendance/Rilevazioni.h"
#include "checkers/PartitaIva.h"
#include "platform/ModalRunner.h"
#include "platform/Navigator.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace orv;

namespace {

// Keys typed on the X server: they reach whatever window has the keyboard.
void xkey(const QStringList& args) { QProcess::execute(QStringLiteral("xdotool"), args); }
void typeKeys(const QString& text, int delayMs = 12)
{
    xkey({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), text});
}
void pressKeys(const QStringList& keys)
{
    xkey(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")} + keys);
}

QString focusName()
{
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
}

// The focused widget and, for a field, what it holds: what a failure reports.
QString focusState()
{
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return edit ? focusName() + QStringLiteral(" \"") + edit->text() + u'"' : focusName();
}

bool activeModalIs(const char* className)
{
    QWidget* m = QApplication::activeModalWidget();
    return m && m->inherits(className) && QApplication::activeWindow() == m;
}

// Steps run from a timer, so they go on inside the modal loops the keys open.
// Each waits for its condition, then acts; a condition not met in time is the
// failure, with the step's name.
class Driver : public QObject {
public:
    struct Step {
        QString name;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    QList<Step> steps;
    QString failure;
    bool finished = false;

    Driver()
    {
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    }

    void start()
    {
        next_ = 0;
        finished = false;
        failure.clear();
        since_.start();
        timer_.start(20);
    }

private:
    void tick()
    {
        if (finished)
            return;
        if (next_ == steps.size()) {
            finish();
            return;
        }
        Step& s = steps[next_];
        // A window manager takes a moment over every map and unmap; a user
        // takes longer.
        if (since_.elapsed() < 150)
            return;
        if (s.ready()) {
            ++next_;
            since_.restart();
            if (s.act)
                s.act();
        } else if (since_.elapsed() > 8000) {
            failure = s.name + QStringLiteral(" (focus: ") + focusState() + u')';
            finish();
        }
    }
    void finish()
    {
        finished = true;
        timer_.stop();
        // Whatever is still open is closed, so the test's own loop returns.
        while (QWidget* m = QApplication::activeModalWidget())
            m->close();
    }

    QTimer timer_;
    QElapsedTimer since_;
    int next_ = 0;
};

QString password(int i) { return QStringLiteral("202501011200%1").arg(i, 2, 10, QLatin1Char('0')); }

} // namespace

class TestKeyboardReturn : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void twentyClockInsByKeyboard();
    void checkerWarningGivesTheFieldBack();
    void badgeScansClockIn();

private:
    void open();
    void waitDone();

    std::unique_ptr<orvtest::AttendanceFolder> folder_;
    Navigator nav_;
    TfrmAccesso* acc_ = nullptr;
    QLineEdit* pw_ = nullptr;
    Driver driver_;
};

void TestKeyboardReturn::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display: run through underdisplay.sh");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs xdotool");
    folder_ = std::make_unique<orvtest::AttendanceFolder>();
    folder_->writeActivities("Magazzino\nConsegne a domicilio\n");
    QList<orvtest::CardSpec> cards;
    for (int i = 0; i < 20; ++i)
        cards.append({QStringLiteral("COGNOME%1").arg(i), QStringLiteral("NOME"),
                      QStringLiteral("RSSMRA80A01H5%1U").arg(i, 2, 10, QLatin1Char('0')), password(i)});
    folder_->writeCards(cards);
}

void TestKeyboardReturn::open()
{
    acc_ = nav_.own(0, new TfrmAccesso(nav_));
    acc_->show(); // as the navigator shows a window
    acc_->raise();
    acc_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(acc_));
    pw_ = acc_->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    QVERIFY(pw_);
    QTRY_COMPARE(QApplication::focusWidget(), pw_);
}

void TestKeyboardReturn::waitDone()
{
    driver_.start();
    QTRY_VERIFY_WITH_TIMEOUT(driver_.finished, 300000);
    QVERIFY2(driver_.failure.isEmpty(), qPrintable(driver_.failure));
}

void TestKeyboardReturn::twentyClockInsByKeyboard()
{
    open();
    for (int i = 0; i < 20; ++i) {
        const QString n = QStringLiteral("clock-in %1: ").arg(i + 1);
        QList<Driver::Step>& s = driver_.steps;
        // The keys go wherever the X server sends them, as a keypad's would.
        s.append({n + QLatin1String("login at rest"), [] { return !QApplication::activeModalWidget(); },
                  [i] { typeKeys(password(i)); }});
        s.append({n + QLatin1String("the password reached its field"), [this, i] { return pw_->text() == password(i); },
                  [] {
                      pressKeys({QStringLiteral("Return")}); // the whole password: Enter looks it up
                  }});
        s.append({n + QLatin1String("the entry has the keyboard"),
                  [] { return activeModalIs("orv::TfrmRilevazioni") && focusName() == u"cboOperazione"; },
                  [] {
                      pressKeys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("alt+Down")});
                  }});
        s.append({n + QLatin1String("the activity list open"),
                  [] { return QApplication::activePopupWidget() != nullptr; },
                  [] {
                      pressKeys({QStringLiteral("Down"), QStringLiteral("Return")});
                  }});
        s.append({n + QLatin1String("an activity chosen"),
                  [] {
                      auto* l = QApplication::activeModalWidget()->findChild<QComboBox*>(QStringLiteral("lstRecords"));
                      return !QApplication::activePopupWidget() && l && !l->currentText().isEmpty();
                  },
                  [] {
                      pressKeys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab")});
                  }});
        s.append({n + QLatin1String("on \"Salva e chiudi\""), [] { return focusName() == u"btnSalva"; },
                  [] { pressKeys({QStringLiteral("space")}); }});
        s.append({n + QLatin1String("the saved message has the keyboard"), [] { return activeModalIs("QMessageBox"); },
                  [] { pressKeys({QStringLiteral("Return")}); }});
    }
    // And the twenty-first employee's first key.
    driver_.steps.append({u"after the last clock-in"_qs, [] { return !QApplication::activeModalWidget(); },
                          [] { typeKeys(QStringLiteral("7")); }});
    driver_.steps.append({u"the next key reached the password field"_qs, [this] { return pw_->text() == u"7"; }, {}});
    waitDone();
    if (QTest::currentTestFailed())
        return;

    int saved = 0;
    for (int i = 0; i < 20; ++i) {
        for (const QString& name : folder_->attendanceFiles())
            if (name.startsWith(QStringLiteral("RSSMRA80A01H5%1U_").arg(i, 2, 10, QLatin1Char('0'))))
                saved += int(QFileInfo(folder_->file(name)).size() / AttendanceRecord::Size);
    }
    QCOMPARE(saved, 20);
}

void TestKeyboardReturn::checkerWarningGivesTheFieldBack()
{
    if (!pw_)
        open();
    QVERIFY(pw_);
    pw_->clear();
    QList<Driver::Step>& s = driver_.steps;
    s.clear();
    s.append({u"login at rest"_qs, [] { return !QApplication::activeModalWidget(); },
              [this] { QTimer::singleShot(0, acc_, [this] { runModal<TfrmPartitaIva>(acc_); }); }});
    s.append(
        {u"the checker has the keyboard"_qs,
         [] { return activeModalIs("orv::TfrmPartitaIva") && qobject_cast<QLineEdit*>(QApplication::focusWidget()); },
         [] {
             typeKeys(QStringLiteral("123"));
             pressKeys({QStringLiteral("Return"), QStringLiteral("Return")});
         }});
    s.append({u"the length warning has the keyboard"_qs, [] { return activeModalIs("QMessageBox"); },
              [] { pressKeys({QStringLiteral("Return")}); }});
    s.append({u"back in the checker"_qs, [] { return activeModalIs("orv::TfrmPartitaIva"); },
              [] { typeKeys(QStringLiteral("4")); }});
    s.append({u"the next key reached the checker's field"_qs,
              [] {
                  auto* f = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                  return f && f->text() == u"1234";
              },
              [] { pressKeys({QStringLiteral("Escape")}); }});
    s.append({u"the checker closed"_qs, [] { return !QApplication::activeModalWidget(); },
              [] { typeKeys(QStringLiteral("5")); }});
    s.append({u"the next key reached the password field"_qs, [this] { return pw_->text() == u"5"; }, {}});
    waitDone();
}

// A badge reader that types like a keyboard: 14 digits and Enter within
// 50 ms (3 ms between keys). Each scan opens the entry of its employee with
// no message in between: no key lost, none left over.
void TestKeyboardReturn::badgeScansClockIn()
{
    if (!pw_)
        open();
    QVERIFY(pw_);
    pw_->clear();
    QList<Driver::Step>& s = driver_.steps;
    s.clear();
    for (int i = 0; i < 10; ++i) {
        const QString n = QStringLiteral("scan %1: ").arg(i + 1);
        s.append({n + QLatin1String("login at rest"),
                  [this] { return !QApplication::activeModalWidget() && pw_->text().isEmpty(); },
                  [i] {
                      // One xdotool run: the digits and Enter follow each other 3 ms apart.
                      xkey({QStringLiteral("type"), QStringLiteral("--args"), QStringLiteral("1"),
                            QStringLiteral("--delay"), QStringLiteral("3"), password(i), QStringLiteral("key"),
                            QStringLiteral("--delay"), QStringLiteral("3"), QStringLiteral("Return")});
                  }});
        s.append({n + QLatin1String("the entry of its employee"),
                  [i] {
                      if (!activeModalIs("orv::TfrmRilevazioni"))
                          return false;
                      auto* l = QApplication::activeModalWidget()->findChild<QLabel*>(QStringLiteral("lblCognome"));
                      return l && l->text() == QStringLiteral("COGNOME%1").arg(i);
                  },
                  [] { pressKeys({QStringLiteral("Escape")}); }});
    }
    waitDone();
}

QTEST_MAIN(TestKeyboardReturn)
#include "tst_keyboardreturn.moc"
