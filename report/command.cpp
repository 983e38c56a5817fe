// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "command.h"

#include "childdata.h"
#include "datafiles.h"
#include "errors.h"
#include "html.h"
#include "linefile.h"

#include <sys/stat.h>

namespace kalumo::report {

namespace {

constexpr std::string_view kKalumoFiles[] = {kSettingsFile, kScoreFile, kResultsFile, kOverviewFile,
                                             "name.txt"};

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

void refuseKalumoFile(const std::vector<Source>& sources, const std::string& output) {
    const std::string base = output.substr(output.find_last_of('/') + 1);
    bool clash = false;
    for (std::string_view file : kKalumoFiles) {
        clash = clash || base == file;
        for (const auto& source : sources)
            clash = clash || sameFile(output, dataPath(source.folder, file));
    }
    if (clash)
        throw Error("„" + output +
                    "“ ist eine Datei von Kalumo; der Bericht überschreibt sie "
                    "nicht. Bitte mit --output einen anderen Namen angeben.");
}

} // namespace

bool writeReport(const std::vector<Source>& sources, const std::string& output,
                 const std::tm& today, const std::string& className) {
    refuseKalumoFile(sources, output);
    std::vector<ChildData> children;
    bool complete = true;
    for (const auto& source : sources) {
        children.push_back(readChild(source.folder, source.name));
        complete = complete && children.back().problems.empty();
    }
    try {
        writeBytes(output, renderReport(children, today, className));
    } catch (const Error& e) {
        throw Error("Der Bericht kann nicht nach „" + output + "“ geschrieben werden (" + e.what() +
                    ").");
    }
    return complete;
}

} // namespace kalumo::report
