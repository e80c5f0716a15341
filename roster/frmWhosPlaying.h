#pragma once

#include "ui/controls/Form.h"

namespace rolla {

struct Platform;

// Placeholder until the roster dialog lands.
class frmWhosPlaying : public ui::Form {
    Q_OBJECT
public:
    frmWhosPlaying(const Platform &platform, QWidget *parent);
    void clearCurrentPlayers() {}

private:
    const Platform &m_platform;
};

} // namespace rolla
