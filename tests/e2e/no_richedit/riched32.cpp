// A rich-text library that loads but registers no control class: beside a copy of the editor it
// stands in for the real one, so that the editor cannot make its text control.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
