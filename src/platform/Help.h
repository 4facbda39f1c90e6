#pragma once
// Context help. A screen's help command calls
//     orv::showHelp(this, orv::HelpTopic::Anagrafica);
// which opens a fresh help window (TfrmGuida, src/shell) owned by `this`,
// shows the topic's title and text modally and destroys the window on close.
// The shell installs the window at start-up (Forms::create); until then, and
// in tests of other layers, the call is recorded but shows nothing. Tests can
// install a RecordingHelp (RAII) to see which topics were asked for.
#include <QList>

class QWidget;

namespace orv {

enum class HelpTopic {
    Avvio,         // main menu
    Anagrafica,    // employee card
    Accesso,       // clock-in login
    Riepilogo,     // summary request and summary view (one text)
    ExpDipendenti, // employee export
    ExpPresenze,   // attendance export
    OreLavorate,   // worked hours, monthly summary and who is at work now (one text)
    Tastiera,      // working without a mouse
};

void showHelp(QWidget* owner, HelpTopic topic);

class HelpSeam {
public:
    virtual ~HelpSeam() = default;
    virtual void show(QWidget* owner, HelpTopic topic) = 0;
};

// The production help window; `seam` must outlive every call (a static).
void installHelpWindow(HelpSeam* seam);

class RecordingHelp : public HelpSeam {
public:
    RecordingHelp();
    ~RecordingHelp() override;
    RecordingHelp(const RecordingHelp&) = delete;
    RecordingHelp& operator=(const RecordingHelp&) = delete;

    void show(QWidget* owner, HelpTopic topic) override;

    QList<HelpTopic> topics;
    QList<QWidget*> owners;

private:
    HelpSeam* previous_;
};

} // namespace orv
