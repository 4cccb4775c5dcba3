#pragma once

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QString>

namespace mainwnd {

// The two forms of the main window's frame, drawn into a surface as large as the client: its
// device pixels, marked with the window's device pixel ratio, whose skin pictures it takes.

// Game mode: the 28-pixel caption strip, the two-pixel border, the icon and the title.
void PaintGameFrame(QImage& dc, const QIcon& icon, const QString& title, const QFont& titleFont);

// Lobby mode: the lobby picture over the whole client. False when the picture is missing,
// in which case nothing else of the lobby may be drawn either.
bool PaintLobbyFrame(QImage& dc);

// The caption's title font: Tahoma, one pixel shorter than a horizontal scroll bar.
QFont CaptionTitleFont(int scrollBarExtent);

constexpr int kCaptionHeight = 28;

} // namespace mainwnd
