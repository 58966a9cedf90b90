// What the companion's secondary forms share: the fixed border centred over
// the form that opens them, the memo on the info background, the wide closing
// button with its label in the glyph, and pictures loaded from the program
// folder.
#pragma once

#include <QDialog>
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <string_view>

#include "vcl/controls.h"

namespace companion {

void FixedForm(QDialog* form, const char* caption, int width, int height);
vcl::TMemo* InfoMemo(QWidget* parent, int width, int height, const QFont& font, const QColor& text);
// Plays the click sound and closes the form.
vcl::TBitBtn* ClosingButton(QDialog* form, int y, int width, int height);

// A BMP picture under the program folder (a Windows path), fitted into size;
// a file that is missing or cannot be read gives a placeholder of that size
// that names the file and the reason.
QPixmap LoadPicture(std::string_view windowsPath, QSize size);

}  // namespace companion
