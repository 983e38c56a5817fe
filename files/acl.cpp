// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "acl.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace kalumo {

namespace {

constexpr const char* kAccess = "system.posix_acl_access";
constexpr const char* kDefault = "system.posix_acl_default";

// The kernel's format is little-endian, as every machine Kalumo runs on.
static_assert(std::endian::native == std::endian::little);

// The entries stored under `name`; nullopt-like empty with `error` set when
// none can be read (ENODATA: the file has none of its own).
std::vector<AclEntry> stored(int fd, const char* name, int& error) {
    error = 0;
    std::vector<char> bytes(4096);
    const ssize_t size = ::fgetxattr(fd, name, bytes.data(), bytes.size());
    if (size < 0) {
        error = errno;
        return {};
    }
    std::vector<AclEntry> entries;
    posix_acl_xattr_header header{};
    if (static_cast<std::size_t>(size) < sizeof header) {
        error = EINVAL;
        return {};
    }
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.a_version != POSIX_ACL_XATTR_VERSION) {
        error = EINVAL;
        return {};
    }
    for (std::size_t at = sizeof header; at + sizeof(posix_acl_xattr_entry) <= std::size_t(size);
         at += sizeof(posix_acl_xattr_entry)) {
        posix_acl_xattr_entry raw{};
        std::memcpy(&raw, bytes.data() + at, sizeof raw);
        entries.push_back({raw.e_tag, raw.e_perm, raw.e_id});
    }
    return entries;
}

std::vector<AclEntry> fromMode(mode_t mode) {
    return {{ACL_USER_OBJ, (mode >> 6) & 7u, 0},
            {ACL_GROUP_OBJ, (mode >> 3) & 7u, 0},
            {ACL_OTHER, mode & 7u, 0}};
}

// With the entry for `uid` added (or widened) and the mask widened to let
// it through; the kernel wants the entries sorted by tag, then by id.
std::vector<AclEntry> withUser(std::vector<AclEntry> entries, uid_t uid, unsigned perm) {
    auto find = [&](unsigned tag, unsigned id) {
        return std::find_if(entries.begin(), entries.end(), [&](const AclEntry& e) {
            return e.tag == tag && (tag != ACL_USER || e.id == id);
        });
    };
    if (auto user = find(ACL_USER, uid); user != entries.end())
        user->perm |= perm;
    else
        entries.push_back({ACL_USER, perm, static_cast<unsigned>(uid)});
    if (auto mask = find(ACL_MASK, 0); mask != entries.end()) {
        mask->perm |= perm;
    } else {
        // A mask appears now: it must let through what the owning group had.
        const auto group = find(ACL_GROUP_OBJ, 0);
        entries.push_back({ACL_MASK, perm | (group != entries.end() ? group->perm : 0u), 0});
    }
    std::sort(entries.begin(), entries.end(), [](const AclEntry& a, const AclEntry& b) {
        return a.tag != b.tag ? a.tag < b.tag : a.id < b.id;
    });
    return entries;
}

int store(int fd, const char* name, const std::vector<AclEntry>& entries) {
    std::vector<char> bytes(sizeof(posix_acl_xattr_header) +
                            entries.size() * sizeof(posix_acl_xattr_entry));
    const posix_acl_xattr_header header{POSIX_ACL_XATTR_VERSION};
    std::memcpy(bytes.data(), &header, sizeof header);
    std::size_t at = sizeof header;
    for (const auto& e : entries) {
        const posix_acl_xattr_entry raw{static_cast<__le16>(e.tag), static_cast<__le16>(e.perm),
                                        static_cast<__le32>(e.id)};
        std::memcpy(bytes.data() + at, &raw, sizeof raw);
        at += sizeof raw;
    }
    return ::fsetxattr(fd, name, bytes.data(), bytes.size(), 0) == 0 ? 0 : errno;
}

} // namespace

std::vector<AclEntry> aclOf(int fd, bool defaults) {
    int error = 0;
    auto entries = stored(fd, defaults ? kDefault : kAccess, error);
    if (error == 0 || defaults) return entries;
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? fromMode(st.st_mode) : std::vector<AclEntry>{};
}

bool keepsAcls(int fd) {
    return ::fgetxattr(fd, kAccess, nullptr, 0) >= 0 || (errno != EOPNOTSUPP && errno != ENOTSUP);
}

int allowUser(int fd, uid_t uid, bool folder) {
    const unsigned perm = ACL_READ | ACL_WRITE | (folder ? ACL_EXECUTE : 0u);
    int error = 0;
    auto access = stored(fd, kAccess, error);
    if (error == ENODATA) {
        struct stat st {};
        if (::fstat(fd, &st) != 0) return errno;
        access = fromMode(st.st_mode);
    } else if (error != 0) {
        return error == EOPNOTSUPP ? ENOTSUP : error;
    }
    const auto widened = withUser(access, uid, perm);
    if (const int failed = store(fd, kAccess, widened); failed != 0) return failed;
    if (!folder) return 0;
    auto defaults = stored(fd, kDefault, error);
    if (error == ENODATA)
        defaults = access; // none yet: what is made inside gets what the folder has
    else if (error != 0)
        return error;
    return store(fd, kDefault, withUser(defaults, uid, perm));
}

} // namespace kalumo
