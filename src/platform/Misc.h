#pragma once
// The document opener: asks the system to open a web page, a new e-mail, a
// folder or a document with its default handler.
//
// Callers may enclose the target in double quotes; one pair around the whole
// text only delimits it and is dropped, any other quote is part of the target.
// "http://", "https://" and "mailto:" targets open as URLs (already encoded by
// the caller where needed); anything else is a local path and opens as a file
// URL. The target goes to QDesktopServices::openUrl as one value: no shell ever
// sees it, so blanks, quotes, '$', ';' or accented letters reach the system whole.
//
// When the system has no program to open the target, the user is told
// ("Impossibile aprire ..." naming it) over the active window.
//
// Tests install a RecordingOpener (RAII): nothing is opened, `targets` holds
// what Open received and `urls` what would have been opened; `opens` is what
// the system answers.
#include <QList>
#include <QStringList>
#include <QUrl>

namespace orv {

class TMisc {
public:
    // False, after telling the user, when nothing could open it.
    static bool Open(const QString& target);
    // What the user is told when `target` could not be opened.
    static QString failureText(const QString& target);
    // The URL Open hands to the system for `target`.
    static QUrl urlFor(const QString& target);
};

class OpenerSeam {
public:
    virtual ~OpenerSeam() = default;
    virtual bool open(const QString& target, const QUrl& url) = 0; // whether it was opened
};

class RecordingOpener : public OpenerSeam {
public:
    RecordingOpener();
    ~RecordingOpener() override;
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    bool open(const QString& target, const QUrl& url) override;

    QStringList targets;
    QList<QUrl> urls;
    bool opens = true;

private:
    OpenerSeam* previous_;
};

} // namespace orv
