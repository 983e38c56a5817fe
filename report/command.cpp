// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "command.h"

#include "childfolder.h"

#include "answerlog.h"
#include "childdata.h"
#include "csv.h"
#include "datafiles.h"
#include "errors.h"
#include "html.h"
#include "linefile.h"

#include <cerrno>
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
    bool clash = ChildFolder::ownsName(baseName(output)) ||
                 ChildFolder::ownsName(baseName(followLinks(output)));
    for (std::string_view file : ChildFolder::kFiles)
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

void write(const std::string& path, std::string_view bytes, std::string_view what) {
    try {
        writeBytes(path, bytes);
    } catch (const Error& e) {
        throw Error(std::string(what)
                        .append(" kann nicht nach „")
                        .append(path)
                        .append("“ geschrieben werden (")
                        .append(e.what())
                        .append(")."));
    }
}

} // namespace

Written writeReport(const std::vector<Source>& sources, const Outputs& outputs,
                    const std::tm& today, const std::string& className) {
    if (!outputs.html.empty()) refuseKalumoFile(sources, outputs.html, "--output");
    if (!outputs.csv.empty()) refuseKalumoFile(sources, outputs.csv, "--csv");
    Written result;
    std::vector<ChildData> children;
    for (const auto& source : sources) {
        if (source.notPlayedYet) {
            ChildData child;
            child.name = source.name;
            child.folder = source.folder;
            children.push_back(std::move(child));
            continue;
        }
        if (auto why = notAFolder(source.folder); !why.empty()) {
            result.skipped.push_back(std::move(why));
            continue;
        }
        children.push_back(readChild(source.folder, source.name, today));
        result.unreadable = result.unreadable || !children.back().problems.empty();
        for (const auto& problem : children.back().problems)
            result.problems.push_back(source.name + ": " + problem);
    }
    if (children.empty()) {
        std::string text;
        for (const auto& s : result.skipped)
            text.append(s).append(" ");
        throw Error(text.append("Es gibt nichts zu berichten."));
    }
    if (!outputs.html.empty())
        write(outputs.html, renderReport(children, today, className, result.skipped),
              "Der Bericht");
    if (!outputs.csv.empty()) write(outputs.csv, renderCsv(children), "Die Tabelle");
    return result;
}

} // namespace kalumo::report
