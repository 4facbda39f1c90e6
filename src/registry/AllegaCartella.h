#pragma once
// The attached-files window: three slots of path and description, edited here
// and copied back into the card screen's hidden labels on "Applica e chiudi";
// they reach the archive when the card is saved.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class ClickableImage;
class Forms;

class TfrmAllegaCartella : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 634;
    static constexpr int ClientHeight = 534;
    static inline const QString DialogTitle = QStringLiteral("Selezionare il file da allegare:");
    // "*.*" alone would hide files without an extension here: every file may be attached.
    static inline const QString DialogFilter = QStringLiteral("Tutti i file (*)");
    static inline const QString CardTag = QStringLiteral("dipendenti");
    // %1: the first character of the path that the archive cannot keep.
    static inline const QString PathNotStorable = QStringLiteral(
        "Attenzione: il percorso del file scelto contiene il carattere \"%1\", che non può essere memorizzato "
        "nella scheda.\n\r\n\rRinominare il file (o la cartella che lo contiene) e selezionarlo di nuovo.");

    explicit TfrmAllegaCartella(Forms& forms, QWidget* parent = nullptr);

    ClickableImage* imgLogo;
    QLabel* lblRigo01;
    QLabel* lblRigo02;
    QLabel* lblRigo03;
    QLineEdit* txtFile01;
    QLineEdit* txtFile02;
    QLineEdit* txtFile03;
    QLineEdit* txtDesc01;
    QLineEdit* txtDesc02;
    QLineEdit* txtDesc03;
    ClickableImage* imgCancella01;
    ClickableImage* imgCancella02;
    ClickableImage* imgCancella03;
    QPushButton* btnSfoglia01;
    QPushButton* btnSfoglia02;
    QPushButton* btnSfoglia03;
    QPushButton* btnApri01;
    QPushButton* btnApri02;
    QPushButton* btnApri03;
    QPushButton* btnAnnulla;
    QPushButton* btnApplica;
    QLabel* lblMemory; // hidden: the caller's tag

public slots:
    void btnSfoglia01Click() { browse(0); }
    void btnSfoglia02Click() { browse(1); }
    void btnSfoglia03Click() { browse(2); }
    void imgCancella01Click() { clearPath(0); }
    void imgCancella02Click() { clearPath(1); }
    void imgCancella03Click() { clearPath(2); }
    void txtFile01Change() { pathChanged(0); }
    void txtFile02Change() { pathChanged(1); }
    void txtFile03Change() { pathChanged(2); }
    void btnApri01Click() { openFile(0); }
    void btnApri02Click() { openFile(1); }
    void btnApri03Click() { openFile(2); }
    void btnApplicaClick();
    void btnAnnullaClick();

private:
    void browse(int slot);
    void clearPath(int slot);
    void pathChanged(int slot);
    void openFile(int slot);

    Forms& forms_;
    QLineEdit* files_[3];
    QLineEdit* descs_[3];
    QPushButton* opens_[3];
};

} // namespace orv
