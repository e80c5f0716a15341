// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The Pop Quiz window's controls: the question on a white panel, a question-mark picture and the
// three answer buttons, on a dark red ground. It holds no logic; bonus/frmPopQuiz connects the
// events to their handlers and puts the questions up.

#include "views/controls/Form.h"

#include <array>
#include <functional>

namespace rolla::ui {

class Announcer;
class Button;
class Image;
class Label;

class PopQuizView : public Form {
    Q_OBJECT
public:
    explicit PopQuizView(QWidget *parent);

    Label *lblQuestion = nullptr;
    Image *Image1 = nullptr;
    std::array<Button *, 3> Answer{};
    Announcer *Voice = nullptr;

    // Tells a screen reader the question and its three answers while the window is up: the
    // window shows them all at once, and a screen reader would otherwise read only the button
    // that has the focus.
    void sayQuestion();

    // Run when the platform closes the window (it has no close box).
    std::function<void()> onClosed;

protected:
    void closedWithoutCloseBox() override;
    void showEvent(QShowEvent *event) override;
};

} // namespace rolla::ui
