#include "app/Unit1.h"

#include <cstdint>
#include <string>

#include "probe/ProcessExists.h"
#include "vcl/Clock.h"
#include "vcl/Dialogs.h"
#include "vcl/StrToInt.h"

TForm1* Form1 = nullptr;

namespace {

// The button's caption is the watch's state; both are written and compared as these texts.
constexpr wchar_t kStart[] = L"Start";
constexpr wchar_t kPause[] = L"Pause";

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
const vcl::TFormClass kFormClass{L"TForm1", kFields, kHandlers, {}};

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
    if (ProcessExists(L"notepad.exe"))
        Memo1->AppendLine(L"Find! " + vcl::FormatDateTime(L"hh:mm:ss", vcl::Now()));
}
