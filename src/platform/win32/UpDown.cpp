// The arrow control's window: the up-down control of the common controls. The
// position lives in TUpDown; the system's control only reports which arrow was
// clicked, and is held at the middle of a range of its own so that it never stops
// reporting at an end.
#include "UpDown.h"

#include <windows.h>

#include <commctrl.h>

#include "Form.h"
#include "Win32Window.h"

namespace {
// Room for one step either way around the middle.
constexpr int kSystemMin = -1;
constexpr int kSystemMax = 1;
}  // namespace

class UpDownWindow final : public NativeWindow {
  public:
    UpDownWindow(TUpDown& control, const TControlParent& parent)
        : NativeWindow(CreateChildWindow(UPDOWN_CLASSW, UDS_HORZ, parent.Container(),
                                         parent.Form()->Window())),
          control_(control) {
        SendMessageW(Handle(), UDM_SETRANGE32, kSystemMin, kSystemMax);
        SendMessageW(Handle(), UDM_SETPOS32, 0, 0);
    }

    // Reported before each step, held arrows repeating it: the step is the rule's,
    // and the system's position stays where it is.
    LRESULT Notify(const NMHDR& header) override {
        if (header.code != UDN_DELTAPOS) return 0;
        const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
        control_.Click(change.iDelta > 0 ? btNext : btPrev);
        return TRUE;
    }

  private:
    TUpDown& control_;
};

TUpDown::TUpDown(const TControlParent& parent)
    : TControlOf(parent, new UpDownWindow(*this, parent)) {}
