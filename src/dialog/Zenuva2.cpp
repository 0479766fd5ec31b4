// The settings dialog's layout: the form and its controls as designed at 120
// pixels per inch, with their captions, colours, ranges, tab order and handlers.
#include "Zenuva2.h"

#include <string>

TForm2* Form2 = nullptr;

namespace {

// The resolution the layout below was designed at; the form scales it to the screen.
constexpr int32_t kDesignPixelsPerInch = 120;

struct Bounds {
    int32_t left, top, width, height;
};

template <class Control>
Control* Place(Control* control, Bounds b, int32_t tabOrder) {
    control->SetBounds(b.left, b.top, b.width, b.height);
    control->SetTabOrder(tabOrder);
    return control;
}

// A control with a caption: a group box, a check box, a radio button.
template <class Control, class Parent>
Control* NewCaptioned(Parent* parent, Bounds b, const char* caption, int32_t tabOrder) {
    auto* control = Place(new Control(parent), b, tabOrder);
    control->SetCaption(caption);
    return control;
}

TEdit* NewEdit(TGroupBox* parent, Bounds b, TColor colour, int32_t tabOrder) {
    auto* edit = Place(new TEdit(parent), b, tabOrder);
    edit->SetColor(colour);
    edit->SetAutoSelect(false);
    return edit;
}

TCheckBox* NewCheckBox(TGroupBox* parent, Bounds b, const char* caption, int32_t tabOrder) {
    auto* box = NewCaptioned<TCheckBox>(parent, b, caption, tabOrder);
    box->SetChecked(true);
    return box;
}

}  // namespace

TForm2::TForm2(TComponent* Owner) : TForm(Owner) {
    LayOutForm();
    CreateControls();
    // The handlers are bound once the designed state is in place, so that it
    // raises none of them.
    BindHandlers();
    FormCreate(this);
}

void TForm2::LayOutForm() {
    SetPixelsPerInch(kDesignPixelsPerInch);
    SetCaption("設定です");
    SetPosition(548, 132);
    SetClientSize(234, 391);
    SetBorderIcons(0);
    SetFormStyle(fsStayOnTop);
    SetFont("ＭＳ Ｐゴシック", 15);
    // The class is named once the window flags are final: a change of flags may
    // give the window a new native window.
    SetWindowClassName(kDialogWindowClass);
}

void TForm2::CreateControls() {
    GroupBox1 = NewCaptioned<TGroupBox>(this, {16, 304, 100, 46}, "海ボタルの数", 0);
    Edit1 = NewEdit(GroupBox1, {24, 20, 48, 17}, clInfoBk, 0);
    GroupBox2 = NewCaptioned<TGroupBox>(this, {16, 248, 116, 46}, "海の色の変化", 1);
    Edit2 = NewEdit(GroupBox2, {44, 20, 48, 17}, clAqua, 0);
    CheckBox1 = NewCheckBox(GroupBox2, {14, 20, 16, 16}, "CheckBox1", 1);
    GroupBox3 = NewCaptioned<TGroupBox>(this, {16, 136, 116, 46}, "海ボタルの変化", 2);
    Edit3 = NewEdit(GroupBox3, {44, 20, 48, 17}, clTeal, 0);
    CheckBox2 = NewCheckBox(GroupBox3, {14, 20, 16, 16}, "CheckBox2", 1);
    GroupBox4 = NewCaptioned<TGroupBox>(this, {16, 192, 116, 46}, "海ボタルの生成", 3);
    CheckBox3 = NewCheckBox(GroupBox4, {14, 20, 16, 16}, "CheckBox3", 0);
    Edit4 = NewEdit(GroupBox4, {44, 20, 48, 17}, clLime, 1);
    GroupBox5 = NewCaptioned<TGroupBox>(this, {56, 68, 112, 46}, "ゼヌーバの速度", 4);
    Edit5 = NewEdit(GroupBox5, {28, 20, 48, 17}, clYellow, 0);
    UpDown1 = Place(new TUpDown(this), {136, 318, 36, 20}, 5);
    UpDown2 = Place(new TUpDown(this), {152, 262, 36, 20}, 6);
    UpDown3 = Place(new TUpDown(this), {152, 152, 36, 20}, 7);
    UpDown4 = Place(new TUpDown(this), {152, 208, 36, 20}, 8);
    UpDown5 = Place(new TUpDown(this), {184, 82, 36, 20}, 9);
    Button1 = Place(new TButton(this), {152, 352, 49, 25}, 10);
    Button1->SetCaption("記録");
    RadioButton1 = NewCaptioned<TRadioButton>(this, {12, 64, 40, 16}, "１", 11);
    RadioButton1->SetChecked(true);
    RadioButton2 = NewCaptioned<TRadioButton>(this, {12, 88, 40, 16}, "２", 12);
    RadioButton3 = NewCaptioned<TRadioButton>(this, {12, 112, 40, 16}, "３", 13);
    GroupBox6 = NewCaptioned<TGroupBox>(this, {16, 8, 100, 46}, "ゼヌーバの数", 14);
    Edit6 = NewEdit(GroupBox6, {24, 20, 48, 17}, clWhite, 0);
    UpDown6 = Place(new TUpDown(this), {136, 24, 36, 20}, 15);
    // The arrows' ranges and steps are their settings'.
    SetArrowRanges();
    UpDown6->SetPosition(1);
}

void TForm2::BindHandlers() {
    OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    UpDown1->OnChanging = [this](TObject* s, bool& a) { UpDown1Changing(s, a); };
    UpDown2->OnChanging = [this](TObject* s, bool& a) { UpDown2Changing(s, a); };
    UpDown3->OnChanging = [this](TObject* s, bool& a) { UpDown3Changing(s, a); };
    UpDown4->OnChanging = [this](TObject* s, bool& a) { UpDown4Changing(s, a); };
    UpDown5->OnChanging = [this](TObject* s, bool& a) { UpDown5Changing(s, a); };
    UpDown6->OnChanging = [this](TObject* s, bool& a) { UpDown6Changing(s, a); };
    CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };
    CheckBox2->OnClick = [this](TObject* s) { CheckBox2Click(s); };
    CheckBox3->OnClick = [this](TObject* s) { CheckBox3Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    RadioButton1->OnClick = [this](TObject* s) { RadioButton1Click(s); };
    RadioButton2->OnClick = [this](TObject* s) { RadioButton2Click(s); };
    RadioButton3->OnClick = [this](TObject* s) { RadioButton3Click(s); };
}
