// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "window.h"

#include "convert.h"

namespace kalumo {

int SpinEdit::value() const {
    return parseInt(text).value_or(minValue);
}

void SpinEdit::setValue(int v) {
    text = intToText(v < minValue ? minValue : v > maxValue ? maxValue : v);
}

void SpinEdit::leave() {
    if (const auto v = parseInt(text); v && (*v < minValue || *v > maxValue)) setValue(*v);
}

CheckBox& Window::rowBox(int row) {
    const std::array<CheckBox*, 10> boxes{&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4,
                                          &CheckBox5, &CheckBox6, &CheckBox7, &CheckBox8,
                                          &CheckBox9, &CheckBox10};
    return *boxes.at(static_cast<std::size_t>(row - 1));
}

SpinEdit& Window::spinEdit(int n) {
    const std::array<SpinEdit*, 4> edits{&SpinEdit1, &SpinEdit2, &SpinEdit3, &SpinEdit4};
    return *edits.at(static_cast<std::size_t>(n - 1));
}

void Window::setMainButtonsEnabled(bool on) {
    Button1.enabled = on;
    Button2.enabled = on;
    Button4.enabled = on;
}

void Window::switchTimer(bool on) {
    timerOn_ = on;
    timerSwitched(on);
}

void Window::giveFocus(Focus target) {
    focus_ = target;
    focusMoved(target);
}

} // namespace kalumo
