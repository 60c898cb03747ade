#include <windows.h>

#include <cwchar>

#include "common/code_page.h"

namespace dunefold {

namespace {

// A code page of the system as programs without a manifest of their own (cmd, earlier
// versions of this program) get it: the registry's value, else the system locale's.
UINT SystemCodePage(const wchar_t* value, LCTYPE localeField, UINT fallback) {
  wchar_t text[16] = {};
  DWORD size = sizeof text;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage", value,
                   RRF_RT_REG_SZ, nullptr, text, &size) == ERROR_SUCCESS) {
    const unsigned long number = std::wcstoul(text, nullptr, 10);
    if (number > 0) return static_cast<UINT>(number);
  }
  DWORD number = 0;
  if (GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, localeField | LOCALE_RETURN_NUMBER,
                     reinterpret_cast<LPWSTR>(&number), sizeof number / sizeof(wchar_t)) > 0 &&
      number > 0)
    return static_cast<UINT>(number);
  return fallback;
}

UINT SystemAnsiCodePage() {
  static const UINT codePage = SystemCodePage(L"ACP", LOCALE_IDEFAULTANSICODEPAGE, GetACP());
  return codePage;
}

UINT SystemOemCodePage() {
  static const UINT codePage = SystemCodePage(L"OEMCP", LOCALE_IDEFAULTCODEPAGE, GetOEMCP());
  return codePage;
}

// Whether the program's own texts are in the system's ANSI code page already.
bool TextsAreAnsi() { return GetACP() != CP_UTF8 || SystemAnsiCodePage() == CP_UTF8; }

std::wstring Widen(std::string_view text, UINT codePage, DWORD flags, bool& ok) {
  ok = true;
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
  if (n <= 0) {
    ok = false;
    return {};
  }
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), n);
  return wide;
}

std::string Narrow(const std::wstring& wide, UINT codePage, bool exact, bool& ok) {
  ok = true;
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // Without best fit, a character the code page lacks becomes the default character and
  // is reported, rather than turned into a look-alike (a fullwidth s into an s).
  const DWORD flags = exact && codePage != CP_UTF8 ? WC_NO_BEST_FIT_CHARS : 0;
  BOOL lossy = FALSE;
  BOOL* lossyFlag = exact && codePage != CP_UTF8 ? &lossy : nullptr;
  const int n =
      WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, lossyFlag);
  if (n <= 0 || lossy) {
    ok = false;
    return {};
  }
  std::string bytes(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(codePage, flags, wide.data(), size, bytes.data(), n, nullptr, lossyFlag);
  if (lossy) ok = false;
  return bytes;
}

}  // namespace

std::optional<std::string> ToAnsiCodePage(std::string_view text) {
  if (TextsAreAnsi()) return std::string(text);
  bool ok = false;
  const std::wstring wide = Widen(text, CP_UTF8, MB_ERR_INVALID_CHARS, ok);
  if (!ok) return std::nullopt;
  std::string bytes = Narrow(wide, SystemAnsiCodePage(), true, ok);
  if (!ok) return std::nullopt;
  // A code page may still map two characters to one byte; only a way back to the same
  // text counts.
  if (Narrow(Widen(bytes, SystemAnsiCodePage(), 0, ok), CP_UTF8, false, ok) != text || !ok)
    return std::nullopt;
  return bytes;
}

bool FitsOemCodePage(std::string_view text) {
  if (SystemOemCodePage() == CP_UTF8) return true;
  bool ok = false;
  const std::wstring wide =
      Widen(text, TextsAreAnsi() ? SystemAnsiCodePage() : CP_UTF8, MB_ERR_INVALID_CHARS, ok);
  if (!ok) return false;
  Narrow(wide, SystemOemCodePage(), true, ok);
  return ok;
}

std::string FromAnsiCodePage(std::string_view bytes) {
  if (TextsAreAnsi()) return std::string(bytes);
  bool ok = false;
  const std::wstring wide = Widen(bytes, SystemAnsiCodePage(), 0, ok);
  if (!ok) return std::string(bytes);
  return Narrow(wide, CP_UTF8, false, ok);
}

}  // namespace dunefold
