// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <set>
#include <vector>

class QWidget;

namespace kalumo::test {

struct SeenBox {
    QString kind; // "messageBox" or "errorBox"
    QString title;
    QString text;
};

// Watches for modal boxes while a test runs. Each box is recorded and handed
// to the test's handler, which by default presses Enter in it, so a test
// never waits on a box nobody closes.
class BoxWatcher : public QObject {
public:
    using Handler = std::function<void(QWidget* box, const SeenBox& seen)>;

    explicit BoxWatcher(Handler handler = {});
    ~BoxWatcher() override;

    std::vector<SeenBox> seen;

    static void pressEnter(QWidget* box);
    static void pressEscape(QWidget* box);

private:
    void poll();

    Handler handler_;
    QTimer timer_;
    std::set<QWidget*> handled_;
};

} // namespace kalumo::test
