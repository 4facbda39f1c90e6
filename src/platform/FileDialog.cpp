/*
 * getOpenFileName and getSaveFileName dispatch through one installed FileDialogSeam, by default
 * the QFileDialog statics; ScriptedFileDialog replaces it while alive and restores the previous
 * one on destruction.
 */
#include "FileDialog.h"

#include <QFileDialog>

namespace orv {

namespace {

class QtFileDialog : public FileDialogSeam {
public:
    QString openFileName(QWidget* parent, const QString& title, const QString& filter) override
    {
        // An empty directory argument leaves the starting folder to QFileDialog.
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    }
    QString saveFileName(QWidget* parent, const QString& title, const QString& proposed, const QString& filter) override
    {
        return QFileDialog::getSaveFileName(parent, title, proposed, filter);
    }
};

FileDialogSeam*& installed()
{
    static QtFileDialog qt;
    static FileDialogSeam* seam = &qt;
    return seam;
}

} // namespace

QString getOpenFileName(QWidget* parent, const QString& title, const QString& filter)
{
    return installed()->openFileName(parent, title, filter);
}

QString getSaveFileName(QWidget* parent, const QString& title, const QString& proposed, const QString& filter)
{
    return installed()->saveFileName(parent, title, proposed, filter);
}

ScriptedFileDialog::ScriptedFileDialog() : previous_(installed()) { installed() = this; }
ScriptedFileDialog::~ScriptedFileDialog() { installed() = previous_; }

QString ScriptedFileDialog::openFileName(QWidget*, const QString& title, const QString& filter)
{
    // Open requests are recorded with an empty proposed name; either kind takes the front answer,
    // and an empty queue gives an empty name, as a cancelled dialog does.
    asked.append({title, filter, QString()});
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

QString ScriptedFileDialog::saveFileName(QWidget*, const QString& title, const QString& proposed, const QString& filter)
{
    asked.append({title, filter, proposed});
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

} // namespace orv
