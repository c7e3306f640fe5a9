// «Velmora» of the Start menu: opens velmora.html, installed beside this
// program, in Edge's app window when Edge is installed, and otherwise in the
// default browser. The page is told the working folder the installer made
// (Documents\Velmora) with "?folder=", to offer it on the first visit (a
// default browser that drops the query opens the page without it).

#include <windows.h>
// After windows.h, which they need.
#include <shellapi.h>
#include <shlobj.h>

#include <string>

namespace {

std::wstring ModuleFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L'\\'));
}

std::wstring WorkingFolder() {
  wchar_t* documents = nullptr;
  std::wstring folder;
  if (::SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &documents) == S_OK) folder = documents;
  ::CoTaskMemFree(documents);
  return folder + L"\\Velmora";
}

// A file URL's and a query value's escapes: UTF-8 bytes, %XX where a URL
// needs them; `keep` are the characters left as they are besides letters
// and digits.
std::wstring Escaped(const std::wstring& text, std::wstring_view keep) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
  static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
  std::wstring url;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
        (b < 0x80 && keep.find(static_cast<wchar_t>(b)) != std::wstring_view::npos)) {
      url += static_cast<wchar_t>(b);
    } else {
      url += L'%';
      url += kHex[b >> 4];
      url += kHex[b & 15];
    }
  }
  return url;
}

std::wstring PageUrl() {
  std::wstring page = ModuleFolder() + L"\\velmora.html";
  for (wchar_t& c : page)
    if (c == L'\\') c = L'/';
  return L"file:///" + Escaped(page, L"-._~/:") + L"?folder=" + Escaped(WorkingFolder(), L"-._~");
}

// Edge's program, as the system registers it, or empty.
std::wstring EdgeProgram() {
  for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    wchar_t path[MAX_PATH * 2] = {};
    DWORD size = sizeof path;
    if (::RegGetValueW(root, L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe", nullptr,
                       RRF_RT_REG_SZ, nullptr, path, &size) == ERROR_SUCCESS &&
        ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES)
      return path;
  }
  return {};
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::wstring url = PageUrl();
  if (const std::wstring edge = EdgeProgram(); !edge.empty()) {
    std::wstring command = L"\"" + edge + L"\" --app=\"" + url + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (::CreateProcessW(edge.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                         &process)) {
      ::CloseHandle(process.hThread);
      ::CloseHandle(process.hProcess);
      return 0;
    }
  }
  // A browser that takes no query from the system gets the bare page.
  const auto open = [](const std::wstring& what) {
    return reinterpret_cast<INT_PTR>(::ShellExecuteW(nullptr, L"open", what.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) >
           32;
  };
  return open(url) || open(ModuleFolder() + L"\\velmora.html") ? 0 : 1;
}
