// UTF-8 names (as the command line's arguments are held on Windows) and the system's UTF-16.
#pragma once

#include <string>

std::wstring WideName(const std::string& utf8);
std::string Utf8Name(const std::wstring& wide);
