// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "dotpicture.h"

#include "datafiles.h"
#include "worklist.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kalumo {

// A toolkit-free picture of the main window's controls, named as in the
// designer. The engine writes the fields; the real window draws them after
// every handler and copies what the user typed back in before one. Effects
// that must happen at once go through the virtual hooks.
struct Label {
    std::string text;
    bool visible = true;
};

struct Edit {
    std::string text;
    bool enabled = true;
    bool visible = true;
};

struct Button {
    bool enabled = true;
    bool visible = true;
};

struct CheckBox {
    bool checked = false;
    bool visible = false;
};

// Holds text, not a number: the teacher may leave anything typed in it.
struct SpinEdit {
    int minValue;
    int maxValue;
    std::string text;
    bool visible = false;

    // The number in the text as it stands, or minValue when it is none.
    int value() const;
    // Shows `v` clamped into the range.
    void setValue(int v);
    // What leaving the field does: a number outside the range becomes the nearest bound.
    void leave();
};

// The virtual key codes of Enter and Escape, as key-down events in the edit fields report it.
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;

// Controls that can hold the input focus and that the engine gives it to.
enum class Focus { None, Edit1, Edit2, Button2 };

class Window {
public:
    virtual ~Window() = default;

    // Problem line, verdict and counters.
    Label lfa1, lfa2;
    // A child's window: the sign between lfa1 and lfa2 (":" for a division)
    // and the problem as a screen reader says it, built from words ("42
    // geteilt durch 7"); "" says lfa1 "mal" lfa2, as every problem was said
    // before there were kinds.
    std::string Sign = "·";
    std::string SpokenProblem;
    Edit Edit1{"", false, true};
    Label Label4{"0"}, Label6{"0"}, Label8{"0"}, Label10{"0"};
    Label Label11{"Merke dir die Aufgabe", false};
    Label Label12{"FALSCH", true};

    // Only a child's window shows these. A German line under the answer
    // field instead of the conversion error box.
    Label Slip{"", false};
    // A warm-up's number, where the problem stands ("Zum Aufwärmen: 47").
    Label WarmUp{"", false};
    // As it is said: what to do, how many are left, the number last.
    std::string SpokenWarmUp;
    // The calm mode's hint with a correction: a sentence, and the dot field
    // that shows it. A hint without a picture (no fact's hint today) is
    // drawn with its sentence in the picture's place.
    struct HintView {
        bool visible = false;
        std::string sentence;
        std::string spoken; // "" says the sentence's sums as they stand
        std::optional<DotPicture> picture;
    } Hint;
    // The end of a game, shown in the window until "Weiter".
    struct ResultView {
        bool visible = false;
        int seconds = 0, right = 0, wrong = 0, late = 0;
        // German: what of this game could not be saved, and why; "" when all was.
        std::string problem;
        // Where this game's answers begin in the answer log, in bytes; none
        // when they could not be appended, so that no fact is called new.
        std::optional<std::uint64_t> answersFrom;
        bool calm = false; // compared with calm games only
        // On the learning path: the greeting of a stage this game opened.
        std::string news = {}, newsSpoken = {};
    } Result;

    // The three main buttons: "Beenden", "Spiel starten", "Einstellungen".
    Button Button1, Button2, Button4;

    // Password field and settings panel, hidden at start.
    Label Label13{"Passwort", false};
    Edit Edit2{"", true, false};
    Label Label14{std::string(kTimingCaptions[0]), false};
    Label Label15{std::string(kTimingCaptions[1]), false};
    Label Label16{std::string(kTimingCaptions[2]), false};
    Label Label17{std::string(kTimingCaptions[3]), false};
    SpinEdit SpinEdit1{kTimingRanges[0].min, kTimingRanges[0].max, "120"},
        SpinEdit2{kTimingRanges[1].min, kTimingRanges[1].max, "5"},
        SpinEdit3{kTimingRanges[2].min, kTimingRanges[2].max, "2"},
        SpinEdit4{kTimingRanges[3].min, kTimingRanges[3].max, "2"};
    CheckBox CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8,
        CheckBox9, CheckBox10;
    Button Button5{true, false}, Button6{true, false};

    // A child's window only: the panel also sets what it asks and how
    // (the folder program's panel never shows these). Kinds in the order
    // of kKinds; division follows the rows above unless `DivisionFollows`
    // is unchecked, and then asks `DivisionRow`.
    struct ChildPanelView {
        std::array<CheckBox, 3> Kind;
        CheckBox DivisionFollows;
        std::array<CheckBox, 10> DivisionRow;
        CheckBox Calm;
    } ChildPanel;

    // The hidden list box that holds the working list.
    WorkList ListBox1;

    CheckBox& rowBox(int row);
    SpinEdit& spinEdit(int n);
    void setMainButtonsEnabled(bool on);

    bool timerOn() const { return timerOn_; }
    Focus focused() const { return focus_; }

    // Effects the real window carries out before the engine goes on.
    void switchTimer(bool on);
    void giveFocus(Focus target);
    // Modal: returns once the message has been dismissed.
    void showMessage(std::string_view utf8) { messageShown(utf8); }
    void closeWindow() { closeRequested(); }

protected:
    virtual void timerSwitched(bool) {}
    virtual void focusMoved(Focus) {}
    virtual void messageShown(std::string_view utf8) = 0;
    virtual void closeRequested() {}

private:
    bool timerOn_ = false;
    Focus focus_ = Focus::None;
};

} // namespace kalumo
