// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/Table.h"

#include "rules/GameState.h"
#include "windows/MainForm.h"
#include "support/GuiTest.h"
#include "scripted/ScriptedPlatform.h"
#include "views/MainFormView.h"
#include "views/PopQuizView.h"
#include "views/WakDiceView.h"
#include "views/WhosPlayingView.h"
#include "views/controls/Lists.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

namespace rolla::testing {

// Plays the game through simulated clicks and keys, with the dice faces queued in the scripted
// platform beforehand. Work inside a modal dialog is handed to onNextModal() before the command or
// click that brings the dialog up. The table keeps only references, so the form and the platform
// must outlive it.
Table::Table(MainForm &form, ScriptedPlatform &platform) : m_form(form), m_platform(platform), m_view(form.view()) {}

void Table::newGame(const std::function<void(ui::WhosPlayingView *)> &inDialog)
{
    // The handler refers to `inDialog` without copying it, so the dialog has to come up before
    // this call returns. A dialog of another type reaches `inDialog` as null.
    onNextModal([&](QDialog *shown) { inDialog(qobject_cast<ui::WhosPlayingView *>(shown)); });
    // Qualified because the member choose(), which takes a category, hides the free function.
    rolla::testing::choose(m_view.mnuNew);
}

void Table::type(ui::WhosPlayingView *dialog, const QString &text)
{
    QTest::mouseClick(dialog->AvailablePlayers->lineEdit(), Qt::LeftButton);
    QTest::keyClick(dialog->AvailablePlayers, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(dialog->AvailablePlayers, Qt::Key_Backspace);
    typeKeys(dialog->AvailablePlayers, text);
}

void Table::startGame(const QStringList &names)
{
    newGame([&](ui::WhosPlayingView *dialog) {
        for (const QString &name : names) {
            type(dialog, name);
            QTest::mouseClick(dialog->AddPlayer, Qt::LeftButton);
        }
        QTest::mouseClick(dialog->Accept, Qt::LeftButton);
    });
}

void Table::shake() { clickThroughWindow(m_view.Shaker, QPoint(140, 200)); }

void Table::shakeTo(std::initializer_list<int> values)
{
    // Only the last of the hundred passes decides what a die keeps.
    for (int pass = 0; pass < 99; ++pass)
        for (std::size_t i = 0; i < values.size(); ++i)
            m_platform.queueFaces({1});
    // With five free dice, 495 ones are queued first and these five faces serve the hundredth
    // pass. Give one value per free die, or the faces slip into the wrong pass.
    m_platform.queueFaces(values);
    shake();
}

bool Table::choose(const QString &category)
{
    const int index = m_view.Scoring->findText(category);
    if (index < 0)
        return false;
    // Home gives a known start whatever was chosen before: index 3 is then Home and three Downs.
    QTest::keyClick(m_view.Scoring, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(m_view.Scoring, Qt::Key_Down);
    return m_view.Scoring->Text() == category;
}

void Table::book(const QString &category)
{
    // A failed check returns from here, so End Turn is not pressed with the wrong category; the
    // calling test still runs on.
    QVERIFY2(choose(category), qPrintable(category));
    pressEndTurn();
}

void Table::pressEndTurn() { clickThroughWindow(m_view.EndIt, QPoint(10, 10)); }

QStringList Table::offered() const
{
    QStringList list;
    for (int i = 0; i < m_view.Scoring->count(); ++i)
        list << m_view.Scoring->itemText(i);
    return list;
}

// Five lines per question: the question, three answers and the number of the right one counted
// from 0, so 1 means the second.
const char ThreeQuestions[] = "Which way up is a die?\r\nDown\r\nAny way\r\nSideways\r\n1\r\n"
                              "How many dots on a die, all told?\r\n20\r\n21\r\n22\r\n1\r\n"
                              "Snake eyes is a pair of...\r\nSixes\r\nOnes\r\nSnakes\r\n1\r\n";

void playNextWakADie(int hits, std::function<void()> afterHit)
{
    // Holds its own copies, since the handler runs after this function has returned.
    onNextModal([hits, afterHit = std::move(afterHit)](QDialog *dialog) {
        auto *window = qobject_cast<ui::WakDiceView *>(dialog);
        QVERIFY(window);
        int hit = 0;
        for (int tick = 0; tick < 11 && window->isVisible(); ++tick) {
            window->DieTimer->tick();
            // Hits add up across the ticks, and visibility is asked again for each die because a
            // click or `afterHit` may close the window.
            for (ui::Image *die : window->Die)
                if (hit < hits && die->isVisible() && window->isVisible()) {
                    QTest::mouseClick(die, Qt::LeftButton, {}, QPoint(10, 10));
                    ++hit;
                    if (afterHit)
                        afterHit();
                }
        }
        QVERIFY(window->isHidden());
    });
}

void playNextPopQuiz(int right)
{
    onNextModal([right](QDialog *dialog) {
        auto *window = qobject_cast<ui::PopQuizView *>(dialog);
        QVERIFY(window);
        // With `right` at 2 the clicks go to buttons 1, 1 and 0.
        for (int n = 0; n < 3; ++n)
            QTest::mouseClick(window->Answer[n < right ? 1 : 0], Qt::LeftButton);
        QVERIFY(window->isHidden());
    });
}

// A name of 6 characters gets 94 blanks; one already at the full length or beyond comes back
// unchanged.
QString padded(const QString &name) { return name + QString(NameLength - name.size(), QLatin1Char(' ')); }

QStringList allCategories()
{
    QStringList texts;
    for (const CategoryRow &row : Categories)
        texts << QString::fromLatin1(row.text.data(), qsizetype(row.text.size()));
    return texts;
}

} // namespace rolla::testing
