/*
 * Hashes what was typed behind the build's salt and compares the hex digest with the hash built
 * in.
 */
#include "password.h"

#include "buildconfig.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace kalumo::ui {

bool teacherPasswordMatches(std::string_view typed) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(buildconfig::kPasswordSalt));
    hash.addData(QByteArrayView(typed.data(), static_cast<qsizetype>(typed.size())));
    // toHex() writes lower-case digits, so a built-in hash with upper-case letters would match no
    // password.
    const QByteArray digest = hash.result().toHex();
    const QByteArrayView expected(buildconfig::kPasswordHash);
    // The loop below indexes both by the digest's length, 64 digits for SHA-256, so they must be
    // equally long.
    if (digest.size() != expected.size()) return false;
    // No early exit: the time taken does not tell how much of it matched.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < digest.size(); ++i)
        difference |= static_cast<unsigned char>(digest[i] ^ expected[i]);
    return difference == 0;
}

const char* contactEmail() {
    return buildconfig::kContactEmail;
}

} // namespace kalumo::ui
