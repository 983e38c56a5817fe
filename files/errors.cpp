// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "errors.h"

#include <cerrno>

namespace kalumo {

namespace {
// Builds the messages the user gets to see. The factory functions return an Error rather than
// throwing it, so the caller writes the throw, and join assembles their texts from up to three
// pieces. systemReason turns an errno value into a German phrase to be placed inside a longer
// message, and errorBoxText adds the closing full stop just before display.
std::string join(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string s;
    s.reserve(a.size() + b.size() + c.size());
    s.append(a).append(b).append(c);
    return s;
}
} // namespace

Error fileOpenError(std::string_view path) {
    return Error(join("Cannot open file ", path));
}
Error fileCreateError(std::string_view path) {
    return Error(join("Cannot create file ", path));
}
Error writeError() {
    return Error("Stream write error");
}
Error listIndexError(long long index) {
    // The temporary from std::to_string lives until the full expression ends, so the view that
    // join receives stays valid while it copies.
    return Error(join("List index out of bounds (", std::to_string(index), ")"));
}
Error insertError() {
    return Error("Unable to insert a line");
}
Error conversionError(std::string_view text) {
    return Error(join("'", text, "' is not a valid integer value"));
}

std::string systemReason(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return "keine Berechtigung";
    case EEXIST:
    // ENOTDIR means that a part of the path is not a directory, so it shares the wording for a
    // name already taken by a file.
    case ENOTDIR:
        return "dort liegt schon eine Datei mit diesem Namen";
    case ENOENT:
        return "die Datei oder der Ordner ist nicht (mehr) da";
    case ENOTEMPTY:
        return "dort liegt schon ein Ordner mit Dateien";
    case EROFS:
        return "das Laufwerk ist schreibgeschützt";
    case ENOSPC:
        return "der Datenträger ist voll";
    // Kept apart from ENOSPC: here the account's quota is used up, while the disk itself may still
    // have room.
    case EDQUOT:
        return "der Speicherplatz, der diesem Benutzerkonto zusteht, ist aufgebraucht";
    case EFBIG:
        return "die Datei würde größer, als dieser Computer es erlaubt";
    case ELOOP:
        return "eine Verknüpfung führt im Kreis oder darf hier nicht stehen";
    case EISDIR:
        return "das ist ein Ordner";
    case EINVAL:
        return "das ist keine gewöhnliche Datei";
    case EBUSY:
    case ETXTBSY:
        return "die Datei wird gerade benutzt";
    case EIO:
        return "der Datenträger meldet einen Lese- oder Schreibfehler";
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENOTCONN:
        return "das Netzlaufwerk antwortet nicht";
    case ESTALE:
        return "die Verbindung zum Netzlaufwerk ist veraltet";
    case EXDEV:
        return "das Ziel liegt auf einem anderen Laufwerk";
    case ENAMETOOLONG:
        return "der Name ist zu lang";
    default:
        // Codes without a phrase keep their number, so the message can still be traced to a cause.
        return "Systemfehler Nummer " + std::to_string(error);
    }
}

std::string errorBoxText(std::string_view message) {
    std::string s(message);
    // The empty test must come first, because back() needs a character. The comparison is unsigned
    // so that a message ending in a non-ASCII letter, whose last UTF-8 byte is 0x80 or more, also
    // gets its stop. Letters and digits sort above '.', while ')' and '.' itself do not.
    if (!s.empty() && static_cast<unsigned char>(s.back()) > static_cast<unsigned char>('.'))
        s += '.';
    return s;
}

} // namespace kalumo
