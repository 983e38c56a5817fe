// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "children.h"

#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace kalumo::ui {

// "Wer übt heute?": one large button per child. Choosing one calls
// `chosen`; "Verwalten" calls `manage`. Closing the window ends the program.
class Chooser : public QWidget {
    Q_OBJECT
public:
    Chooser(std::function<void(const profiles::Child&)> chosen, std::function<void()> manage,
            QWidget* parent = nullptr);

    // Shows a button for each child, in this order.
    void setChildren(const std::vector<profiles::Child>& children);

    QList<QPushButton*> childButtons() const;
    QPushButton* manageButton() const { return manage_; }

private:
    std::function<void(const profiles::Child&)> chosen_;
    QVBoxLayout* list_;
    QPushButton* manage_;
    std::vector<profiles::Child> children_;
};

} // namespace kalumo::ui
