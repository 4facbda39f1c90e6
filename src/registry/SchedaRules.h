#pragma once
// What the card screen decides without looking at a widget: the save checks,
// the checks of "Cambia Password", the access password made from the clock,
// and which card each navigation command shows.
#include "archives/EmployeeRecord.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace orv {

// The text of a card field as the screen holds it (as typed, untrimmed).
using CardText = std::function<QString(Emp::Field)>;

namespace CardMsg {
// File failures separate their paragraphs with LF CR twice.
inline const QString ArchiveError =
    QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                   "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del "
                   "programma.");
inline const QString EmptyArchive = QStringLiteral("L'archivio non contiene nessuna scheda.");
inline const QString Updated =
    QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
inline const QString Inserted = QStringLiteral("La scheda corrente è stata inserita in archivio.");
inline const QString PasswordChanged =
    QStringLiteral("Password modificata con successo.\r\n\r\n"
                   "Per completare l'operazione bisogna aggiornare la scheda facendo clic sul pulsante di "
                   "salvataggio.");
inline const QString FolderNeedsSave =
    QStringLiteral("Attenzione: l'abbinamento di una cartella ad un dipendente può avvenire soltanto dopo che "
                   "la scheda è stata inserita in archivio.");
} // namespace CardMsg

// A failed check: how to tell the user, and which field gets the focus.
struct CheckFailure {
    enum Kind { Warning, Message };
    int number = 0; // 1-based place of the check in its sequence
    Kind kind = Warning;
    QString text;
    std::optional<Emp::Field> focus; // none: the focus stays where it is
};

// The save checks in order; the first that fails, or nothing when the card may be saved.
std::optional<CheckFailure> checkSave(const CardText& text);
// The checks of "Cambia Password"; `position` is the card's position number, none for a new card.
std::optional<CheckFailure> checkPasswordChange(std::optional<qint64> position, const CardText& text);

// 14 digits: year, month, day, hour (00-23), minutes, seconds.
QString makeAccessPassword(const QDateTime& now);

enum class NavCommand { First, Previous, Next, Last };

struct NavStep {
    enum Action {
        Load,         // load the record at `position` (0-based)
        EmptyArchive, // tell the user that the archive holds no card
        Nothing,      // already at that end: no message
    };
    Action action = Nothing;
    qint64 position = -1;
    bool clearLabel = false; // forget the position (Next on an empty archive)
};

// `position` is the card's position number (1-based; none for a new card),
// `count` the number of cards in the archive.
NavStep navigate(NavCommand command, std::optional<qint64> position, qint64 count);

} // namespace orv
