#include <windows.h>

// Runs until its standard input closes: the test that started it closes that pipe, or the system does when the test
// dies, so a copy of this program never outlives its test.
int wmain()
{
    char byte = 0;
    DWORD read = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &read, nullptr) && read != 0) {
    }
    return 0;
}
