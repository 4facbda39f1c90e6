// The floor: a window of the login's size showing the login's texts in the
// login's fonts, exit after its first paint. What the program adds to this is
// our own work: the pictures, the archives, the other controls.
#include "BuildSettings.h"
#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace {

// Verdana as the program maps it; sizes in the windows' design unit (1/96 inch).
QFont verdana(double size, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(size * 72.0 / 96.0);
    f.setBold(bold);
    return f;
}

void label(QWidget* parent, const QString& text, const QRect& place, const QFont& font, const QColor& color = {})
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setFont(font);
    if (color.isValid()) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, color);
        l->setPalette(pal);
    }
}

void button(QWidget* parent, const QString& text, const QRect& place)
{
    auto* b = new QPushButton(text, parent);
    b->setGeometry(place);
    b->setFont(verdana(12, true));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QuitAfterFirstPaint quit(QStringLiteral("bare"));
    QApplication::setFont(verdana(12));
    QWidget w;
    w.setObjectName(QStringLiteral("bare"));
    w.setFixedSize(434, 419);
    const QFont text = verdana(12);
    const QColor crimson(0xDC, 0x14, 0x3C);
    label(&w, QStringLiteral("Orvalis"), {112, 14, 250, 44}, verdana(30, true), Qt::white);
    label(&w, QStringLiteral("Accesso dell'amministratore"), {113, 60, 250, 22}, text, QColor(0xEA, 0xF2, 0xFA));
    label(&w, QStringLiteral("E' possibile proteggere l'accesso al programma"), {16, 110, 402, 20}, text);
    label(&w, QStringLiteral("con una password di propria scelta."), {16, 130, 402, 20}, text);
    label(&w, QStringLiteral("Per il primo accesso dopo ogni installazione del software,"), {16, 163, 404, 20}, text,
          crimson);
    label(&w, QStringLiteral("utilizzare la password \"%1\" (senza le virgolette).").arg(orv::build::firstPassword()),
          {16, 183, 404, 20}, text, crimson);
    label(&w, QStringLiteral("Immettere la password e premere OK."), {16, 222, 402, 20}, text);
    button(&w, QStringLiteral("OK"), {62, 306, 146, 34});
    button(&w, QStringLiteral("Esci"), {226, 306, 146, 34});
    button(&w, QStringLiteral("Cambia Password"), {62, 356, 310, 34});
    w.show();
    return QApplication::exec();
}
