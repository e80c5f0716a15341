#include "roster/frmWhosPlaying.h"

namespace rolla {
frmWhosPlaying::frmWhosPlaying(const Platform &platform, QWidget *parent)
    : ui::Form(parent, Frame::Sizable, QStringLiteral("Rolla: Who's gonna play?"), 5460, 2955),
      m_platform(platform)
{
}
} // namespace rolla
