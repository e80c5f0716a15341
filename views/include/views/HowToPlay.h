// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The "How to play" page of the Info menu: the rules as the game applies them, the odd ones
// included, with every row's rule taken from the categories table that the score card's tool tips
// and the README's table share.

#include "views/controls/Form.h"

class QPlainTextEdit;

namespace rolla::ui {

class Button;

class HowToPlayForm : public Form {
    Q_OBJECT
public:
    explicit HowToPlayForm(QWidget *parent);

    // The rules, read-only; it takes the focus, so a screen reader reads it line by line.
    QPlainTextEdit *Rules = nullptr;
    Button *OK = nullptr;
};

// The page's text: a paragraph on the turn, a line a row, and the rules a player trips over.
QString howToPlayText();

} // namespace rolla::ui
