/*
 * Builds one card screen per test on a temporary program folder, so every archive the screen opens
 * is created there and vanishes with the folder. Dialogs go to a recorder whose texts and kinds
 * the tests read back. A plain widget is registered as the start form, and the card is created
 * owned by the Forms object. The helpers read the archive file directly, seed records through
 * EmployeeArchive and read a record back. They also fill the fields that pass saving, and they run
 * an image's command by emitting its clicked signal.
 */
#pragma once
// A card screen on a temporary program folder, with every seam recorded.
#include "Controls.h"
#include "archives/EmployeeArchive.h"
#include "archives/ProgramFolder.h"
#include "platform/Dialogs.h"
#include "registry/Anagrafica.h"
#include "shell/Forms.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace cardtest {

struct CardFixture {
    // Declared first, so the folder is created before forms and the card and is removed only after
    // them.
    QTemporaryDir dir;
    orv::ScriptedDialogs dialogs;
    orv::Forms forms;
    QWidget menu; // stands in for the main menu
    orv::TfrmAnagrafica* card = nullptr;

    CardFixture()
    {
        orv::ProgramFolder::setOverride(dir.path() + QLatin1Char('/'));
        forms.adopt(orv::Form::Avvio, &menu, false);
        card = forms.own(orv::Form::Anagrafica, new orv::TfrmAnagrafica(forms));
        forms.frmAnagrafica = card;
    }
    // Clearing the override keeps a later fixture from using this folder once it is deleted.
    ~CardFixture() { orv::ProgramFolder::setOverride(QString()); }

    QString archivePath() const { return dir.path() + QStringLiteral("/Dipendenti.pro"); }
    QByteArray archiveBytes() const
    {
        QFile f(archivePath());
        // A missing or unreadable file reads as empty, so size checks work before anything has
        // been saved.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Appends cards named CARD1..CARDn (surname) straight into the archive.
    void seed(int n)
    {
        orv::EmployeeArchive archive;
        QVERIFY(archive.open().ok());
        for (int i = 1; i <= n; ++i) {
            orv::EmployeeRecord r;
            r.set(orv::Emp::Cognome, QStringLiteral("CARD%1").arg(i));
            r.set(orv::Emp::Nome, QStringLiteral("Nome %1").arg(i));
            // i % 10 keeps one digit, so the fiscal code stays 16 characters and the password 14.
            // Card 1 gets RSSMRA80A01H501U and 20140301093001.
            r.set(orv::Emp::CodFisc, QStringLiteral("RSSMRA80A01H50%1U").arg(i % 10));
            r.set(orv::Emp::Password, QStringLiteral("2014030109300%1").arg(i % 10));
            r.set(orv::Emp::ProvRes, QStringLiteral("RM"));
            r.set(orv::Emp::File01, QStringLiteral("/doc/%1.pdf").arg(i));
            QVERIFY(archive.append(r).ok());
        }
        archive.close();
    }

    orv::EmployeeRecord record(qint64 pos) const
    {
        orv::EmployeeArchive archive;
        orv::EmployeeRecord r;
        // On failure qFail records the test as failed and the function still returns an empty
        // record.
        if (!archive.open() || !archive.read(pos, r))
            QTest::qFail("the card cannot be read", __FILE__, __LINE__);
        archive.close();
        return r;
    }

    // A card that passes every save check.
    void fillValid()
    {
        child<QLineEdit>(card, "txtCognome")->setText(QStringLiteral("ROSSI"));
        child<QLineEdit>(card, "txtNome")->setText(QStringLiteral("MARIO"));
        child<QLineEdit>(card, "txtCodFisc")->setText(QStringLiteral("RSSMRA80A01H501U"));
        child<QLineEdit>(card, "txtRecapito")->setText(QStringLiteral("333 1234567"));
        child<QLineEdit>(card, "txtAssunzione")->setText(QStringLiteral("01/03/2014"));
        child<QLineEdit>(card, "txtScadenza")->setText(QStringLiteral("01/03/2014"));
    }

    static void click(orv::ClickableImage* image);
};

} // namespace cardtest

#include "platform/WidgetKit.h"

// Emitting clicked directly runs the command without a visible window or real mouse events.
inline void cardtest::CardFixture::click(orv::ClickableImage* image) { emit image->clicked(); }
