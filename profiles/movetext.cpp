// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "classmove.h"

namespace kalumo::profiles {

namespace {

// A pupil may plant any number of files in a class folder: a list says its
// first lines and how many more there are.
void listed(std::string& text, const char* heading, const std::vector<std::string>& lines) {
    constexpr std::size_t kShown = 20;
    if (lines.empty()) return;
    text.append(heading).append("\n");
    for (std::size_t i = 0; i < lines.size() && i < kShown; ++i)
        text.append("  ").append(lines[i]).append("\n");
    if (lines.size() > kShown)
        text.append("  … und ").append(std::to_string(lines.size() - kShown)).append(" weitere\n");
}

} // namespace

std::string moveText(const MoveOutcome& outcome) {
    std::string text;
    if (!outcome.problem.empty())
        text.append("Die Übertragung ist angehalten: ").append(outcome.problem).append("\n");
    listed(text, "Übertragen und geprüft:", outcome.copied);
    listed(text,
           "Dabei ersetzt (die Kopie eines früheren Aufrufs; im Klassenordner wurde seither "
           "gespielt, übertragen ist der Stand des Klassenordners):",
           outcome.renewed);
    listed(text, "Schon bei einem früheren Aufruf übertragen:", outcome.earlier);
    listed(text, "Nicht mit übertragen (sie bleiben im Ordner des Kindes im Klassenordner):",
           outcome.leftOut);
    listed(text, "Aus dem Klassenordner nach entfernt/ gelegt:", outcome.setAside);
    if (outcome.problem.empty()) {
        text.append("Alle Kinder sind in ihren persönlichen Ordnern. Im Klassenordner wurde nichts "
                    "gelöscht.\n");
        return text;
    }
    listed(text, "Mit einer Kopie eines früheren Aufrufs:", outcome.unfinished);
    listed(text, "Noch nicht übertragen:", outcome.pending);
    if (outcome.setAside.empty())
        text.append("Der Klassenordner ist unverändert. Bis zum Ende der Übertragung spielen die "
                    "Kinder dort; der nächste Aufruf überträgt ihren Stand von dort. ");
    text.append("Nach dem Beheben den Befehl noch einmal aufrufen: Was schon übertragen ist, "
                "bleibt, und es geht weiter.\n");
    return text;
}

} // namespace kalumo::profiles
