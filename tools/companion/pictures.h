// The companion's own pictures, drawn when a form asks for them (the same
// pixels on every run).
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace companion {

// The main menu's picture, 470 x 260.
QPixmap MenuPicture();
// A menu button's glyph with its label drawn in, 470 x 45.
QPixmap MenuGlyph(const QString& label);
// The installer's picture, 120 x 258.
QPixmap InstallerPicture();
// Tool-bar images of the map viewer, 24 x 24: "zoom_in", "zoom_out", "one",
// "background", "grid", "save"; of the sprite viewer: "first", "previous",
// "next", "last", "stop", "start".
QPixmap ToolPicture(const char* name);
// In place of a picture that cannot be shown: a grey field of the size with a
// crossed frame, the file's name and the reason.
QPixmap PicturePlaceholder(QSize size, const QString& file, const QString& reason);

}  // namespace companion
