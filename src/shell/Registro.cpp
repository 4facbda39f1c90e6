/*
 * Shows the terminal's log of login locks in a dialog. The constructor builds a fixed-size window
 * with a read-only, monospaced, unwrapped text box and a close button. It then reads the log from
 * the program folder once and fills the box. rows() turns the log's tab-separated lines into
 * aligned columns, with the log's last line shown first. If the read fails, the failure is logged
 * and a one-line message takes the table's place.
 */
#include "Registro.h"

#include "archives/ProgramFolder.h"
#include "archives/TerminalGuard.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/WidgetKit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace orv {

TfrmRegistro::TfrmRegistro(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRegistro"));
    setWindowTitle(QStringLiteral(" Registro del terminale"));
    setFixedClientSize(this, QSize(820, 460));
    makeLabel(this, QStringLiteral("lblTitolo"),
              QStringLiteral("Blocchi dell'accesso dopo troppe password errate, dal più recente:"),
              QRect(16, 12, 788, 24), appFont(QStringLiteral("Verdana"), 12, true));
    txtRegistro = new QPlainTextEdit(this);
    txtRegistro->setObjectName(QStringLiteral("txtRegistro"));
    txtRegistro->setReadOnly(true);
    txtRegistro->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtRegistro->setFont(appFont(QStringLiteral("Courier New"), 11));
    txtRegistro->setGeometry(16, 44, 788, 350);
    txtRegistro->setAccessibleName(windowTitle().trimmed());
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setGeometry(664, 408, 140, 36);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::close);

    QStringList lines;
    // readLog fills `lines`. A false status ends the constructor here, after the log entry and the
    // message, so rows() is never reached with a partial list.
    if (const Status st = TerminalGuard::readLog(ProgramFolder::path(), lines); !st) {
        logFailure(st, "reading the terminal log");
        txtRegistro->setPlainText(QStringLiteral("Il registro del terminale non si può leggere."));
        return;
    }
    // An empty log shows a sentence instead of a header with no rows under it.
    txtRegistro->setPlainText(lines.isEmpty() ? QStringLiteral("Nessun blocco registrato.") : rows(lines));
}

QString TfrmRegistro::rows(const QStringList& lines)
{
    // A negative width in QString::arg left-aligns the text and pads it with spaces to 19, 16 and
    // 14 characters. With Courier New and NoWrap, the columns line up. Longer text is not cut, so
    // it pushes the later columns to the right.
    QStringList out{QStringLiteral("%1  %2  %3  %4")
                        .arg(QStringLiteral("Data e ora"), -19)
                        .arg(QStringLiteral("Terminale"), -16)
                        .arg(QStringLiteral("Accesso"), -14)
                        .arg(QStringLiteral("Tentativi e blocco"))};
    // Reverse iteration puts the log's last line at the top.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        // f.value() gives an empty string for a missing field, so a short line leaves its columns
        // blank. Fields from the fourth on are joined with ", ": for example "a\tb\tc\t3\t10" ends
        // with "3, 10".
        const QStringList f = it->split(u'\t');
        out << QStringLiteral("%1  %2  %3  %4")
                   .arg(f.value(0), -19)
                   .arg(f.value(1), -16)
                   .arg(f.value(2), -14)
                   .arg(f.mid(3).join(QStringLiteral(", ")));
    }
    return out.join(u'\n');
}

} // namespace orv
