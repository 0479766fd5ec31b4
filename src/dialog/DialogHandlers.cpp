// The settings dialog's handlers: each arrow control and check box edits the
// setting the settings' table gives it, the radio buttons choose the swimmer
// whose speed shows, and the form's own creation and Alt key, which hands the
// keyboard and the exit watch back to the saver window.
#include <iterator>
#include <string>

#include "Cursor.h"
#include "SettingsTable.h"
#include "VirtualKeys.h"
#include "WriteSettings.h"
#include "Zenuva1.h"
#include "Zenuva2.h"

namespace {

// An arrow control with the edit box beside it.
struct ArrowControl {
    TUpDown* TForm2::*upDown;
    TEdit* TForm2::*edit;
};

// The controls by their numbers, the numbers the settings' table gives each
// setting's control: UpDown1 with Edit1 first, CheckBox1 first.
constexpr ArrowControl kArrowControls[] = {
    {&TForm2::UpDown1, &TForm2::Edit1}, {&TForm2::UpDown2, &TForm2::Edit2},
    {&TForm2::UpDown3, &TForm2::Edit3}, {&TForm2::UpDown4, &TForm2::Edit4},
    {&TForm2::UpDown5, &TForm2::Edit5}, {&TForm2::UpDown6, &TForm2::Edit6},
};
constexpr TCheckBox* TForm2::*kCheckBoxes[] = {
    &TForm2::CheckBox1,
    &TForm2::CheckBox2,
    &TForm2::CheckBox3,
};
constexpr int32_t kArrowCount = std::size(kArrowControls);
constexpr int32_t kCheckBoxCount = std::size(kCheckBoxes);

// How many settings a control edits, by its kind and number.
consteval int32_t SettingsOn(bool isSwitch, int32_t control) {
    int32_t count = 0;
    for (const SettingLimits& setting : kSettings)
        count += setting.IsSwitch() == isSwitch && setting.control == control;
    return count;
}

// Every setting's control is one of the dialog's, and every control edits a
// setting; only the swimmers share one, the arrow of their speeds.
consteval bool ControlsMatchTheSettings() {
    for (const SettingLimits& setting : kSettings) {
        const int32_t controls = setting.IsSwitch() ? kCheckBoxCount : kArrowCount;
        if (setting.control < 1 || setting.control > controls) return false;
    }
    for (int32_t arrow = 1; arrow <= kArrowCount; ++arrow)
        if (SettingsOn(false, arrow) != 1 && SettingsOn(false, arrow) != kSwimmerSlots)
            return false;
    for (int32_t box = 1; box <= kCheckBoxCount; ++box)
        if (SettingsOn(true, box) != 1) return false;
    return true;
}
static_assert(ControlsMatchTheSettings(), "the dialog's controls and the settings disagree");

}  // namespace

void TForm2::SetArrowRanges() {
    for (const SettingLimits& setting : kSettings) {
        if (setting.IsSwitch()) continue;
        TUpDown* arrows = this->*kArrowControls[setting.control - 1].upDown;
        arrows->SetMin(static_cast<int16_t>(setting.lowest + setting.shownOffset));
        arrows->SetMax(static_cast<int16_t>(setting.highest + setting.shownOffset));
        arrows->SetIncrement(setting.arrowStep);
    }
}

const SettingLimits& TForm2::ArrowSetting(int32_t arrow) const {
    const SettingLimits* shown = nullptr;
    int32_t sharing = 0;  // the settings on this arrow so far
    for (const SettingLimits& setting : kSettings) {
        if (setting.IsSwitch() || setting.control != arrow) continue;
        if (sharing == 0 || sharing == SelectedSwimmer) shown = &setting;
        ++sharing;
    }
    return *shown;
}

void TForm2::ShowField(int32_t arrow) {
    const SettingLimits& setting = ArrowSetting(arrow);
    const int64_t shown = int64_t{setting.field(*Form1)} + setting.shownOffset;
    const ArrowControl& controls = kArrowControls[arrow - 1];
    (this->*controls.edit)->SetText(std::to_string(shown));
    // The arrow control holds 16 bits: it gets the low 16 bits of the value, and
    // keeps within its range what lies outside it.
    (this->*controls.upDown)->SetPosition(static_cast<int16_t>(shown));
}

