#pragma once

#include "tray/ShellMessages.h"
#include "tray/TrayIcon.h"
#include "vcl/Controls.h"
#include "vcl/Form.h"
#include "vcl/Memo.h"
#include "vcl/Timer.h"

// The main window: the watch settings, the Start/Pause button and the log. Minimising it hides it behind a
// notification-area icon.
//
// The names are the designer's and look like slips; they are the product's own and stay. Unit1 is the main
// window's module, TForm1 its class and Form1 its one instance. Within it:
//   Button1    the Start/Pause button; its caption is the only record of whether the watch runs
//   GroupBox1  the "Settings" frame
//   Label2     "Check Every", before the interval box
//   Edit1      the interval box, in milliseconds
//   Label1     "MS", after the interval box
//   Memo1      the log, whose first line reads "Memo1"
//   Timer1     the watch's timer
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
    void IconAddFailedMessage(vcl::TMessage& Message);

    // Where the icon's shell calls go.
    tray::ShellNotifyIcon NotifyIconShell = &tray::SystemNotifyIcon;
    // Where the window's message filter is changed for them.
    tray::ChangeMessageFilter MessageFilterCall = tray::SystemChangeMessageFilter();

private:
    void HideToTray();
    void DeleteIcon();

    // The icon was added and not deleted since: a press on it brings the window back.
    bool iconAdded_ = false;
    // An add was tried, whatever it answered, and no delete has succeeded since: the icon may be there. Nothing else
    // records either.
    bool iconMayBeThere_ = false;
};

// The designer's name for the one main window, reachable program-wide; the product's own, keep it.
extern TForm1* Form1;
