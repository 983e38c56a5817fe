#include "app.h"

#include "form.h"
#include "heldkeys.h"

#include <QApplication>

namespace kalumo::ui {

int runKalumo(int argc, char** argv) {
    QApplication app(argc, argv);
    // The display name stays unset: Qt would append it to the window's caption.
    QApplication::setApplicationName(QStringLiteral("kalumo"));
    QApplication::setApplicationVersion(QStringLiteral("4.0"));
    QApplication::setDesktopFileName(QStringLiteral("de.kalumo.Kalumo"));

    HeldEnterFilter::install();

    const SystemClock clock;
    TForm1 form(Environment{clock, TimeFormatter::fromEnvironment()});
    form.show();
    return QApplication::exec();
}

} // namespace kalumo::ui
