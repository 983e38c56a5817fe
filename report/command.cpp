// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "command.h"

#include "childfolder.h"

#include "answerlog.h"
#include "childdata.h"
#include "classpage.h"
#include "csv.h"
#include "datafiles.h"
#include "errors.h"
#include "html.h"
#include "linefile.h"
#include "outfile.h"
#include "summary.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <thread>

#include <cerrno>
#include <sched.h>
#include <sys/stat.h>

namespace kalumo::report {

namespace {

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

std::string_view baseName(std::string_view path) {
    return path.substr(path.find_last_of('/') + 1);
}

// By its name, where the name or a link's target names a file of a child's
// folder, wherever that folder lies; by the file itself, where a hard link
// of another name leads to a file of one of the folders read.
void refuseKalumoFile(const std::vector<Source>& sources, const std::string& output,
                      std::string_view option) {
    bool clash = ownsName(baseName(output)) ||
                 ownsName(baseName(followLinks(output)));
    for (std::string_view file : kFiles)
        for (const auto& source : sources)
            clash = clash || sameFile(output, dataPath(source.folder, file)) ||
                    sameFile(output, dataPath(source.folder, goodCopyOf(file)));
    if (clash)
        throw Error("„" + output +
                    "“ ist eine Datei von Kalumo; der Bericht überschreibt sie "
                    "nicht. Bitte mit " +
                    std::string(option) + " einen anderen Namen angeben.");
}

// Why a given path is not read as a child's folder, "" when it is one.
std::string notAFolder(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? ""
                                   : "„" + folder + "“ ist kein Ordner und wurde übersprungen.";
    if (errno == ENOENT || errno == ENOTDIR) return "Den Ordner „" + folder + "“ gibt es nicht.";
    return {}; // something unreadable the child's page will tell
}

// An Error of writing `what` to `path`, as the report words it.
Error writeFailure(const Error& e, const std::string& path, std::string_view what) {
    return Error(std::string(what)
                     .append(" kann nicht nach „")
                     .append(path)
                     .append("“ geschrieben werden (")
                     .append(e.what())
                     .append(")."));
}

// What the report keeps of a child once it is read: its pages, ready to
// write, and its row of the class page.
struct Done {
    std::string page;
    std::string csv;
    ClassRow row;
    std::vector<std::string> problems;
    bool read = false; // a folder that was read, not one not yet begun
    std::exception_ptr failed;
};

// Children read at once: each is read, summarised and drawn apart, and a
// few of them keep a machine's cores busy without crowding a shared one.
constexpr unsigned kMaxThreads = 4;

unsigned readers() {
    // The cores this process may run on, as taskset or a container leaves them.
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const int count = ::sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    return std::clamp(static_cast<unsigned>(count), 1u, kMaxThreads);
}

} // namespace

Written writeReport(const std::vector<Source>& sources, const Outputs& outputs,
                    const std::tm& today, const std::string& className) {
    if (!outputs.html.empty()) refuseKalumoFile(sources, outputs.html, "--output");
    if (!outputs.csv.empty()) refuseKalumoFile(sources, outputs.csv, "--csv");
    Written result;
    std::vector<const Source*> children;
    for (const auto& source : sources) {
        if (!source.notPlayedYet) {
            if (auto why = notAFolder(source.folder); !why.empty()) {
                result.skipped.push_back(std::move(why));
                continue;
            }
        }
        children.push_back(&source);
    }
    if (children.empty()) {
        std::string text;
        for (const auto& s : result.skipped)
            text.append(s).append(" ");
        throw Error(text.append("Es gibt nichts zu berichten."));
    }
    // Each child is read, drawn and written before the next few are read:
    // the class page, which comes first, is drawn from a row per child at
    // the end, and the children's pages wait in a spool until then.
    const bool single = children.size() == 1;
    const bool html = !outputs.html.empty();
    const bool csv = !outputs.csv.empty();
    std::optional<OutFile> htmlFile, csvFile;
    std::optional<Spool> pages;
    try {
        if (html) htmlFile.emplace(outputs.html);
        if (html && !single) pages.emplace(outputs.html);
    } catch (const Error& e) {
        throw writeFailure(e, outputs.html, "Der Bericht");
    }
    try {
        if (csv) csvFile.emplace(outputs.csv);
        if (csv) csvFile->append(csvHead());
    } catch (const Error& e) {
        throw writeFailure(e, outputs.csv, "Die Tabelle");
    }
    const auto work = [&](std::size_t c, Done& done) {
        try {
            const Source& source = *children[c];
            ChildData child;
            if (source.notPlayedYet) {
                child.name = source.name;
                child.folder = source.folder;
            } else {
                child = readChild(source.folder, source.name, today);
                done.read = true;
            }
            const Summary summary = summarise(child);
            if (html && (single || hasPlayed(child)))
                done.page = childReport(child, summary, static_cast<int>(c + 1), today,
                                        single ? result.skipped : std::vector<std::string>{});
            if (csv) done.csv = csvRows(child);
            if (!single) done.row = classRow(child, summary);
            done.problems = std::move(child.problems);
        } catch (...) {
            done.failed = std::current_exception();
        }
    };
    const unsigned threads = readers();
    const std::size_t window = std::size_t{threads} * 4;
    std::vector<ClassRow> rows;
    std::string onlyPage;
    std::vector<Done> done;
    for (std::size_t base = 0; base < children.size(); base += window) {
        done.assign(std::min(window, children.size() - base), Done{});
        if (done.size() == 1) {
            work(base, done.front());
        } else {
            std::vector<std::thread> running;
            for (unsigned t = 0; t < threads && t < done.size(); ++t)
                running.emplace_back([&, t] {
                    for (std::size_t i = t; i < done.size(); i += threads)
                        work(base + i, done[i]);
                });
            for (auto& thread : running)
                thread.join();
        }
        for (std::size_t i = 0; i < done.size(); ++i) {
            Done& d = done[i];
            if (d.failed) std::rethrow_exception(d.failed);
            if (d.read) result.unreadable = result.unreadable || !d.problems.empty();
            for (const auto& problem : d.problems)
                result.problems.push_back(children[base + i]->name + ": " + problem);
            try {
                if (pages) pages->append(d.page);
            } catch (const Error& e) {
                throw writeFailure(e, outputs.html, "Der Bericht");
            }
            if (single) onlyPage = std::move(d.page);
            try {
                if (csvFile) csvFile->append(d.csv);
            } catch (const Error& e) {
                throw writeFailure(e, outputs.csv, "Die Tabelle");
            }
            if (!single) rows.push_back(std::move(d.row));
        }
    }
    done.clear();
    if (htmlFile) {
        try {
            if (single) {
                htmlFile->append(reportStart(children.front()->name));
                htmlFile->append(onlyPage);
            } else {
                const ClassSummary group = summariseClass(rows);
                htmlFile->append(reportStart(html::groupTitle(className, children.size())));
                htmlFile->append(classReport(rows, group, today, className, result.skipped));
                htmlFile->append(*pages);
            }
            htmlFile->append(reportEnd());
            htmlFile->commit();
        } catch (const Error& e) {
            throw writeFailure(e, outputs.html, "Der Bericht");
        }
    }
    if (csvFile) {
        try {
            csvFile->commit();
        } catch (const Error& e) {
            throw writeFailure(e, outputs.csv, "Die Tabelle");
        }
    }
    return result;
}

} // namespace kalumo::report
