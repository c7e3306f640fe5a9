#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "Cli.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace {

// The arguments in UTF-8, from the wide command line: the narrow one holds
// the ANSI code page, which cannot hold every file name.
std::vector<std::string> Utf8Arguments() {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  for (int i = 1; wide != nullptr && i < count; ++i) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), size, nullptr, nullptr);
    args.push_back(std::move(arg));
  }
  ::LocalFree(wide);
  return args;
}

// The same bytes as on Linux: no CR before each LF in a file or a pipe, and
// UTF-8 in a console.
void SetUpOutput() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  DWORD mode = 0;
  if (::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) ||
      ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode))
    ::SetConsoleOutputCP(CP_UTF8);
}

}  // namespace
#endif

int main(int argc, char** argv) {
  // Take the user's locale as the window's toolkit does; no output may
  // depend on it.
  std::setlocale(LC_ALL, "");
#ifdef _WIN32
  (void)argc, (void)argv;
  SetUpOutput();
  const std::vector<std::string> args = Utf8Arguments();
#else
  const std::vector<std::string> args(argv + 1, argv + argc);
#endif
  return velmora::cli::RunCalc(args, std::cout, std::cerr);
}
