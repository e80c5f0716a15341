#pragma once

// The Wak-A-Die bonus round: for eleven ticks of the die timer two dice pop up and jump along a strip
// at the top of the window, and every click on a showing die is worth 5 points.

#include "ui/controls/Form.h"

#include <array>
#include <cstdint>
#include <functional>

namespace rolla {

struct Platform;

namespace ui {
class Image;
class Timer;
} // namespace ui

class frmWakDice : public ui::Form {
    Q_OBJECT
public:
    // `award` adds points to the total of the player whose turn it is.
    frmWakDice(const Platform &platform, std::function<void(int)> award, QWidget *parent);

    // Ticks in a round; the eleventh ends it.
    static constexpr std::int16_t TicksPerRound = 11;

    void Form_Load();
    void DieTimer_Timer();
    void Die_Click(std::int16_t Index);

    // Ticks of the round on show; 0 between rounds.
    std::int16_t DieTicks = 0;

    ui::Timer *DieTimer = nullptr;
    std::array<ui::Image *, 3> Die{};

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Closed by the platform before the eleventh tick: the round ends there.
    void closedWithoutCloseBox() override;

private:
    const Platform &m_platform;
    std::function<void(int)> m_award;
};

} // namespace rolla
