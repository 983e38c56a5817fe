// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace kalumo::profiles {

// Schools where every pupil logs in as themselves keep each child's folder
// in the pupil's own home on the school's server ("eigener-ordner"), and the
// teacher reads the class from the folder of the pupils' homes
// ("klassen-homes").

// The Kalumo folder in a home when kalumo.conf names none.
inline constexpr std::string_view kDefaultOwnFolder = "Kalumo";

// Why `value` cannot name a pupil's own folder, in German; "" when it can.
// It is a path below $HOME ("Kalumo", "~/Schule/Kalumo"), or an absolute
// path holding "%u" for the login name ("/media/%u/home/Kalumo", where the
// server's home is mounted apart from the local one). An absolute path
// without "%u" would be one folder for every pupil, and ".." could lead out
// of the home: both are refused.
std::string ownFolderProblem(std::string_view value);

// The pupil's own folder for this account. `value` must have passed
// ownFolderProblem; kalumo::Error in German for a login name that cannot
// stand in a path.
std::string ownFolderPath(std::string_view value, const std::string& home,
                          const std::string& login);

// The path of the Kalumo folder inside each home of "klassen-homes": the
// part of `value` below $HOME or below the "%u" folder ("" means the
// default). kalumo::Error in German where `value` says nothing of where in
// the home the folder lies ("/media/%u" alone is the home itself: then "").
std::string folderInHome(std::string_view value);

// An account as the system's user database knows it.
struct AccountEntry {
    std::string login;
    std::string fullName; // the GECOS field, as it is
};
using AccountLookup = std::function<std::optional<AccountEntry>(uid_t)>;
// The system's user database (passwd, LDAP, ... through NSS).
AccountLookup systemAccounts();

// A pupil's name: the account's full name up to its first comma, else its
// login name, else `folderName` (the home folder's own name), the first of
// them that the name rules take. Never empty: "Kind" when none is usable.
std::string pupilName(uid_t uid, std::string_view folderName, const AccountLookup& lookup);

} // namespace kalumo::profiles
