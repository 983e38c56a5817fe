// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <string>
#include <string_view>

namespace kalumo::report {

// Bytes set aside while a report is written, in a file without a name (it
// goes with the process, however that ends), so that a school's pages take
// no memory: beside `near` where its file system allows, else in the
// temporary folder. kalumo::Error (German) when neither can be made or
// written.
class Spool {
public:
    explicit Spool(const std::string& near);
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;
    ~Spool();

    void append(std::string_view bytes);
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// A report file written in pieces and replacing the one at `path` only
// when complete, as writeBytes does: a temporary file beside it (a link
// is written through to its target), flushed to disk, then renamed over
// it; a replaced file keeps its mode. Where the folder takes no new file,
// the pieces are gathered and handed to writeBytes, which rewrites the
// file in place. Nothing is left behind when it is dropped unfinished.
// kalumo::Error (German) as writeBytes throws it.
class OutFile {
public:
    explicit OutFile(const std::string& path);
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;
    ~OutFile();

    void append(std::string_view bytes);
    void append(const Spool& spool);
    void commit();

private:
    std::string path_;
    std::string target_;
    int dir_ = -1;
    int fd_ = -1;
    std::string temp_;     // its name in the folder
    std::string gathered_; // where no temporary file could be made
    bool inMemory_ = false;
};

} // namespace kalumo::report
