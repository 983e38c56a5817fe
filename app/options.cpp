// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "options.h"

#include "shown.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace kalumo::app {

namespace {

std::optional<Options::Command> commandNamed(std::string_view arg) {
    using C = Options::Command;
    static constexpr std::pair<std::string_view, C> kCommands[] = {
        {"--help", C::Help},
        {"-h", C::Help},
        {"--version", C::Version},
        {"--children", C::Children},
        {"--manage", C::Manage},
        {"--report", C::Report},
        {"--show-report", C::ShowReport},
        {"--set-password", C::SetPassword}};
    for (const auto& [name, command] : kCommands)
        if (arg == name) return command;
    return std::nullopt;
}

// The option whose value stands in quotes, "" when none does. A shell takes
// quotes away; those left (a launcher's Exec line, a script that quoted
// twice) would be read as part of the path.
std::string quotedOption(const Options& o) {
    const std::pair<const char*, const std::string*> values[] = {
        {"--children-folder", &o.childrenFolder},
        {"--own-folder", &o.ownFolder},
        {"--class-homes", &o.classHomes},
        {"--starting-files", &o.startingFiles},
        {"--move-class", &o.moveClass},
        {"--pupils", &o.pupils},
        {"--output", &o.output},
        {"--csv", &o.csv}};
    for (const auto& [name, value] : values)
        if (profiles::inQuotes(*value))
            return "Der Wert von " + std::string(name) + " („" + profiles::shownValue(*value) +
                   "“) steht in Anführungszeichen, die Kalumo als Teil des Pfads läse. Bitte "
                   "ohne Anführungszeichen angeben.";
    for (const auto& folder : o.folders)
        if (profiles::inQuotes(folder))
            return "Der Ordner „" + profiles::shownValue(folder) +
                   "“ steht in Anführungszeichen, die Kalumo als Teil des Pfads läse. Bitte "
                   "ohne Anführungszeichen angeben.";
    return "";
}

} // namespace

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    bool commandGiven = false;
    bool outputGiven = false;
    bool csvGiven = false;
    bool launcher = false;
    // An option given with nothing after it ("--children-folder=", or an
    // unset shell variable) would fall back to kalumo.conf or this computer
    // without a word; it is told instead.
    std::string emptyOption;
    auto command = [&](Options::Command c, const std::string& arg) {
        if (commandGiven && o.command != c)
            o.error = "„" + profiles::shownValue(arg) +
                      "“ kann nicht zusammen mit einem anderen Befehl stehen.";
        o.command = c;
        commandGiven = true;
    };
    for (std::size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 < args.size()) {
                if (args[i + 1].empty() && emptyOption.empty()) emptyOption = arg;
                return args[++i];
            }
            o.error = "Nach „" + profiles::shownValue(arg) + "“ fehlt ein Wert.";
            return {};
        };
        // "--name=value"
        auto joined = [&](std::size_t prefix) {
            std::string v = arg.substr(prefix);
            if (v.empty() && emptyOption.empty()) emptyOption = arg.substr(0, prefix - 1);
            return v;
        };
        if (const auto c = commandNamed(arg))
            command(*c, arg);
        else if (arg == "--system")
            o.system = true;
        else if (arg == "--from-launcher")
            launcher = true;
        else if (arg == "--output")
            o.output = value(), outputGiven = true;
        else if (arg.starts_with("--output="))
            o.output = joined(9), outputGiven = true;
        else if (arg == "--csv")
            o.csv = value(), csvGiven = true;
        else if (arg.starts_with("--csv="))
            o.csv = joined(6), csvGiven = true;
        else if (arg == "--seed") {
            command(Options::Command::Seed, arg);
            o.folders.push_back(value());
        } else if (arg == "--move-class") {
            command(Options::Command::MoveClass, arg);
            o.moveClass = value();
        } else if (arg == "--class-homes")
            o.classHomes = value();
        else if (arg.starts_with("--class-homes="))
            o.classHomes = joined(14);
        else if (arg == "--pupils")
            o.pupils = value();
        else if (arg == "--starting-files")
            o.startingFiles = value();
        else if (arg == "--children-folder")
            o.childrenFolder = value();
        else if (arg.starts_with("--children-folder="))
            o.childrenFolder = joined(18);
        else if (arg == "--own-folder")
            o.ownFolder = value();
        else if (arg.starts_with("--own-folder="))
            o.ownFolder = joined(13);
        else if (arg == "--") {
            for (++i; i < args.size(); ++i)
                o.folders.push_back(args[i]);
        } else if (arg.starts_with("--"))
            o.error = "Unbekannte Option „" + profiles::shownValue(arg) + "“.";
        else if (arg.starts_with("-")) {
            // Qt's own; these take a value.
            static const std::string_view withValue[] = {"-platform",      "-platformpluginpath",
                                                         "-platformtheme", "-plugin",
                                                         "-style",         "-stylesheet",
                                                         "-display",       "-geometry",
                                                         "-title",         "-qwindowgeometry",
                                                         "-qwindowicon",   "-qwindowtitle",
                                                         "-session",       "-name"};
            for (std::string_view qt : withValue)
                if (arg == qt) ++i;
        } else
            o.folders.push_back(arg);
    }
    if (!o.error.empty()) return o;
    // A table alone writes no page, unless one is asked for too.
    const bool tableOnly = csvGiven && !outputGiven;
    // The kalumo command means this user's children unless told otherwise,
    // whatever else it is given (Qt's -style, say).
    if (launcher && !commandGiven) o.command = Options::Command::Children;
    if (!o.folders.empty() && o.command != Options::Command::Report &&
        o.command != Options::Command::Seed)
        o.error = "Ordner werden nur mit --report angegeben.";
    else if (outputGiven && o.command != Options::Command::Report)
        o.error = "--output gehört zu --report.";
    else if (csvGiven && o.command != Options::Command::Report)
        o.error = "--csv gehört zu --report.";
    else if (o.output.empty())
        o.error = "--output braucht einen Dateinamen.";
    else if (csvGiven && o.csv.empty())
        o.error = "--csv braucht einen Dateinamen.";
    else if (outputGiven && csvGiven && o.output == o.csv)
        o.error = "--output und --csv nennen dieselbe Datei; die Tabelle überschriebe den Bericht.";
    else if (emptyOption == "--move-class")
        o.error = "--move-class braucht den Klassenordner.";
    else if (!emptyOption.empty())
        o.error = "Nach „" + emptyOption + "“ steht ein leerer Wert. Bitte " + emptyOption +
                  " weglassen oder einen Wert angeben.";
    else if (std::find(o.folders.begin(), o.folders.end(), "") != o.folders.end())
        o.error = "Unter den Ordnern steht ein leerer Name.";
    else if (o.system && o.command != Options::Command::SetPassword)
        o.error = "--system gehört zu --set-password.";
    else if (!o.childrenFolder.empty() && o.command != Options::Command::Children &&
             o.command != Options::Command::Manage && o.command != Options::Command::Report &&
             o.command != Options::Command::ShowReport)
        o.error = "--children-folder gehört zu --children, --manage, --report und --show-report.";
    else if (!o.ownFolder.empty() && o.command != Options::Command::Children &&
             o.command != Options::Command::Manage && o.command != Options::Command::Report &&
             o.command != Options::Command::ShowReport)
        o.error = "--own-folder gehört zu --children, --manage, --report und --show-report.";
    else if (!o.ownFolder.empty() && !o.childrenFolder.empty())
        o.error = "--children-folder und --own-folder können nicht zusammen stehen.";
    else if (!o.pupils.empty() && o.command != Options::Command::MoveClass)
        o.error = "--pupils gehört zu --move-class.";
    else if (o.command == Options::Command::MoveClass && o.moveClass.empty())
        o.error = "--move-class braucht den Klassenordner.";
    else if (o.command == Options::Command::MoveClass && o.pupils.empty())
        o.error = "--move-class braucht --pupils LISTE (eine Zeile „Anmeldename;Name“ je Kind).";
    else if (!o.classHomes.empty() && o.command != Options::Command::Manage &&
             o.command != Options::Command::Report && o.command != Options::Command::ShowReport &&
             o.command != Options::Command::MoveClass)
        o.error = "--class-homes gehört zu --manage, --report, --show-report und --move-class.";
    else if (!o.classHomes.empty() && !o.childrenFolder.empty())
        o.error = "--class-homes und --children-folder schließen einander aus.";
    else if (!o.classHomes.empty() && !o.folders.empty())
        o.error = "--class-homes und Ordner für --report schließen einander aus.";
    if (o.error.empty()) o.error = quotedOption(o);
    if (tableOnly && o.error.empty()) o.output.clear();
    return o;
}

