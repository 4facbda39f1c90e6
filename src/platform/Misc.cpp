/*
 * Opens a target through a single installed OpenerSeam, by default one calling
 * QDesktopServices::openUrl. RecordingOpener swaps itself in for its lifetime. Open builds the URL
 * with urlFor and, when the seam reports failure, shows failureText over the active window.
 */
#include "Misc.h"

#include "Dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace orv {

namespace {

class DesktopOpener : public OpenerSeam {
public:
    bool open(const QString&, const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

OpenerSeam*& installed()
{
    static DesktopOpener desktop;
    static OpenerSeam* seam = &desktop;
    return seam;
}

QString unquoted(const QString& target)
{
    // Only a pair around the whole text is dropped: "a b" in quotes becomes a b, while a lone
    // quote, or text of one character, stays as it is.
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
    // TolerantMode takes the caller's text as given; any other text is treated as a local path.
    if (isUrl(t))
        return QUrl(t, QUrl::TolerantMode);
    return QUrl::fromLocalFile(t);
}

QString TMisc::failureText(const QString& target)
{
    const QString t = unquoted(target);
    if (t.startsWith(u"mailto:", Qt::CaseInsensitive))
        return QStringLiteral("Impossibile aprire un nuovo messaggio di posta per\n%1\n\n"
                              "Nel sistema non è impostato un programma di posta.")
            .arg(t.mid(7));
    if (isUrl(t))
        return QStringLiteral("Impossibile aprire il collegamento\n%1\n\nNel sistema non è impostato un browser.")
            .arg(t);
    // isDir asks the file system, so a path that does not exist is called a file.
    const QString what = QFileInfo(t).isDir() ? QStringLiteral("la cartella") : QStringLiteral("il file");
    return QStringLiteral("Impossibile aprire %1\n%2\n\nNel sistema non c'è un programma che sappia aprirlo.")
        .arg(what, QDir::toNativeSeparators(t));
}

bool TMisc::Open(const QString& target)
{
    if (installed()->open(target, urlFor(target)))
        return true;
    error(QApplication::activeWindow(), failureText(target));
    return false;
}

RecordingOpener::RecordingOpener() : previous_(installed()) { installed() = this; }
RecordingOpener::~RecordingOpener() { installed() = previous_; }

bool RecordingOpener::open(const QString& target, const QUrl& url)
{
    targets << target;
    urls << url;
    return opens;
}

} // namespace orv
