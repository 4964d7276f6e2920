// Prints how long appending one log line takes while the log is short and once it is long, beside what
// rewriting the whole text for each line would cost at the same length. The log is never trimmed, so an
// append should grow with it as little as the edit control allows.
// Run: scripts/wine-run build/win64/tests/bench/memo_append_benchmark.exe

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "app/Unit1.h"
#include "vcl/Application.h"

namespace {

constexpr wchar_t kLine[] = L"Find! 12:34:56";

double MicrosecondsEach(int count, const std::function<void()>& append)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        append();
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / count;
}

void AppendLine()
{
    Form1->Memo1->AppendLine(kLine);
}

// What the log must not do: read the whole text back and set it again with one more line.
void RewriteWholeText()
{
    const std::wstring text = Form1->Memo1->Text() + L"\r\n" + kLine;
    SetWindowTextW(Form1->Memo1->Handle(), text.c_str());
}

}  // namespace

int main()
{
    vcl::TApplication application;
    vcl::Application->Initialize();
    vcl::Application->CreateForm(Form1);
    Form1->SetVisible(true);
    vcl::Application->ProcessMessages();

    constexpr int kBatch = 500;
    constexpr int kLongLog = 20000;
    const double early = MicrosecondsEach(kBatch, AppendLine);
    while (SendMessageW(Form1->Memo1->Handle(), EM_GETLINECOUNT, 0, 0) < kLongLog)
        MicrosecondsEach(kBatch, AppendLine);
    const double late = MicrosecondsEach(kBatch, AppendLine);
    const double rewrite = MicrosecondsEach(20, RewriteWholeText);

    std::printf("append, lines 1 to %d:            %9.1f us per line\n", kBatch, early);
    std::printf("append, lines %d to %d:     %9.1f us per line\n", kLongLog, kLongLog + kBatch, late);
    std::printf("rewrite of the whole text there:  %9.1f us per line\n", rewrite);
    std::printf("append late / early:              %9.2f\n", late / early);
    std::printf("rewrite / append, at %d lines: %9.2f\n", kLongLog, rewrite / late);
    return 0;
}
