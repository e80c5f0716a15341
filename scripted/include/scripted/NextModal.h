// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Acting inside a modal window's own event loop, for the tests and the screenshot tool alike.

#include <functional>

class QDialog;

namespace rolla::testing {

// Runs `action` as soon as the next modal dialog is up, inside its own event loop.
void onNextModal(std::function<void(QDialog *)> action);

} // namespace rolla::testing
