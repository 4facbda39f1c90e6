#pragma once
// The file-open and file-save dialogs. An empty result means the user cancelled.
// Tests install a ScriptedFileDialog (RAII): each call takes the next queued
// path (cancel when the queue is empty) and records title and filter.
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace orv {

// `filter` uses Qt's form: "Tutti i file (*.*);;Documenti PDF (*.pdf)".
QString getOpenFileName(QWidget* parent, const QString& title, const QString& filter);
// `proposed` is the full path offered (folder and file name); an existing file
// is replaced only after the dialog's own confirmation.
QString getSaveFileName(QWidget* parent, const QString& title, const QString& proposed, const QString& filter);

class FileDialogSeam {
public:
    virtual ~FileDialogSeam() = default;
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& proposed,
                                 const QString& filter) = 0;
};

class ScriptedFileDialog : public FileDialogSeam {
public:
    struct Asked {
        QString title;
        QString filter;
        QString proposed; // save dialogs only
    };

    ScriptedFileDialog();
    ~ScriptedFileDialog() override;
    ScriptedFileDialog(const ScriptedFileDialog&) = delete;
    ScriptedFileDialog& operator=(const ScriptedFileDialog&) = delete;

    QString openFileName(QWidget* parent, const QString& title, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& proposed,
                         const QString& filter) override;

    QStringList answers; // front first; "" or an empty queue cancels
    QList<Asked> asked;

private:
    FileDialogSeam* previous_;
};

} // namespace orv
