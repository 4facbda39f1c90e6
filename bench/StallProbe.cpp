// orvalis_stall_probe: opens each long window over a large archive and prints,
// one line per action, the longest time the event loop went without running
// ("stall <action> <ms>"). A window that does its work off the GUI thread keeps
// this near the timer's period; one that reads the archive in its handler
// shows the whole read.
//
// The archive is the reference data set's 200,000 cards, 2,000 of them with a
// year of attendance (ReferenceData.h), copied once beside the probe
// (stall-data/ in the build folder, where the windows may write), with one
// busy year of 100,000 operations added. Dialogs and modal runs are scripted, so
// nothing waits for a user; an action that cannot run prints "error <action>:
// ..." and the probe exits non-zero, and a thread that stays blocked is caught
// by a watchdog instead of hanging.
#include "BenchData.h"
#include "ReferenceData.h"
#include "archives/AttendanceRecord.h"
#include "archives/EmployeeArchive.h"
#include "archives/EmployeeRecord.h"
#include "archives/ProgramFolder.h"
#include "archives/Text.h"
#include "attendance/Accesso.h"
#include "attendance/Rilevazioni.h"
#include "platform/Background.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Misc.h"
#include "platform/ModalRunner.h"
#include "platform/WidgetKit.h"
#include "registry/ExpDipendenti.h"
#include "registry/Scaduti.h"
#include "registry/TrovaDipendenti.h"
#include "shell/Forms.h"
#include "summaries/MenuRiepilogo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

#include <unistd.h>

using namespace orv;

namespace {

constexpr int Cards = bench::ref::Cards;
constexpr int BusyIndex = 1; // a contract in force with no attendance in the reference set: given the busy year
constexpr int BusyOps = 100000;
constexpr int ActionLimitSeconds = 300;

QString codeOf(int i) { return bench::ref::code(i); }

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Makes the archive unless a complete one is there (the marker is written last).
bool ensureData(const QString& dir)
{
    // Named after the reference set it was copied from: an older probe's archive is made again.
    const QString marker = dir + QStringLiteral("complete-ref-v1");
    if (QFile::exists(marker))
        return true;
    const QString ref = bench::ref::cards();
    std::fprintf(stderr, "copying the archive to %s (once)...\n", qPrintable(dir));
    QDir(dir).removeRecursively();
    if (!QDir().mkpath(dir))
        return false;
    for (const QString& name : QDir(ref).entryList(QDir::Files))
        if (!QFile::copy(ref + name, dir + name))
            return false;
    QByteArray busy;
    busy.reserve(qsizetype(BusyOps) * AttendanceRecord::Size);
    for (int j = 0; j < BusyOps; ++j) {
        AttendanceRecord op = bench::makeOperation(j);
        op.set(Att::CodFisc, codeOf(BusyIndex));
        busy.append(op.data(), AttendanceRecord::Size);
    }
    return writeFile(dir + codeOf(BusyIndex) + QStringLiteral("_2025.rpd"), busy) && writeFile(marker, "ok\n");
}

// The longest gap between two turns of the event loop while it runs: a 1 ms
// timer notes the time of every turn.
class StallMeter : public QObject {
public:
    StallMeter()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        connect(&timer_, &QTimer::timeout, this, &StallMeter::tick);
    }
    void start()
    {
        worst_ = 0;
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    double stop()
    {
        tick();
        timer_.stop();
        return double(worst_) / 1e6;
    }

private:
    void tick()
    {
        const qint64 now = clock_.nsecsElapsed();
        worst_ = qMax(worst_, now - last_);
        last_ = now;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0, worst_ = 0;
};

struct Failure {
    QString why;
};

// Turns the event loop until `done` holds, then a little longer so that what
// arrived gets laid out and painted.
void waitFor(const std::function<bool()>& done, const char* what)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ActionLimitSeconds * 1000)
            throw Failure{
                QStringLiteral("still waiting for %1 after %2 s").arg(QLatin1String(what)).arg(t.elapsed() / 1000)};
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 60)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void idle()
{
    waitFor([] { return backgroundTasksRunning() == 0; }, "the background work");
}

template <class T = QWidget>
T* control(QWidget* window, const char* name)
{
    T* found = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!found)
        throw Failure{QStringLiteral("no control \"%1\" in %2")
                          .arg(QLatin1String(name), window ? window->objectName() : QStringLiteral("no window"))};
    return found;
}

