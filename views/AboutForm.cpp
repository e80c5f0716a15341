// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "views/AboutForm.h"

#include "views/Fonts.h"
#include "views/MessageBoard.h"
#include "views/Pictures.h"
#include "views/Twips.h"
#include "views/controls/Controls.h"

#include <QScreen>
#include <QStringList>

namespace rolla::ui {

namespace {
Label *sunkenLabel(QWidget *parent, const QString &text, const char *name)
{
    auto *label = new Label(parent);
    label->setObjectName(QLatin1String(name));
    label->setCaption(text);
    label->setSunken();
    label->setWordWrap(true);
    return label;
}
} // namespace

QString creditLine() { return QStringLiteral("Written by zorbix, with dice, coffee and far too many late nights."); }

AboutForm::AboutForm(QWidget *parent) : Form(parent, Frame::FixedDialog, QStringLiteral("About Rolla"), 3990, 5580)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowIcon(Pictures::mainIcon());

    // The drawing's top 120 twips lie above the client area and are cut off.
    Image1 = new Image(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    place(Image1, 1440, -120, 1455, 1245);
    Image1->setAccessibleName(QStringLiteral("Computer"));
    Image1->setStretch(true);
    Image1->setPicture(Pictures::svg(QStringLiteral("computer"), Image1->size()));

    // The die sits on the computer's screen: made after the drawing, so it is drawn over it.
    Image2 = new Image(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    place(Image2, 2040, 120, 255, 255);
    Image2->setAccessibleName(QStringLiteral("Die showing 5"));
    Image2->setStretch(true);
    Image2->setPicture(Pictures::dieFace(5, Image2->size()));

    Label1 = sunkenLabel(this, introTitleLine(), "Label1");
    Label1->setColours(Qt::black, Qt::white);
    Label1->setFont(bigFont());
    place(Label1, 120, 840, 3735, 975);

    Label2 = sunkenLabel(this, QStringLiteral("Version 1.0"), "Label2");
    place(Label2, 1320, 1920, 1215, 255);

    // Its height follows its text.
    Label4 = sunkenLabel(this, creditLine(), "Label4");
    place(Label4, 960, 2400, 2085, 645);
    Label4->setFixedHeight(Label4->heightForWidth(Label4->width()));

    Label6 = sunkenLabel(this,
                         QStringLiteral("This program is porvided as is, with no guarentee that this "
                                        "will not give you a virus or blow up your computer."),
                         "Label6");
    place(Label6, 720, 3600, 2535, 855);

    Label3 = sunkenLabel(this, QStringLiteral("Nothing more to say..."), "Label3");
    place(Label3, 840, 4560, 2415, 255);

    Command1 = new Button(QStringLiteral("&Kewl"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    place(Command1, 960, 4920, 2055, 495);
    connect(Command1, &Button::Click, this, &AboutForm::Command1_Click);
    Command1->setFocus();
    // Esc puts the box away as its one button does.
    setCancelButton(Command1);
    // The labels take no focus, so the one control that does tells what the box says: a screen
    // reader reads it as the box opens.
    Command1->setAccessibleDescription(
        QStringList{Label1->caption(), Label2->caption(), Label4->caption(), Label6->caption(), Label3->caption()}.join(
            QLatin1Char(' ')));

    placeAtScreenCorner();
}

void AboutForm::placeAtScreenCorner()
{
    if (const QScreen *s = screen())
        move(s->geometry().topLeft());
}

void AboutForm::Command1_Click() { hide(); }

} // namespace rolla::ui
