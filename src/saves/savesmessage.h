#pragma once

#include <QString>

class QWidget;

namespace saves {

// The style sheet of the save manager and its messages, in the cleaner's colours.
QString SavesDialogStyle();

// Tells the player something about their saves in a message window of the skin, over parent,
// without holding the caller up; the text also goes to the log.
void ShowSavesMessage(QWidget* parent, const QString& title, const QString& text);

} // namespace saves
