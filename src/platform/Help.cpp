/*
 * Sends help requests to a single seam held in a function-local static; with none installed,
 * showHelp does nothing. RecordingHelp installs itself when built and puts the previous seam back
 * when destroyed.
 */
#include "Help.h"

namespace orv {

namespace {
HelpSeam*& installed()
{
    static HelpSeam* seam = nullptr;
    return seam;
}
} // namespace

void showHelp(QWidget* owner, HelpTopic topic)
{
    if (HelpSeam* seam = installed())
        seam->show(owner, topic);
}

void installHelpWindow(HelpSeam* seam) { installed() = seam; }

RecordingHelp::RecordingHelp() : previous_(installed()) { installed() = this; }
RecordingHelp::~RecordingHelp() { installed() = previous_; }

void RecordingHelp::show(QWidget* owner, HelpTopic topic)
{
    topics << topic;
    owners << owner;
}

} // namespace orv
