#include "bonus/frmPopQuiz.h"

namespace rolla {
frmPopQuiz::frmPopQuiz(const Platform &platform, std::function<void(int)> award, QWidget *parent)
    : ui::Form(parent, Frame::NoControlBox, QStringLiteral("PopQuiz"), 6570, 4725),
      m_platform(platform), m_award(std::move(award))
{
}
} // namespace rolla
