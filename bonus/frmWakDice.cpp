#include "bonus/frmWakDice.h"

namespace rolla {
frmWakDice::frmWakDice(const Platform &platform, std::function<void(int)> award, QWidget *parent)
    : ui::Form(parent, Frame::NoControlBox, QStringLiteral("WakDice"), 6570, 4725),
      m_platform(platform), m_award(std::move(award))
{
}
} // namespace rolla
