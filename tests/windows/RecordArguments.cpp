// A stand-in for a program the tests expect to be started (Edge, for the
// Start menu's launcher): it writes its command line, in UTF-8, to
// "arguments.txt" beside itself, and ends.

#include <windows.h>

#include <string>

int wmain() {
  std::wstring file(MAX_PATH, L'\0');
  file.resize(::GetModuleFileNameW(nullptr, file.data(), static_cast<DWORD>(file.size())));
  file = file.substr(0, file.find_last_of(L'\\')) + L"\\arguments.txt";
  const wchar_t* line = ::GetCommandLineW();
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, line, -1, bytes.data(), size, nullptr, nullptr);
  const HANDLE out =
      ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  const bool ok = out != INVALID_HANDLE_VALUE &&
                  ::WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  if (out != INVALID_HANDLE_VALUE) ::CloseHandle(out);
  return ok ? 0 : 1;
}
