#pragma once

#include "tray/TrayIcon.h"
#include "vcl/Controls.h"
#include "vcl/Form.h"
#include "vcl/Timer.h"

// The main window: the watch settings, the Start/Pause button and the log. Minimising it hides it behind a
// notification-area icon.
class TForm1 : public vcl::TForm {
public:
    TForm1();

    vcl::TButton* Button1 = nullptr;
    vcl::TGroupBox* GroupBox1 = nullptr;
    vcl::TLabel* Label1 = nullptr;
    vcl::TLabel* Label2 = nullptr;
    vcl::TTimer* Timer1 = nullptr;
    vcl::TMemo* Memo1 = nullptr;
    vcl::TEdit* Edit1 = nullptr;

    void Button1Click(vcl::TObject* Sender);
    void Timer1Timer(vcl::TObject* Sender);

    void SystemCommandMessage(vcl::TMessage& Message);
    void TrayIconMessage(vcl::TMessage& Message);
    void TaskbarCreatedMessage(vcl::TMessage& Message);
    void EndMessage(vcl::TMessage& Message);

    // Where the icon's shell calls go.
    tray::ShellNotifyIcon NotifyIconShell = &Shell_NotifyIconW;

private:
    void HideToTray();
};

extern TForm1* Form1;
