#include <windows.h>

#include <exception>

#include "app/Unit1.h"
#include "vcl/Application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    vcl::TApplication application;
    try {
        vcl::Application->Initialize();
        vcl::Application->CreateForm(Form1);
        vcl::Application->Run();
    } catch (...) {
        // A layout that does not fit the program: say what is wrong instead of starting half-built.
        vcl::Application->ShowException(std::current_exception());
        return 1;
    }
    return 0;
}
