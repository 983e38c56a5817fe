// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "linefile.h"

#include <string>
#include <utility>
#include <vector>

namespace kalumo {

// The one in-memory buffer every file passes through: an ordered list of
// Windows-1252 byte strings, indexed from 0.
class WorkList {
public:
    void clear() { lines_.clear(); }
    // Opens the file before touching the list: a failed load leaves it as it was.
    void load(const std::string& path);
    void save(const std::string& path) const;
    // Replaces all lines, for a file read elsewhere.
    void assign(std::vector<std::string> lines) { lines_ = std::move(lines); }
    // How load and save reach their files; links are followed unless told.
    void setReach(Reach reach) { reach_ = reach; }

    const std::string& line(int index) const;
    void setLine(int index, std::string text);
    void append(std::string text);
    int count() const { return static_cast<int>(lines_.size()); }

    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    Reach reach_ = Reach::FollowLinks;
};

} // namespace kalumo
