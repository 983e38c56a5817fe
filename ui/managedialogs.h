// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "children.h"

#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace kalumo::ui {

// The management's own dialogs, apart from what it does with their answers.

// A question that changes something for good. Enter and Escape both answer
// "Abbrechen"; only a deliberate click on `doIt` does it.
bool confirmed(QWidget* parent, QMessageBox::Icon icon, const QString& text, const QString& doIt);

// The names a teacher pastes, one a line; nothing when cancelled.
std::optional<QString> askPastedNames(QWidget* parent);

// The removed children to choose from, each erased after `erase` asked for
// it; the list closes once one is erased.
void chooseRemoved(QWidget* parent, const std::vector<profiles::Child>& removed,
                   const std::function<bool(const profiles::Child&, QWidget*)>& erase);

} // namespace kalumo::ui
