// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "views/controls/Form.h"

namespace rolla::ui {

class Image;
class Label;
class Button;

// The About box: the program's name, version and credits. Kewl hides it; its close box unloads it.
class AboutForm : public Form {
    Q_OBJECT
public:
    explicit AboutForm(QWidget *parent);

    // Opens at the top-left corner of the screen, not centred.
    void placeAtScreenCorner();

    void Command1_Click();

    Image *Image2 = nullptr;
    Image *Image1 = nullptr;
    Label *Label1 = nullptr;
    Label *Label2 = nullptr;
    Label *Label4 = nullptr;
    Label *Label6 = nullptr;
    Label *Label3 = nullptr;
    Button *Command1 = nullptr;
};

// The credit line of the About box.
QString creditLine();

} // namespace rolla::ui
