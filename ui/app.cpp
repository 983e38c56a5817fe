// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "app.h"

#include "accessibility.h"
#include "account.h"
#include "boxes.h"
#include "buildconfig.h"
#include "chooser.h"
#include "command.h"
#include "errors.h"
#include "heldkeys.h"
#include "manage.h"
#include "qtgerman.h"
#include "quitsignals.h"
#include "session.h"
#include "sysfiles.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include <dlfcn.h>
#include <future>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <thread>

namespace kalumo::ui {

namespace {

void setUpApplication() {
    // The display name stays unset: Qt would append it to the window's caption.
    QApplication::setApplicationName(QStringLiteral("kalumo"));
    QApplication::setApplicationVersion(QStringLiteral("4.0"));
    QApplication::setDesktopFileName(QStringLiteral("de.kalumo.Kalumo"));
    HeldEnterFilter::install();
    setUpScreenReaders();
    quitOnTerminationSignals();
    speakGermanInQt();
}

// Fontconfig reads its configuration, some sixty files, when Qt first asks
// for a font: in the middle of building the first window. Read on a thread
// of its own while Qt connects to the display, it is there when the window
// needs it. Fontconfig comes with Qt's own libraries; without it nothing is
// read ahead.
class FontsReadAhead {
public:
    FontsReadAhead()
        : thread_([] {
              using Init = int (*)();
              if (const auto init = reinterpret_cast<Init>(::dlsym(RTLD_DEFAULT, "FcInit"))) init();
          }) {}
    FontsReadAhead(const FontsReadAhead&) = delete;
    FontsReadAhead& operator=(const FontsReadAhead&) = delete;
    ~FontsReadAhead() { ready(); }
    void ready() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};

// The application, set up, with the fonts' configuration read meanwhile.
class Application {
public:
    Application(int& argc, char** argv) : qt_(argc, argv) {
        // Qt's first font waits for the reading, rather than read it twice.
        fonts_.ready();
        setUpApplication();
    }

private:
    FontsReadAhead fonts_; // first, so that it starts before Qt does
    QApplication qt_;
};

// A problem before any window: told on the terminal and in a window.
int startFailed(const QString& text) {
    std::cerr << "kalumo: " << text.toStdString() << "\n";
    showErrorBox(nullptr, text);
    return 1;
}

// The main loop, unless a termination signal came while a box waited.
int runLoop() {
    if (const auto status = quitAsked()) return *status;
    return QApplication::exec();
}

const SystemClock& systemClock() {
    static const SystemClock clock;
    return clock;
}

// The settings' password check. A password file that cannot be used lets
// no password in; a child's window says why in a box, the program started in
// a folder (whose window stays as it always was) on standard error.
PasswordCheck checkOf(const profiles::TeacherPassword& teacher, bool inWindow) {
    return [password = teacher, inWindow](std::string_view typed) {
        if (password.matches(typed)) return true;
        if (const auto problem = password.source().problem; !problem.empty()) {
            if (inWindow)
                showErrorBox(QApplication::activeWindow(), QString::fromStdString(problem));
            else
                std::cerr << "kalumo: " << problem << "\n";
        }
        return false;
    };
}

// Whether each child plays elsewhere, asked on a thread while the chooser
// is built: its first picture then waits for the slowest folder only if
// building was quicker. Each early answer serves the first asking; every
// later one asks the folder anew.
Chooser::Busy busyAskedEarly(const std::vector<profiles::Child>& children) {
    using Answers = std::map<std::string, bool>;
    auto early = std::make_shared<std::future<Answers>>(std::async(std::launch::async, [children] {
        Answers answers;
        for (const auto& child : children)
            answers[child.folder] = profiles::FolderLock::heldBySomeone(child.folder);
        return answers;
    }));
    return [early, answers = Answers{}](const profiles::Child& child) mutable {
        if (early->valid()) answers = early->get();
        if (const auto it = answers.find(child.folder); it != answers.end()) {
            const bool busy = it->second;
            answers.erase(it);
            return busy;
        }
        return profiles::FolderLock::heldBySomeone(child.folder);
    };
}

// Opens the child's game; the chooser stays when the child is busy.
std::unique_ptr<Session> play(const profiles::Account& account, const profiles::Child& child,
                              QWidget* parent) {
    profiles::seed(child.folder, account.startingFiles);
    auto folder = std::make_shared<ChildFolder>(child.folder, account.startingFiles);
    auto session =
        std::make_unique<Session>(child.folder, child.name,
                                  Environment{systemClock(), TimeFormatter::fromEnvironment(),
                                              [folder = child.folder] { return folder; }, folder},
                                  checkOf(account.password(), true));
    // A pupil alone at a computer gets no adult's box before the game.
    if (account.ownFolder) session->noticesToTeacher();
    if (!session->open(parent)) return nullptr;
    return session;
}

} // namespace

int runInFolder(int& argc, char** argv) {
    const Application app(argc, argv);
    // The folder plays without a home folder too, and whatever the
    // configuration files say: only the password is read.
    Session session(
        currentDirectory(), {},
        Environment{systemClock(), TimeFormatter::fromEnvironment(), currentDirectory, nullptr},
        checkOf(profiles::teacherPassword(), false));
    if (!session.open()) return quitAsked().value_or(1);
    return runLoop();
}

// This account, its class folder checked before anything is read or made there.
// A class from homes is read as it is: no class folder is touched.
static profiles::Account openAccount(const Start& start) {
    auto account = profiles::Account::fromEnvironment(
        start.startingFiles, {start.childrenFolder, start.ownFolder, start.classHomes});
    if (!account.classHomes) account.checkClassFolder();
    return account;
}

int runWithChildren(int& argc, char** argv, const Start& start) {
    const Application app(argc, argv);
    std::optional<profiles::Account> account;
    std::vector<profiles::Child> children;
    try {
        account = openAccount(start);
        // A pupil who logs in as themselves is the one child: no chooser,
        // and no classmate anywhere to be seen.
        if (account->ownFolder) {
            auto session = play(*account, account->ownChild(), nullptr);
            if (!session) return quitAsked().value_or(1);
            return runLoop();
        }
        // The game plays with the children it shows, and manages those.
        account->classHomes.reset();
        children = account->children().prepare(account->login);
        if (children.size() == 1) {
            auto session = play(*account, children.front(), nullptr);
            if (!session) return quitAsked().value_or(1);
            return runLoop();
        }
    } catch (const Error& e) {
        return startFailed(QString::fromUtf8(e.what()));
    }

    std::unique_ptr<Session> session;
    Chooser* chooserPtr = nullptr;
    Chooser chooser(
        [&](const profiles::Child& child) {
            try {
                session = play(*account, child, chooserPtr);
            } catch (const Error& e) {
                showErrorBox(chooserPtr, QString::fromUtf8(e.what()));
            }
            if (session) chooserPtr->hide();
        },
        [&] {
            if (!askTeacherPassword(chooserPtr, account->password())) return;
            ManageDialog manage(*account, chooserPtr);
            manage.exec();
            chooserPtr->setChildren(account->children().list());
        },
        busyAskedEarly(children));
    chooserPtr = &chooser;
    chooser.setChildren(children);
    chooser.show();
    return runLoop();
}

int runManagement(int& argc, char** argv, const Start& start) {
    const Application app(argc, argv);
    try {
        const auto account = openAccount(start);
        // A pupil has no classmates to reach and nothing to manage here;
        // their own settings are in their window, behind the teacher password.
        if (account.ownFolder)
            return startFailed(QString::fromStdString(ownFolderManageText(*account.ownFolder)));
        // No first child here: a teacher's own account wants none.
        if (!account.classHomes) account.children().finishMove(account.login);
        // A class that cannot be read is said before any password is asked.
        if (account.classHomes) profiles::checkClassHomes(*account.classHomes);
        if (!askTeacherPassword(nullptr, account.password())) return quitAsked().value_or(1);
        if (const auto status = quitAsked()) return *status;
        ManageDialog manage(account);
        manage.exec();
        return 0;
    } catch (const Error& e) {
        return startFailed(QString::fromUtf8(e.what()));
    }
}

int runShowReport(int& argc, char** argv, const Start& start) {
    const Application app(argc, argv);
    try {
        const auto account = openAccount(start);
        std::vector<report::Source> sources;
        for (const auto& read : account.forReading())
            sources.push_back({read.child.folder, read.child.name, read.notPlayedYet});
        if (sources.empty())
            return startFailed(QStringLiteral("Es gibt noch keine Kinder, über die berichtet "
                                              "werden könnte."));
        profiles::makeFolder(account.places.cache, 0700);
        const std::string output = account.places.cache + "/kalumo-bericht.html";
        report::writeReport(sources, {output, {}}, localTime(std::chrono::system_clock::now()),
                            account.className());
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(output))))
            return startFailed(QStringLiteral("Der Bericht liegt in %1; Kalumo konnte ihn nicht "
                                              "im Browser öffnen.")
                                   .arg(QString::fromStdString(output)));
        return 0;
    } catch (const Error& e) {
        return startFailed(QString::fromUtf8(e.what()));
    }
}

} // namespace kalumo::ui
