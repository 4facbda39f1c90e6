// A second workstation: appends and rewrites in a loop, as the tests ask.
//   worker append FOLDER TAG N [T]  N attendance operations and N/10 cards, tagged,
//                                   starting at T (ms since the epoch) so that both overlap
//   worker loop FOLDER              appends and rewrites cards until killed,
//                                   printing "done <pos>" after each whole append
//   worker hold FOLDER SECONDS      holds the archive's write lock
//   worker ops FOLDER TAG           appends operations and cards, rewrites cards and
//                                   saves the activity list until killed, printing
//                                   "att|card|rew|lst TAG-i" after each confirmed write
//   worker setup FOLDER UMASK       as one account: lays down cards, attendance and the
//                                   activity list under that umask (octal)
//   worker modify FOLDER UMASK      as another: appends, rewrites and saves there
#include "archives/ActivityList.h"
#include "archives/AttendanceArchive.h"
#include "archives/EmployeeArchive.h"
#include "archives/PasswordStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orv;

static EmployeeRecord card(const QString& tag, int i)
{
    EmployeeRecord r;
    r.set(Emp::Cognome, tag);
    r.set(Emp::Nome, QString::number(i));
    r.set(Emp::Note, QString(250, QChar(u'a' + i % 26))); // a torn record would show mixed letters
    return r;
}

static AttendanceRecord operation(const QString& tag, int i)
{
    AttendanceRecord op;
    op.set(Att::Cognome, tag);
    op.set(Att::Nome, QString::number(i));
    op.set(Att::Note, QString(40, QChar(u'a' + i % 26)));
    return op;
}

static void say(const char* what, const QString& tag, int i)
{
    std::printf("%s %s-%d\n", what, qPrintable(tag), i);
    std::fflush(stdout);
}

// One workstation's day, over and over: every kind of write the archives make.
static int ops(const QString& folder, const QString& tag)
{
    for (int i = 0;; ++i) {
        AttendanceArchive att(folder, u"RSSMRA80A01H501U", u"2026");
        if (!att.open() || !att.append(operation(tag + u'-' + QString::number(i), i)))
            return 1;
        say("att", tag, i);
        EmployeeArchive emp(folder);
        if (!emp.open())
            return 1;
        if (i % 3 == 0) {
            if (!emp.append(card(tag + u'-' + QString::number(i), i)))
                return 1;
            say("card", tag, i);
        } else if (emp.count() > 0) {
            if (!emp.rewrite(i % emp.count(), card(tag + QStringLiteral("-r"), i)))
                return 1;
            say("rew", tag, i);
        }
        if (i % 4 == 0) {
            const QStringList lines(50, tag + u'-' + QString::number(i));
            if (!ActivityList::save(folder + QStringLiteral("Causali.lst"), lines))
                return 1;
            say("lst", tag, i);
        }
    }
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3)
        return 2;
    const QString mode = a[1], folder = a[2];
    if (mode == "append" && a.size() >= 5) {
        const QString tag = a[3];
        const int n = a[4].toInt();
        if (a.size() == 6)
            while (QDateTime::currentMSecsSinceEpoch() < a[5].toLongLong())
                QThread::usleep(200);
        for (int i = 0; i < n; ++i) {
            AttendanceArchive att(folder, u"RSSMRA80A01H501U", u"2026");
            AttendanceRecord op;
            op.set(Att::Cognome, tag);
            op.set(Att::Nome, QString::number(i));
            op.set(Att::Note, QString(40, QChar(u'a' + i % 26)));
            if (!att.open() || !att.append(op))
                return 1;
            if (i % 10 == 0) {
                EmployeeArchive emp(folder);
                if (!emp.open() || !emp.append(card(tag, i / 10)))
                    return 1;
            }
        }
        return 0;
    }
    if (mode == "loop") {
        for (int i = 0;; ++i) {
            EmployeeArchive emp(folder);
            qint64 pos = -1;
            if (!emp.open() || !emp.append(card(QStringLiteral("loop"), i), &pos))
                return 1;
            if (pos > 0 && !emp.rewrite(pos - 1, card(QStringLiteral("loop"), i - 1)))
                return 1;
            std::printf("done %lld\n", static_cast<long long>(pos));
            std::fflush(stdout);
        }
    }
    if (mode == "ops" && a.size() == 4)
        return ops(folder, a[3]);
    if ((mode == "setup" || mode == "modify") && a.size() == 4) {
        ::umask(mode_t(a[3].toInt(nullptr, 8)));
        const bool setup = mode == "setup";
        const QString who = setup ? QStringLiteral("A") : QStringLiteral("B");
        AttendanceArchive att(folder, u"RSSMRA80A01H501U", u"2026");
        EmployeeArchive emp(folder);
        if (!att.open() || !att.append(operation(who, 1)))
            return 3;
        if (!emp.open() || !emp.append(card(who, 1)))
            return 4;
        if (!setup && !emp.rewrite(0, card(QStringLiteral("B"), 2)))
            return 5;
        if (!ActivityList::save(folder + QStringLiteral("Causali.lst"), {who + QStringLiteral(" magazzino")}))
            return 6;
        if (!PasswordStore::writePassword(folder + QStringLiteral("unins000.dll"), who))
            return 7;
        return 0;
    }
    if (mode == "hold" && a.size() == 4) {
        EmployeeArchive emp(folder);
        if (!emp.open())
            return 1;
        const int fd = ::open(QFile::encodeName(emp.path()).constData(), O_RDWR);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        ::fcntl(fd, F_SETLKW, &fl);
        std::printf("held\n");
        std::fflush(stdout);
        QThread::sleep(a[3].toInt());
        return 0;
    }
    return 2;
}
