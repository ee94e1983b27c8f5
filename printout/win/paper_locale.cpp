// The paper size of the user's regional settings on Windows.
#include <windows.h>

#include "printout/paper.h"

namespace printout {

Paper LocalePaper() {
  DWORD size = 0;
  // 1 is US Letter, 9 is A4 (the DMPAPER_ numbers).
  if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_IPAPERSIZE | LOCALE_RETURN_NUMBER,
                        reinterpret_cast<LPWSTR>(&size), sizeof size / sizeof(WCHAR)) == 0)
    return kA4;
  return size == 1 ? kLetter : kA4;
}

}  // namespace printout
