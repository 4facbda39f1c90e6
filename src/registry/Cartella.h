#pragma once
// The employee folder window: "Dipendente_" + the card's position number in the
// data folder, created on first use and opened in the file browser. Its texts
// say where that folder is: beside the program in a portable folder, else in
// the data folder, which they name.
#include <QDialog>

class QLabel;
class QPushButton;

namespace orv {

class ClickableImage;

class TfrmCartella : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 671;
    static constexpr int ClientHeight = 545;

    explicit TfrmCartella(QWidget* parent = nullptr);

    // The folder for a position number, in the program folder.
    static QString folderPath(const QString& position);
    // The card's position number (from 1), shown in lblMemory; 0 for none.
    void setPosition(qint64 number);

    static inline const QString FolderNotCreated =
        QStringLiteral("Attenzione: non è stato possibile creare la cartella abbinata alla scheda corrente.\n\r\n\r"
                       "Accertarsi che la cartella di installazione del software non sia protetta da scrittura.");
    static inline const QString FolderNotCreatedInData =
        QStringLiteral("Attenzione: non è stato possibile creare la cartella abbinata alla scheda corrente.\n\r\n\r"
                       "Accertarsi che la cartella dei dati del programma non sia protetta da scrittura.");
    // The data are in the program's own folder (a portable folder).
    static bool dataBesideProgram();
    static QString folderNotCreatedText();

public slots:
    void btnApriCartellaClick();
    void btnChiudiClick();

private:
    QLabel* lblTitolo = nullptr;
    QLabel* lblRigo01 = nullptr;
    QLabel* lblRigo02 = nullptr;
    QLabel* lblRigo03 = nullptr;
    QLabel* lblRigo04 = nullptr;
    QLabel* lblRigo05 = nullptr;
    QLabel* lblRigo06 = nullptr;
    ClickableImage* icoCartella = nullptr;
    QPushButton* btnApriCartella = nullptr;
    QPushButton* btnChiudi = nullptr;
    QLabel* lblMemory = nullptr; // hidden: the card's position number

    qint64 position_ = 0;
};

} // namespace orv
