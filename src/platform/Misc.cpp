#include "Misc.h"

#include <QDesktopServices>

namespace orv {

namespace {

class DesktopOpener : public OpenerSeam {
public:
    void open(const QString&, const QUrl& url) override { QDesktopServices::openUrl(url); }
};

OpenerSeam*& installed()
{
    static DesktopOpener desktop;
    static OpenerSeam* seam = &desktop;
    return seam;
}

QString unquoted(const QString& target)
{
    if (target.size() >= 2 && target.startsWith(u'"') && target.endsWith(u'"'))
        return target.mid(1, target.size() - 2);
    return target;
}

bool isUrl(const QString& t)
{
    return t.startsWith(u"http://", Qt::CaseInsensitive) || t.startsWith(u"https://", Qt::CaseInsensitive) ||
           t.startsWith(u"mailto:", Qt::CaseInsensitive);
}

} // namespace

QUrl TMisc::urlFor(const QString& target)
{
    const QString t = unquoted(target);
    if (isUrl(t))
        return QUrl(t, QUrl::TolerantMode);
    return QUrl::fromLocalFile(t);
}

void TMisc::Open(const QString& target) { installed()->open(target, urlFor(target)); }

RecordingOpener::RecordingOpener() : previous_(installed()) { installed() = this; }
RecordingOpener::~RecordingOpener() { installed() = previous_; }

void RecordingOpener::open(const QString& target, const QUrl& url)
{
    targets << target;
    urls << url;
}

} // namespace orv