void choose(QComboBox* c, const QString& item)
{
    const int i = c->findText(item);
    if (i < 0)
        throw Failure{QStringLiteral("no item \"%1\" in %2").arg(item, c->objectName())};
    c->setCurrentIndex(i);
}

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

// One action: `run` drives the windows; the stall is measured from before it
// until everything it started is over.
struct Probe {
    StallMeter meter;
    ScriptedDialogs dialogs;
    RecordingOpener opener;
    std::atomic<int> generation{0};
    std::atomic<bool> busy{false};
    QByteArray current;
    QStringList only; // the actions to run; empty: all
    bool failed = false;

    void action(const char* name, const std::function<void()>& run, const QStringList& expected = {})
    {
        if (!only.isEmpty() && !only.contains(QLatin1String(name)))
            return;
        current = name;
        dialogs.clear();
        dialogs.answers.clear();
        ++generation;
        busy = true;
        double ms = 0;
        try {
            meter.start();
            run();
            idle();
            ms = meter.stop();
        } catch (const Failure& f) {
            meter.stop();
            report(f.why);
            busy = false;
            return;
        }
        busy = false;
        // Anything but the expected questions means the window did not do its work.
        for (const ScriptedDialogs::Shown& s : dialogs.shown)
            if (!expected.contains(s.text)) {
                report(QStringLiteral("the window said \"%1\"").arg(s.text.left(120)));
                return;
            }
        std::printf("stall %s %.1f\n", name, ms);
        std::fflush(stdout);
    }

    void report(const QString& why)
    {
        failed = true;
        std::printf("error %s: %s\n", current.constData(), qPrintable(why));
        std::fflush(stdout);
    }
};

// Runs `body` with every modal window answered by `script`; fails unless a
// window of class `cls` ran.
void withModal(const char* cls, const ScriptedModalRunner::Script& script, const std::function<void()>& body)
{
    std::optional<Failure> inner;
    ScriptedModalRunner runner([&](QDialog* d) {
        try {
            script(d);
        } catch (const Failure& f) {
            inner = f;
        }
    });
    body();
    if (inner)
        throw *inner;
    if (!runner.classNames.contains(QLatin1String(cls)))
        throw Failure{QStringLiteral("%1 did not open (opened: %2)")
                          .arg(QLatin1String(cls), runner.classNames.join(QStringLiteral(", ")))};
}

const QString ExportAsk = QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del "
                                         "numero di schede presenti in archivio.\r\n\r\nSi vuole esportare i dati "
                                         "adesso?");
