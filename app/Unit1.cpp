#include "app/Unit1.h"

#include <cstdint>
#include <string>

#include "probe/ProcessExists.h"
#include "vcl/Application.h"
#include "vcl/Clock.h"
#include "vcl/Dialogs.h"
#include "vcl/StrToInt.h"

TForm1* Form1 = nullptr;

namespace {

// The button's caption is the only record of the watch's state: the product's own design, keep it so. Both
// are written and compared as these texts.
constexpr wchar_t kStart[] = L"Start";
constexpr wchar_t kPause[] = L"Pause";

// Posted to the window by a minimise whose add of the icon failed.
constexpr UINT kIconAddFailedMessage = WM_APP + 1;

// The designer's names (Unit1.h lists what each one is): the product's own, keep them.
const vcl::FieldBinding kFields[] = {
    vcl::Field<&TForm1::Button1>(L"Button1"), vcl::Field<&TForm1::GroupBox1>(L"GroupBox1"),
    vcl::Field<&TForm1::Label1>(L"Label1"),   vcl::Field<&TForm1::Label2>(L"Label2"),
    vcl::Field<&TForm1::Timer1>(L"Timer1"),   vcl::Field<&TForm1::Memo1>(L"Memo1"),
    vcl::Field<&TForm1::Edit1>(L"Edit1"),
};
const vcl::HandlerBinding kHandlers[] = {
    vcl::Handler<&TForm1::Button1Click>(L"Button1Click"),
    vcl::Handler<&TForm1::Timer1Timer>(L"Timer1Timer"),
};
const vcl::MessageBinding kMessages[] = {
    vcl::Message<&TForm1::SystemCommandMessage>(WM_SYSCOMMAND),
    vcl::Message<&TForm1::TrayIconMessage>(WM_TRAYICON),
    vcl::Message<&TForm1::TaskbarCreatedMessage>(tray::TaskbarCreated()),
    vcl::Message<&TForm1::EndMessage>(WM_DESTROY),
    vcl::Message<&TForm1::EndMessage>(WM_ENDSESSION),
    vcl::Message<&TForm1::IconAddFailedMessage>(kIconAddFailedMessage),
};
const vcl::TFormClass kFormClass{L"TForm1", kFields, kHandlers, kMessages};

}  // namespace

TForm1::TForm1() : TForm(kFormClass) {}

void TForm1::Button1Click(vcl::TObject*)
{
    const std::wstring state = Button1->Caption();
    if (state == kStart) {
        std::int32_t interval;
        try {
            interval = vcl::StrToInt(Edit1->Text());
        } catch (...) {
            vcl::ShowMessage(L"Please input a number!");
            return;
        }
        // A negative number is taken as its 32-bit pattern: '-1' asks for the longest interval.
        Timer1->SetInterval(static_cast<std::uint32_t>(interval));
        Timer1->SetEnabled(true);
        Button1->SetCaption(kPause);
    } else if (state == kPause) {
        Button1->SetCaption(kStart);
        Timer1->SetEnabled(false);
    }
}

void TForm1::Timer1Timer(vcl::TObject*)
{
    if (probe::ProcessExists(L"notepad.exe"))
        Memo1->AppendLine(L"Find! " + vcl::FormatDateTime(L"hh:mm:ss", vcl::Now()));
}

// A window hidden already, behind its icon or minimised the ordinary way, stays exactly as it is.
void TForm1::SystemCommandMessage(vcl::TMessage& Message)
{
    // The low four bits of the command are the system's own.
    if ((Message.WParam & 0xFFF0) != SC_MINIMIZE)
        Message.Handled = false;
    else if (Visible())
        HideToTray();
}

// The shell may report one choice twice (Enter brings NIN_SELECT or NIN_KEYSELECT twice): only the first, while
// the icon is there, brings the window back.
void TForm1::TrayIconMessage(vcl::TMessage& Message)
{
    if (!iconAdded_ || !tray::AsksToRestore(Message.LParam))
        return;
    DeleteIcon();
    Show();
}

// The shell sends this after a restart, which lost every icon, but also when the display's scale changes or a
// remote session connects, with every icon still there; and any program may send it. Adding an icon that is
// still there fails, so the old one goes first: either way the hidden window has exactly one icon.
void TForm1::TaskbarCreatedMessage(vcl::TMessage&)
{
    if (!iconAdded_)
        return;
    DeleteIcon();
    HideToTray();
}

// Ending must not leave a dead icon behind in the notification area, wherever an add was tried: one that reported
// failure may have placed the icon all the same. Only such a run deletes it: deleting loads the shell, which a run
// that never hid has no need of, least of all at a logoff. A logoff or shutdown ends the process itself; an
// installer or update that asks to close the program leaves the ending to it.
void TForm1::EndMessage(vcl::TMessage& Message)
{
    const bool ending = Message.Msg == WM_DESTROY || Message.WParam;
    if (ending && iconMayBeThere_)
        DeleteIcon();
    if (Message.Msg == WM_ENDSESSION && Message.WParam && (Message.LParam & ENDSESSION_CLOSEAPP))
        PostMessageW(Handle(), WM_CLOSE, 0, 0);
}

// An add can report failure though the shell placed the icon, which is observed, not documented: its call into a
// busy shell timed out, at a logon say. Asked again at once, such a shell would hold the window a second time in a
// row; the window has gone to its taskbar button instead, and the icon the add may have placed is deleted once the
// minimise is done. A press on it brings nothing back, and left there it would make the next add fail as the add of
// an icon that is there; a delete of an icon that is not there costs nothing. Any program may post this: nothing
// happens while the icon is the way back.
void TForm1::IconAddFailedMessage(vcl::TMessage&)
{
    if (!iconAdded_ && iconMayBeThere_)
        DeleteIcon();
}

// Without an icon a hidden window could not be reached again, and the log lives only there: when the shell
// refuses the icon, the program minimises the ordinary way instead.
void TForm1::HideToTray()
{
    iconMayBeThere_ = true;
    iconAdded_ = tray::AddIcon(NotifyIconShell, MessageFilterCall, Handle(), vcl::Application->Icon());
    if (iconAdded_) {
        SetVisible(false);
        return;
    }
    vcl::Application->Minimize();
    // Were it not posted (a full queue), the end deletes the icon all the same.
    PostMessageW(Handle(), kIconAddFailedMessage, 0, 0);
}

// A delete that failed may have timed out with the icon still there: only one that succeeded says it is gone.
void TForm1::DeleteIcon()
{
    if (tray::DeleteIcon(NotifyIconShell, Handle(), Icon()))
        iconMayBeThere_ = false;
    iconAdded_ = false;
}
