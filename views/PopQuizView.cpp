// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "views/PopQuizView.h"

#include "views/Fonts.h"
#include "views/Pictures.h"
#include "views/controls/Controls.h"

#include <QShowEvent>

namespace rolla::ui {

namespace {
struct Rect {
    int left, top, width, height;
};
// Tops lie 600 apart and each button is 495 high, leaving a gap of 105.
constexpr std::array<Rect, 3> AnswerRects = {{
    {1920, 2160, 3015, 495},
    {1920, 2760, 3015, 495},
    {1920, 3360, 3015, 495},
}};
} // namespace

PopQuizView::PopQuizView(QWidget *parent)
    : Form(parent, Frame::NoControlBox, QStringLiteral("Pop Quiz - Did u study?"), 6555, 4035)
{
    setObjectName(QStringLiteral("frmPopQuiz"));
    // A null icon of its own: without one, Qt would hand down the icon of the window it opens over.
    setWindowIcon(QIcon());
    setGround(this, QColor(128, 0, 0));

    lblQuestion = new Label(this);
    lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    // Its name is the question on show; the answer buttons are named by their answers.
    lblQuestion->setAccessibleDescription(QStringLiteral("Question"));
    place(lblQuestion, 120, 120, 6375, 975);
    lblQuestion->setColours(Qt::black, Qt::white);
    lblQuestion->setFont(bigFont());
    lblQuestion->setSunken();
    lblQuestion->setWordWrap(true);

    Image1 = new Image(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    place(Image1, 3120, 1320, 480, 480);
    Image1->setAccessibleName(QStringLiteral("Question mark"));
    Image1->setPicture(Pictures::svg(QStringLiteral("question"), QSize(32, 32)));

    // Answer may not outgrow the three entries of AnswerRects. Object names count from 0, while
    // captions and descriptions count from 1.
    for (int i = 0; i < int(Answer.size()); ++i) {
        const Rect &r = AnswerRects[i];
        auto *button = new Button(QStringLiteral("Answer %1").arg(i + 1), this);
        button->setObjectName(QStringLiteral("Answer%1").arg(i));
        button->setAccessibleDescription(QStringLiteral("Answer %1 of 3").arg(i + 1));
        place(button, r.left, r.top, r.width, r.height);
        Answer[i] = button;
    }
    setTabOrder(Answer[0], Answer[1]);
    setTabOrder(Answer[1], Answer[2]);
    Answer[0]->setFocus();
    Voice = new Announcer(this);
}

// Reads the captions as they are at the moment of the call, so the question and answers must be
// set first. While the form is hidden nothing is said; showEvent speaks the question once it
// opens.
void PopQuizView::sayQuestion()
{
    if (!isVisible())
        return;
    // One arg call with all four strings fills the places in a single pass, so a caption that
    // itself contains "%2" is spoken as written instead of being replaced by an answer.
    Voice->say(QStringLiteral("%1 Answer 1: %2. Answer 2: %3. Answer 3: %4.")
                   .arg(lblQuestion->caption(), Answer[0]->caption(), Answer[1]->caption(), Answer[2]->caption()));
}

void PopQuizView::showEvent(QShowEvent *event)
{
    Form::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored; the question is not repeated then.
    if (!event->spontaneous())
        sayQuestion();
}

// With onClosed set, the form does not hide itself here: the handler decides what becomes of it.
// Hiding is the fallback when no handler is set.
void PopQuizView::closedWithoutCloseBox()
{
    if (onClosed)
        onClosed();
    else
        hide();
}

} // namespace rolla::ui