void TForm2::ArrowChanging(int32_t arrow) {
    // Raised before the click's step: the edit box and the field get the position
    // the arrow control had, and so stay one step behind it.
    const SettingLimits& setting = ArrowSetting(arrow);
    const ArrowControl& controls = kArrowControls[arrow - 1];
    const int32_t position = (this->*controls.upDown)->Position();
    (this->*controls.edit)->SetText(std::to_string(position));
    setting.field(*Form1) = position - setting.shownOffset;
}

void TForm2::CheckBoxClick(int32_t box) {
    for (const SettingLimits& setting : kSettings)
        if (setting.IsSwitch() && setting.control == box)
            setting.field(*Form1) =
                (this->*kCheckBoxes[box - 1])->Checked() ? kSwitchOn : kSwitchOff;
}

void TForm2::SelectSwimmer(int32_t swimmer) {
    SelectedSwimmer = swimmer;
    ShowField(SettingNamed("MovePeriod[0]").control);
}

void TForm2::FormCreate(TObject* /*Sender*/) {
    SelectedSwimmer = 0;
    for (int32_t arrow = 1; arrow <= kArrowCount; ++arrow)
        ShowField(arrow);
    // The boxes start ticked: clearing one raises its click handler, which turns
    // any other value of its switch into kSwitchOff.
    for (const SettingLimits& setting : kSettings)
        if (setting.IsSwitch())
            (this->*kCheckBoxes[setting.control - 1])
                ->SetChecked(setting.field(*Form1) == kSwitchOn);
}

void TForm2::UpDown1Changing(TObject*, bool&) { ArrowChanging(1); }
void TForm2::UpDown2Changing(TObject*, bool&) { ArrowChanging(2); }
void TForm2::UpDown3Changing(TObject*, bool&) { ArrowChanging(3); }
void TForm2::UpDown4Changing(TObject*, bool&) { ArrowChanging(4); }
void TForm2::UpDown5Changing(TObject*, bool&) { ArrowChanging(5); }
void TForm2::UpDown6Changing(TObject*, bool&) { ArrowChanging(6); }

void TForm2::CheckBox1Click(TObject*) { CheckBoxClick(1); }
void TForm2::CheckBox2Click(TObject*) { CheckBoxClick(2); }
void TForm2::CheckBox3Click(TObject*) { CheckBoxClick(3); }

void TForm2::RadioButton1Click(TObject*) { SelectSwimmer(0); }
void TForm2::RadioButton2Click(TObject*) { SelectSwimmer(1); }
void TForm2::RadioButton3Click(TObject*) { SelectSwimmer(2); }

void TForm2::Button1Click(TObject*) { WriteSettings(); }

void TForm2::FormKeyDown(TObject* /*Sender*/, uint16_t& Key, TShiftState /*Shift*/) {
    if (Key != VK_MENU) return;
    for (int32_t box = 1; box <= kCheckBoxCount; ++box)
        CheckBoxClick(box);
    ShowCursor(false);  // balances the saver window's ShowCursor(true) on opening
    SetVisible(false);
    SetKeyPreview(false);
    Form1->SetKeyPreview(true);
    // The grace state: mouse movements are ignored until the next swimmer move,
    // and the first one after it records a new pointer position.
    Form1->Mode = ModeGrace;
    Form1->FirstMove = 1;
    // Swimmers beyond the new count are never drawn again: clear their pictures.
    if (Form1->LastSwimmer < Form1->SavedLastSwimmer) Form1->PaintSea();
}

void TForm2::FormCloseQuery(TObject* Sender, bool& CanClose) {
    // The dialog offers no close button, but a window manager may draw one: its
    // request closes the dialog exactly as Alt does, and the dialog stays for the
    // next Alt in the saver.
    CanClose = false;
    uint16_t key = VK_MENU;
    FormKeyDown(Sender, key, 0);
}
