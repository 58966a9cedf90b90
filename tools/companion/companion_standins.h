// Stand-in for the encyclopedia until it is built: a list of the level maps
// and creature sprites beside the program, each opened in its viewer.
#pragma once

#include <QListWidget>

#include "vcl/forms.h"

namespace companion {

class TForm4 : public vcl::TModalForm {
public:
    explicit TForm4(QWidget* owner);
    QListWidget* FileList;
    void OpenSelected();
};

}  // namespace companion