std::string helpText() {
    return R"(Aufruf: kalumo [BEFEHL]
Kalumo übt mit Kindern das kleine Einmaleins: Malaufgaben, Geteiltaufgaben
und Aufgaben mit 0.

Ohne Befehl startet der Befehl „kalumo“ (und der Menüeintrag) mit den Kindern
dieses Benutzerkontos; das Programm selbst (/usr/libexec/kalumo/kalumo) spielt
im aktuellen Ordner.

Befehle:
  --children               mit den Kindern dieses Benutzerkontos (oder der
                           Klasse aus kalumo.conf) starten
  --manage                 Kinder und Lehrerpasswort verwalten
  --report [ORDNER...]     Lernbericht als HTML-Datei schreiben: ein Ordner
                           für ein Kind, mehrere für eine Klasse, keiner für
                           die Kinder dieses Benutzerkontos
    --output DATEI         Ziel des Berichts (Vorgabe: kalumo-bericht.html);
                           der Ordner dafür muss schon da sein
    --csv DATEI            eine Tabelle je Kind und Aufgabe für die
                           Tabellenkalkulation schreiben (UTF-8, Semikolon);
                           ohne --output dann kein HTML-Bericht
  --show-report            Lernbericht der Kinder dieses Benutzerkontos im
                           Browser öffnen
  --children-folder ORDNER mit --children, --manage, --report oder
                           --show-report: die Kinder des Klassenordners
                           ORDNER statt der aus kalumo.conf
  --own-folder ORDNER      ebenso: ein Kind, das sich selbst anmeldet, übt
                           gleich in seinem eigenen Ordner ORDNER (ohne
                           Auswahl; ein relativer Pfad gilt vom aktuellen
                           Ordner aus, nicht vom persönlichen Ordner);
                           Kalumo legt nur den letzten Ordner an
  --class-homes ORDNER     mit --manage, --report oder --show-report: die
                           Klasse, deren Schülerinnen und Schüler sich selbst
                           anmelden; ORDNER
                           enthält ihre persönlichen Ordner (wie klassen-homes
                           in kalumo.conf)
  --set-password           Lehrerpasswort dieses Benutzerkontos setzen
    --system               ... für alle Konten dieses Computers (als root)
  --seed ORDNER...         die Startdateien, die jedem Ordner fehlen,
                           hineinlegen (für das Programm, das im Ordner selbst
                           spielt); Kalumo legt nur den letzten Ordner jedes
                           Pfads an, nie einen fehlenden darüber
  --starting-files ORDNER  die Startdateien für ein neues Kind und für --seed
                           aus ORDNER nehmen (der Befehl „kalumo“ nennt die
                           seiner Installation)
  --move-class KLASSENORDNER --pupils LISTE [--class-homes ORDNER]
                           die Kinder des Klassenordners in die persönlichen
                           Ordner der Schülerinnen und Schüler übertragen:
                           LISTE ist eine UTF-8-Textdatei mit einer Zeile
                           „Anmeldename;Name“ je Kind (so speichert eine
                           Tabellenkalkulation CSV mit Semikolon; leere
                           Zeilen und Zeilen mit # am Anfang zählen nicht),
                           ORDNER enthält die persönlichen Ordner (Vorgabe:
                           klassen-homes aus kalumo.conf). Jedes Kind kommt
                           nach ORDNER/Anmeldename/Kalumo (eigener-ordner
                           aus kalumo.conf); erst wenn alle kopiert und
                           geprüft sind, kommen die Kinder des
                           Klassenordners nach entfernt/
  --help                   diese Hilfe zeigen
  --version                die Version zeigen

Schlüssel in kalumo.conf (/etc/kalumo/kalumo.conf vor
~/.config/kalumo/kalumo.conf; die Kommandozeile geht beiden vor):
  klassenordner=ORDNER     der Klassenordner, der kinder/ enthält
  klasse=NAME              der Name der Klasse in den Überschriften des Berichts
  eigener-ordner=ORDNER    der eigene Ordner eines Kindes, das sich selbst
                           anmeldet (unter $HOME, oder absolut mit %u)
  schueler-gruppe=GRUPPE   eigener-ordner gilt nur für diese Gruppe (nur in
                           /etc/kalumo/kalumo.conf)
  klassen-homes=ORDNER     der Ordner mit den persönlichen Ordnern einer
                           Klasse, für die Lehrkraft

Rückgabewert von --report: 0, wenn alles gelesen werden konnte, 1, wenn
etwas unlesbar war oder ein angegebener Pfad kein Ordner ist (der Bericht
sagt, was), 2 bei einem Fehler.
Rückgabewert von --move-class: 0, wenn alle Kinder übertragen sind, 1, wenn
die Übertragung angehalten hat (ein neuer Aufruf geht weiter), 2, wenn die
Liste oder kalumo.conf nicht zu gebrauchen ist.
)";
}

} // namespace kalumo::app