const QString ExportDone =
    QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Names on the command line run only those actions (to measure one window's memory, say).
    const QString dir = QStringLiteral(ORVALIS_STALL_DATA "/");
    if (!ensureData(dir)) {
        std::printf("error data: cannot make the archive in %s\n", qPrintable(dir));
        return 2;
    }
    ProgramFolder::setOverride(dir);
    const QDate today(2025, 6, 16);
    FixedClock clock(QDateTime(today, QTime(10, 0)));

    Probe probe;
    probe.only = app.arguments().mid(1);
    // A window's thread that never comes back cannot report itself.
    std::thread([&probe] {
        int seen = -1;
        auto since = std::chrono::steady_clock::now();
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const int g = probe.generation.load();
            if (g != seen || !probe.busy) {
                seen = g;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(ActionLimitSeconds + 30)) {
                std::printf("error %s: the window's thread did not come back in %d s\n", probe.current.constData(),
                            ActionLimitSeconds + 30);
                std::fflush(stdout);
                ::_exit(3);
            }
        }
    }).detach();

    QWidget home;
    Forms forms;
    forms.adopt(Form::Avvio, &home, false);
    auto* menu = forms.own(Form::MenuRiepilogo, new TfrmMenuRiepilogo(forms));
    forms.frmMenuRiepilogo = menu;
    menu->show();
    (void)QTest::qWaitForWindowExposed(menu);
    const QString busyCode = codeOf(BusyIndex);
    const auto ask = [&](const QString& code) {
        control<QLineEdit>(menu, "txtAnno")->setText(QStringLiteral("2025"));
        control<QLineEdit>(menu, "txtTipologia")->setText(code);
        choose(control<QComboBox>(menu, "txtGiornoInizio"), QStringLiteral("01"));
        choose(control<QComboBox>(menu, "txtMeseInizio"), QStringLiteral("Gennaio"));
        choose(control<QComboBox>(menu, "txtGiornoFine"), QStringLiteral("31"));
        choose(control<QComboBox>(menu, "txtMeseFine"), QStringLiteral("Dicembre"));
    };

    probe.action("presenti-ora", [&] {
        withModal(
            "orv::TfrmPresentiOra", [](QDialog*) { idle(); }, [&] { click(control(menu, "btnPresentiOra")); });
    });

    probe.action("riepilogo-anno", [&] {
        ask(busyCode);
        withModal(
            "orv::TfrmRiepilogo", [](QDialog*) { idle(); }, [&] { click(control(menu, "btnVisualizza")); });
    });

    probe.action("riepilogo-mensile", [&] {
        choose(control<QComboBox>(menu, "txtMeseInizio"), QStringLiteral("Giugno"));
        withModal(
            "orv::TfrmRiepilogoMensile", [](QDialog*) { idle(); },
            [&] { click(control(menu, "btnRiepilogoMensile")); });
    });

    // The export window: opening reads the year; then, in a second opening,
    // each format is written and measured on its own.
    probe.action("esporta-presenze-apri", [&] {
        ask(busyCode);
        withModal(
            "orv::TfrmExpPresenze", [](QDialog*) { idle(); }, [&] { click(control(menu, "cmdEsporta")); });
    });
    {
        ask(busyCode);
        ScriptedModalRunner runner([&](QDialog* d) {
            idle();
            for (const auto& [name, button] : {std::pair{"esporta-presenze-xls", "cmdEsporta"},
                                               std::pair{"esporta-presenze-xlsx", "cmdEsportaXlsx"}}) {
                probe.action(name,
                             [&, button = button] {
                                 probe.dialogs.answers = {true, false}; // export; do not open it
                                 click(control(d, button));
                                 idle();
                                 if (!probe.dialogs.texts().contains(ExportDone))
                                     throw Failure{
                                         QStringLiteral("the export did not end with its success question: %1")
                                             .arg(probe.dialogs.texts().join(QStringLiteral(" | ")))};
                             },
                             {ExportAsk, ExportDone});
            }
        });
        click(control(menu, "cmdEsporta"));
    }

    QWidget host;
    host.setObjectName(QStringLiteral("host"));
    host.show();
    probe.action("trova-tutti", [&] {
        withModal(
            "orv::TfrmTrovaDipendenti",
            [](QDialog* d) {
                idle();
                click(control(d, "btnCerca"));
                idle();
            },
            [&] { runModal<TfrmTrovaDipendenti>(&host); });
    });
    probe.action("contratti-scaduti", [&] {
        withModal(
            "orv::TfrmScaduti", [](QDialog*) { idle(); }, [&] { runModal<TfrmScaduti>(&host); });
    });
    probe.action("esporta-dipendenti-apri", [&] {
        withModal(
            "orv::TfrmExpDipendenti", [](QDialog*) { idle(); }, [&] { runModal<TfrmExpDipendenti>(&host); });
    });
    {
        ScriptedModalRunner runner([&](QDialog* d) {
            idle();
            probe.action("esporta-dipendenti-xls",
                         [&] {
                             probe.dialogs.answers = {true, false};
                             click(control(d, "cmdEsporta"));
                             idle();
                             if (!probe.dialogs.texts().contains(ExportDone))
                                 throw Failure{QStringLiteral("the export did not end with its success question: %1")
                                                   .arg(probe.dialogs.texts().join(QStringLiteral(" | ")))};
                         },
                         {ExportAsk, ExportDone});
        });
        runModal<TfrmExpDipendenti>(&host);
    }

    // The clock-in: the last card's password, the worst place in the archive.
    auto* accesso = new TfrmAccesso(forms);
    accesso->show();
    (void)QTest::qWaitForWindowExposed(accesso);
    probe.action("timbratura", [&] {
        withModal(
            "orv::TfrmRilevazioni", [](QDialog*) { idle(); },
            [&] {
                auto* field = control<QLineEdit>(accesso, "txtPassword");
                field->setText(bench::makeCard(Cards - 1).get(Emp::Password));
                click(control(accesso, "btnAccedi"));
                idle(); // the entry opens once the lookup is back
            });
    });
    accesso->hide();
    delete accesso;

    return probe.failed ? 1 : 0;
}
