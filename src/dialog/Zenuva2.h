// The settings dialog: a small stay-on-top window whose controls write straight
// into the saver window's scene fields. Its window class "TForm2" tells a new
// start that a copy of the saver is already running.
#pragma once

#include <cstdint>

#include "Button.h"
#include "CheckBox.h"
#include "Edit.h"
#include "Form.h"
#include "GroupBox.h"
#include "SettingsTable.h"
#include "UpDown.h"

// The dialog window's class, by which a new start finds a running copy.
constexpr const char* kDialogWindowClass = "TForm2";

class TForm2 : public TForm {
  public:
    // Components, created with the form in this order.
    TGroupBox* GroupBox1;
    TEdit* Edit1;
    TGroupBox* GroupBox2;
    TEdit* Edit2;
    TCheckBox* CheckBox1;
    TGroupBox* GroupBox3;
    TEdit* Edit3;
    TCheckBox* CheckBox2;
    TGroupBox* GroupBox4;
    TCheckBox* CheckBox3;
    TEdit* Edit4;
    TGroupBox* GroupBox5;
    TEdit* Edit5;
    TUpDown* UpDown1;
    TUpDown* UpDown2;
    TUpDown* UpDown3;
    TUpDown* UpDown4;
    TUpDown* UpDown5;
    TButton* Button1;
    TRadioButton* RadioButton1;
    TRadioButton* RadioButton2;
    TRadioButton* RadioButton3;
    TGroupBox* GroupBox6;
    TEdit* Edit6;
    TUpDown* UpDown6;

    // Event handlers.
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormCreate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void UpDown1Changing(TObject* Sender, bool& AllowChange);
    void UpDown2Changing(TObject* Sender, bool& AllowChange);
    void UpDown3Changing(TObject* Sender, bool& AllowChange);
    void UpDown4Changing(TObject* Sender, bool& AllowChange);
    void UpDown5Changing(TObject* Sender, bool& AllowChange);
    void UpDown6Changing(TObject* Sender, bool& AllowChange);
    void CheckBox1Click(TObject* Sender);
    void CheckBox2Click(TObject* Sender);
    void CheckBox3Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void RadioButton1Click(TObject* Sender);
    void RadioButton2Click(TObject* Sender);
    void RadioButton3Click(TObject* Sender);

    // The swimmer, 0 to 2, whose speed Edit5 and UpDown5 show and edit.
    int32_t SelectedSwimmer = 0;

    explicit TForm2(TComponent* Owner);

  private:
    // The construction's steps, in their order: the form, its controls in their
    // designed state, then the handlers.
    void LayOutForm();
    void CreateControls();
    void BindHandlers();

    // Gives each arrow control the range and step of its settings.
    void SetArrowRanges();
    // The setting an arrow control shows: its own or, on the arrow the swimmers
    // share, the selected swimmer's.
    const SettingLimits& ArrowSetting(int32_t arrow) const;
    // Puts the field an arrow control edits into its edit box and its position.
    void ShowField(int32_t arrow);
    void ArrowChanging(int32_t arrow);
    void CheckBoxClick(int32_t box);
    void SelectSwimmer(int32_t swimmer);
};

extern TForm2* Form2;
