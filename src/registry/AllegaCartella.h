#pragma once
// The attached-files window: three slots of path and description, edited here
// and handed back through `applied` on "Applica e chiudi" when opened for a
// card; the card screen keeps them and they reach the archive when it is saved.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class ClickableImage;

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

    // Who opened the window, shown in lblMemory (CardTag for the card screen).
    enum class Mode { Free, Card };

    explicit TfrmAllegaCartella(QWidget* parent = nullptr);
    void setMode(Mode mode);
    Mode mode() const { return mode_; }
    // Fills the three slots.
    void setAttachments(const QStringList& files, const QStringList& descriptions);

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

signals:
    // The three trimmed paths and descriptions, on "Applica e chiudi" in Card mode.
    void applied(const QStringList& files, const QStringList& descriptions);

private:
    ClickableImage* imgLogo = nullptr;
    QLabel* lblRigo01 = nullptr;
    QLabel* lblRigo02 = nullptr;
    QLabel* lblRigo03 = nullptr;
    QLineEdit* txtFile01 = nullptr;
    QLineEdit* txtFile02 = nullptr;
    QLineEdit* txtFile03 = nullptr;
    QLineEdit* txtDesc01 = nullptr;
    QLineEdit* txtDesc02 = nullptr;
    QLineEdit* txtDesc03 = nullptr;
    ClickableImage* imgCancella01 = nullptr;
    ClickableImage* imgCancella02 = nullptr;
    ClickableImage* imgCancella03 = nullptr;
    QPushButton* btnSfoglia01 = nullptr;
    QPushButton* btnSfoglia02 = nullptr;
    QPushButton* btnSfoglia03 = nullptr;
    QPushButton* btnApri01 = nullptr;
    QPushButton* btnApri02 = nullptr;
    QPushButton* btnApri03 = nullptr;
    QPushButton* btnAnnulla = nullptr;
    QPushButton* btnApplica = nullptr;
    QLabel* lblMemory = nullptr; // hidden: the caller's tag

    void browse(int slot);
    void clearPath(int slot);
    void pathChanged(int slot);
    void openFile(int slot);

    Mode mode_ = Mode::Free;
    QLineEdit* files_[3];
    QLineEdit* descs_[3];
    QPushButton* opens_[3];
};

} // namespace orv
