// A second workstation: appends and rewrites in a loop, as the tests ask.
//   worker append FOLDER TAG N [T]  N attendance operations and N/10 cards, tagged,
//                                   starting at T (ms since the epoch) so that both overlap
//   worker loop FOLDER              appends and rewrites cards until killed,
//                                   printing "done <pos>" after each whole append
//   worker hold FOLDER SECONDS      holds the archive's write lock
#include "archives/AttendanceArchive.h"
#include "archives/EmployeeArchive.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <fcntl.h>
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
