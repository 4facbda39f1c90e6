#pragma once
// The context-help topics: a title and paragraphs per screen. The same texts
// build the help window and the printed guide "Guida.pdf".
#include "platform/Help.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orv {

struct HelpText {
    QString title;
    QStringList paragraphs;
    // Paragraphs joined by an empty line (CR LF twice), as the help window shows them.
    QString text() const { return paragraphs.join(QStringLiteral("\r\n\r\n")); }
};

HelpText helpText(HelpTopic topic);

// Where this run keeps its data, so that the help says where they are and what
// a backup copies. Set once at start-up; until then (the printed guide, made
// at build time, or after an empty folder) the texts describe every case.
void setHelpDataFolder(const QString& folder, bool portable);
// Every topic once, in the guide's chapter order.
QList<HelpTopic> allHelpTopics();

} // namespace orv
