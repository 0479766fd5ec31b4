// The settings dialog's handlers: the arrow controls, check boxes and radio
// buttons each form a family driven by one table, and the form's own creation and
// Alt key, which hands the keyboard and the exit watch back to the saver window.
#include <string>

#include "Cursor.h"
#include "SettingsTable.h"
#include "VirtualKeys.h"
#include "WriteSettings.h"
#include "Zenuva1.h"
#include "Zenuva2.h"

// An arrow control, the edit box that shows its field, and the field of Form1.
struct TForm2::ArrowBinding {
    TUpDown* TForm2::*upDown;
    TEdit* TForm2::*edit;
    int32_t& (*field)(const TForm2& dialog);
    // What the controls show is the field plus this: the swimmer count is the
    // last swimmer's number plus one.
    int32_t shownOffset;
};

struct TForm2::CheckBinding {
    TCheckBox* TForm2::*box;
    int32_t TForm1::*flag;
};

const TForm2::ArrowBinding TForm2::kArrows[kArrowCount] = {
    {&TForm2::UpDown1, &TForm2::Edit1,
     [](const TForm2&) -> int32_t& { return Form1->FireflyCount; }, 0},
    {&TForm2::UpDown2, &TForm2::Edit2, [](const TForm2&) -> int32_t& { return Form1->SeaPeriod; },
     0},
    {&TForm2::UpDown3, &TForm2::Edit3, [](const TForm2&) -> int32_t& { return Form1->GlowPeriod; },
     0},
    {&TForm2::UpDown4, &TForm2::Edit4, [](const TForm2&) -> int32_t& { return Form1->SpawnPeriod; },
     0},
    {&TForm2::UpDown5, &TForm2::Edit5,
     [](const TForm2& dialog) -> int32_t& { return Form1->MovePeriod[dialog.SelectedSwimmer]; }, 0},
    {&TForm2::UpDown6, &TForm2::Edit6, [](const TForm2&) -> int32_t& { return Form1->LastSwimmer; },
     SettingNamed("LastSwimmer").shownOffset},
};

const TForm2::CheckBinding TForm2::kChecks[kCheckCount] = {
    {&TForm2::CheckBox1, &TForm1::SeaCycleOn},
    {&TForm2::CheckBox2, &TForm1::GlowOn},
    {&TForm2::CheckBox3, &TForm1::SpawnOn},
};

void TForm2::ShowField(const ArrowBinding& arrow) {
    const int64_t shown = int64_t{arrow.field(*this)} + arrow.shownOffset;
    (this->*arrow.edit)->SetText(std::to_string(shown));
    // The arrow control holds 16 bits: it gets the low 16 bits of the value, and
    // keeps within its range what lies outside it.
    (this->*arrow.upDown)->SetPosition(static_cast<int16_t>(shown));
}

void TForm2::ArrowChanging(const ArrowBinding& arrow) {
    // Raised before the click's step: the edit box and the field get the position
    // the arrow control had, and so stay one step behind it.
    const int32_t position = (this->*arrow.upDown)->Position();
    (this->*arrow.edit)->SetText(std::to_string(position));
    arrow.field(*this) = position - arrow.shownOffset;
}

void TForm2::CheckBoxClick(const CheckBinding& check) {
    Form1->*check.flag = (this->*check.box)->Checked() ? kSwitchOn : kSwitchOff;
}

void TForm2::SelectSwimmer(int32_t swimmer) {
    SelectedSwimmer = swimmer;
    ShowField(kArrows[kSpeedArrow]);
}

void TForm2::FormCreate(TObject* /*Sender*/) {
    SelectedSwimmer = 0;
    for (const ArrowBinding& arrow : kArrows)
        ShowField(arrow);
    // The boxes start ticked: clearing one raises its click handler, which turns
    // any other value of its switch into kSwitchOff.
    for (const CheckBinding& check : kChecks)
        (this->*check.box)->SetChecked(Form1->*check.flag == kSwitchOn);
}

void TForm2::UpDown1Changing(TObject*, bool&) { ArrowChanging(kArrows[kFireflyCountArrow]); }
void TForm2::UpDown2Changing(TObject*, bool&) { ArrowChanging(kArrows[kSeaPeriodArrow]); }
void TForm2::UpDown3Changing(TObject*, bool&) { ArrowChanging(kArrows[kGlowPeriodArrow]); }
void TForm2::UpDown4Changing(TObject*, bool&) { ArrowChanging(kArrows[kSpawnPeriodArrow]); }
void TForm2::UpDown5Changing(TObject*, bool&) { ArrowChanging(kArrows[kSpeedArrow]); }
void TForm2::UpDown6Changing(TObject*, bool&) { ArrowChanging(kArrows[kSwimmerCountArrow]); }

void TForm2::CheckBox1Click(TObject*) { CheckBoxClick(kChecks[kSeaCycleCheck]); }
void TForm2::CheckBox2Click(TObject*) { CheckBoxClick(kChecks[kGlowCheck]); }
void TForm2::CheckBox3Click(TObject*) { CheckBoxClick(kChecks[kSpawnCheck]); }

void TForm2::RadioButton1Click(TObject*) { SelectSwimmer(0); }
void TForm2::RadioButton2Click(TObject*) { SelectSwimmer(1); }
void TForm2::RadioButton3Click(TObject*) { SelectSwimmer(2); }

void TForm2::Button1Click(TObject*) { WriteSettings(); }

void TForm2::FormKeyDown(TObject* /*Sender*/, uint16_t& Key, TShiftState /*Shift*/) {
    if (Key != VK_MENU) return;
    for (const CheckBinding& check : kChecks)
        CheckBoxClick(check);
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
