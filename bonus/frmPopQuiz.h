#pragma once

#include "ui/controls/Form.h"

#include <functional>

namespace rolla {

struct Platform;

// Placeholder until the bonus round lands.
class frmPopQuiz : public ui::Form {
    Q_OBJECT
public:
    frmPopQuiz(const Platform &platform, std::function<void(int)> award, QWidget *parent);

private:
    const Platform &m_platform;
    std::function<void(int)> m_award;
};

} // namespace rolla
