// The contract suite on the real RICHEDIT control of riched32.dll, created as the editor creates
// it: a child of a top-level window (hidden here), made exactly ten lines high.
//
// `tavo2-contract.exe --show oem|koi8|ansi [--seconds N] [--face NAME]` opens the window visibly
// instead, with a sample document in that code page in a fixed font (DejaVu Sans Mono unless
// named), to look at what a user sees; it closes after N seconds when given.
#include "contract_suite.h"
#include "engine/codepages/unicode_tables.h"
#include "engine/convert/html_tags.h"
#include "platform/win32/rich_edit_control.h"

#include <windows.h>
#include <richedit.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr UINT kCodePages[CodePageModeCount] = {1251, 866, 20866};
constexpr int32_t kVisibleLines = 10;
constexpr const char* kHostClass = "TavoContractHost";
// The editor's control styles with wrapping off.
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_SELECTIONBAR | ES_AUTOVSCROLL | ES_NOOLEDRAGDROP |
                             ES_MULTILINE | WS_HSCROLL | ES_AUTOHSCROLL;
constexpr DWORD kEditExStyle = WS_EX_CLIENTEDGE | WS_EX_ACCEPTFILES;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_SIZE) {
    HWND edit = ::GetDlgItem(window, 1);
    if (edit && ::GetWindowLongPtrA(window, GWLP_USERDATA)) ::MoveWindow(edit, 0, 0, LOWORD(l), HIWORD(l), TRUE);
  }
  if (message == WM_DESTROY && ::GetWindowLongPtrA(window, GWLP_USERDATA)) ::PostQuitMessage(0);
  return ::DefWindowProcA(window, message, w, l);
}

bool Prepare() {
  static bool ready = false;
  if (ready) return true;
  if (!::LoadLibraryA("riched32.dll")) return false;
  WNDCLASSA host{};
  host.lpfnWndProc = HostProc;
  host.hInstance = ::GetModuleHandleA(nullptr);
  host.lpszClassName = kHostClass;
  host.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
  host.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  ready = ::RegisterClassA(&host) != 0;
  return ready;
}

struct HostWindows {
  HWND top = nullptr;
  HWND edit = nullptr;
  HostWindows() {
    Prepare();
    top = ::CreateWindowExA(0, kHostClass, "TAVO2 contract", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr,
                            ::GetModuleHandleA(nullptr), nullptr);
    edit = ::CreateWindowExA(kEditExStyle, "RICHEDIT", "", kEditStyle, 0, 0, 560, 300, top, HMENU(1),
                             ::GetModuleHandleA(nullptr), nullptr);
  }
  ~HostWindows() {
    if (top) ::DestroyWindow(top);
  }
};

// The windows are made before the control and destroyed after it.
class OwnedRichEdit : private HostWindows, public RichEditControl {
 public:
  OwnedRichEdit() : HostWindows(), RichEditControl(edit) {
    // Exactly ten lines of the default font: the text starts one pixel below the client top.
    SETTEXTEX how{ST_DEFAULT, 1200};
    ::SendMessageW(edit, EM_SETTEXTEX, WPARAM(&how), LPARAM(L"a\r\nb"));
    POINTL first{}, second{};
    ::SendMessageA(edit, EM_POSFROMCHAR, WPARAM(&first), 0);
    ::SendMessageA(edit, EM_POSFROMCHAR, WPARAM(&second), 3);
    int lineHeight = int(second.y - first.y);
    RECT outer{}, inner{};
    ::GetWindowRect(edit, &outer);
    ::GetClientRect(edit, &inner);
    int frame = (outer.bottom - outer.top) - inner.bottom;
    ::SetWindowPos(edit, nullptr, 0, 0, 560, kVisibleLines * lineHeight + 1 + frame, SWP_NOZORDER | SWP_NOMOVE);
    ::SetWindowTextA(edit, "");
    ::SendMessageA(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    ::SendMessageA(edit, EM_SETMODIFY, FALSE, 0);
  }
};

ContractSubject MakeRichEdit() {
  ContractSubject subject;
  subject.control = std::make_unique<OwnedRichEdit>();
  subject.visibleLines = kVisibleLines;
  return subject;
}

// A renewal as the editor's host does it: a window of the same kind in the old one's place, made
// hidden and then put there.
HWND__* MakeInPlace(HWND__* old) {
  HWND parent = ::GetParent(old);
  RECT place;
  ::GetWindowRect(old, &place);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
  return ::CreateWindowExA(kEditExStyle, "RICHEDIT", "", kEditStyle & ~WS_VISIBLE, place.left, place.top,
                           place.right - place.left, place.bottom - place.top, parent, HMENU(1),
                           ::GetModuleHandleA(nullptr), nullptr);
}

void PutInPlace(HWND__* fresh, HWND__* old) {
  ::ShowWindow(fresh, SW_SHOWNA);
  ::DestroyWindow(old);
}

HWND__* RenewInPlace(HWND__* old) {
  HWND edit = MakeInPlace(old);
  if (edit) PutInPlace(edit, old);
  return edit;
}

ContractSubject MakeRenewingRichEdit() {
  ContractSubject subject = MakeRichEdit();
  auto* control = static_cast<OwnedRichEdit*>(subject.control.get());
  control->SetRenewal(RenewInPlace);
  control->SetRenewalSteps(MakeInPlace, PutInPlace);
  return subject;
}

// --- Looking at it -------------------------------------------------------------------------

std::string ToMode(uint8_t mode, const wchar_t* text) {
  int size = ::WideCharToMultiByte(kCodePages[mode], WC_NO_BEST_FIT_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(size_t(size), '\0');
  ::WideCharToMultiByte(kCodePages[mode], WC_NO_BEST_FIT_CHARS, text, -1, bytes.data(), size, nullptr, nullptr);
  bytes.resize(std::strlen(bytes.c_str()));
  return bytes;
}

int Show(uint8_t mode, int seconds, const char* face) {
  static const wchar_t* const samples[CodePageModeCount] = {
      L"Документ в кодировке Windows-1251 (ANSI).\r\n"
      L"Съешь же ещё этих мягких французских булок, да выпей чаю.\r\n"
      L"«Кавычки» — тире, № 5, Ё ё, Ґ ґ, Є є, І і, Ї ї, Ў ў.\r\n",
      L"Документ в кодировке DOS 866 (OEM).\r\n"
      L"╔══════════════════════╗\r\n"
      L"║ Привет, мир!         ║\r\n"
      L"╟──────────┬───────────╢\r\n"
      L"║ Ёлка     │ ░▒▓█ № 7  ║\r\n"
      L"╚══════════╧═══════════╝\r\n"
      L"Съешь же ещё этих мягких французских булок, да выпей чаю.\r\n",
      L"Документ в кодировке KOI8-R.\r\n"
      L"┌─────────────┐\r\n"
      L"│ Привет, мир │\r\n"
      L"└─────────────┘\r\n"
      L"Съешь же ещё этих мягких французских булок, да выпей чаю. Ёё ≤ ≥ °\r\n",
  };
  HostWindows windows;
  ::SetWindowLongPtrA(windows.top, GWLP_USERDATA, 1);
  RichEditControl control(windows.edit);
  control.SetCodePage(mode);
  CharFormat font;
  font.Mask = CFM_FACE | CFM_CHARSET | CFM_SIZE | CFM_COLOR;
  font.Height = 240;
  font.CharSet = DefaultCharsets[mode];
  font.Effects = CFE_AUTOCOLOR;
  std::strcpy(font.FaceName, face);
  control.SetCharFormat(SCF_ALL, font);
  control.SetCharFormat(SCF_DEFAULT, font);
  std::string bytes = ToMode(mode, samples[mode]);
  control.ReplaceSel(false, bytes);
  control.SetModify(false);
  std::printf("showing %zu bytes in mode %d; bytes kept: %s\n", bytes.size(), int(mode),
              control.GetTextRange({0, -1}) == bytes ? "yes" : "NO");
  std::fflush(stdout);
  ::ShowWindow(windows.top, SW_SHOW);
  RECT area{};
  ::GetClientRect(windows.top, &area);
  ::MoveWindow(windows.edit, 0, 0, area.right, area.bottom, TRUE);
  if (seconds > 0) ::SetTimer(windows.top, 1, UINT(seconds * 1000), nullptr);
  MSG message;
  while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER && message.hwnd == windows.top) break;
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
  ::SetWindowLongPtrA(windows.top, GWLP_USERDATA, 0);
  return 0;
}

}  // namespace

std::u16string ReferenceReading(uint8_t mode, std::string_view bytes) {
  std::u16string text(bytes.size(), u'\0');
  if (bytes.empty()) return text;
  int count = ::MultiByteToWideChar(kCodePages[mode], 0, bytes.data(), int(bytes.size()),
                                    reinterpret_cast<wchar_t*>(text.data()), int(text.size()));
  text.resize(size_t(count));
  return text;
}

// The conversion tables of the control against the platform's own reading, byte by byte.
TEST(RichEditTables, EveryByteReadsAsThePlatformReadsItAndComesBack) {
  for (uint8_t mode = 0; mode < CodePageModeCount; ++mode) {
    for (int byte = 1; byte < 256; ++byte) {
      std::string one(1, char(byte));
      std::u16string reading = RichEditControl::ToUnicode(mode, one);
      EXPECT_EQ(reading, ReferenceReading(mode, one)) << "mode " << int(mode) << " byte " << byte;
      EXPECT_EQ(RichEditControl::ToBytes(mode, reading), one) << "mode " << int(mode) << " byte " << byte;
    }
    // A character the code page lacks comes back as '?', never as a look-alike.
    EXPECT_EQ(RichEditControl::ToBytes(mode, u"\u00C0\u4E00"), "??") << int(mode);
  }
}

// Rich text goes to the control's own reader; what comes in is its plain text, in the bytes of
// the mode's code page.
TEST(RichEditOnly, RichTextStreamsInAsItsPlainText) {
  struct Source {
    std::string text;
    size_t at = 0;
    static uint32_t Pull(uintptr_t cookie, char* buffer, int32_t count, int32_t* done) {
      auto* source = reinterpret_cast<Source*>(cookie);
      size_t give = std::min(size_t(count), source->text.size() - source->at);
      std::memcpy(buffer, source->text.data() + source->at, give);
      source->at += give;
      *done = int32_t(give);
      return 0;
    }
  };
  for (uint8_t mode = 0; mode < CodePageModeCount; ++mode) {
    OwnedRichEdit edit;
    edit.SetCodePage(mode);
    Source source{"{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 Hi \\'cf\\'f0\\'e8\\par end}"};
    EditStream stream{reinterpret_cast<uintptr_t>(&source), 0, Source::Pull};
    edit.StreamIn(SF_RTF, stream);
    EXPECT_EQ(edit.DisplayedText().substr(0, 6), u"Hi \u041F\u0440\u0438") << int(mode);
    EXPECT_EQ(edit.GetTextRange({0, 6}), "Hi " + RichEditControl::ToBytes(mode, u"\u041F\u0440\u0438")) << int(mode);
    EXPECT_NE(edit.GetTextRange({0, -1}).find("end"), std::string::npos) << int(mode);
  }
}

// A mode switch of a text longer than the pieces it is replaced in keeps the format of the text.
TEST(RichEditOnly, SwitchingTheModeKeepsTheFormat) {
  OwnedRichEdit edit;
  edit.ExLimitText(1 << 20);
  std::string text;
  while (text.size() < 40000) text += "\x8f\xe0\xa8\xa2\xa5\xe2 \xac\xa8\xe0\r\n";
  edit.ReplaceSel(false, text);
  CharFormat oem;
  oem.Mask = CFM_CHARSET | CFM_FACE;
  oem.CharSet = 255;
  std::strcpy(oem.FaceName, "Terminal");
  edit.SetCharFormat(SCF_ALL, oem);
  edit.SetCodePage(CodePageOem);
  EXPECT_EQ(edit.GetTextRange({0, -1}), text);
  edit.SetSel(0, -1);
  CharFormat after = edit.GetCharFormat(SCF_SELECTION);
  EXPECT_TRUE(after.Mask & CFM_CHARSET);
  EXPECT_EQ(after.CharSet, 255);
  EXPECT_STREQ(after.FaceName, "Terminal");
}

// A long text that goes as a whole goes with its window; the new window is set up as the old
// one was, and without a renewal the text is deleted in the old window.
TEST(RichEditOnly, ALongTextGoesWithItsWindow) {
  std::string text;
  while (text.size() < 40000) text += "\x8f\xe0\xa8\xa2\xa5\xe2 \xac\xa8\xe0\r\n";
  CharFormat oem;
  oem.Mask = CFM_CHARSET | CFM_FACE;
  oem.CharSet = 255;
  std::strcpy(oem.FaceName, "Terminal");
  for (bool renewing : {false, true}) {
    SCOPED_TRACE(renewing ? "with a renewal" : "without");
    OwnedRichEdit edit;
    if (renewing) edit.SetRenewal(RenewInPlace);
    edit.ExLimitText(123456);
    edit.SetBkgndColor(RGB(1, 2, 3));
    edit.SetCodePage(CodePageOem);
    edit.ReplaceSel(false, text.substr(0, 100));
    edit.SetCharFormat(SCF_ALL, oem);
    HWND before = edit.Window();
    // A short whole text, and a long text that is not the whole, stay in their window.
    edit.SetSel(0, -1);
    edit.ReplaceSel(false, text.substr(0, 200));
    edit.ReplaceSel(false, text);
    // Nor does a long range that leaves more than a few KB after it.
    const int32_t length = edit.GetTextLength();
    edit.SetSel(0, length - 5000);
    edit.ReplaceSel(true, text.substr(0, 20000));
    EXPECT_EQ(edit.Window(), before);
    // A long range with a short tail after it goes, and the tail stays.
    edit.SetSel(0, edit.GetTextLength() - 11);
    edit.ReplaceSel(true, "short");
    EXPECT_EQ(edit.Window() != before, renewing);
    EXPECT_EQ(::IsWindow(before) == FALSE, renewing);
    EXPECT_EQ(edit.GetTextRange({0, -1}), "short" + text.substr(text.size() - 11));
    edit.SetSel(0, -1);
    edit.ReplaceSel(false, "short");
    EXPECT_EQ(::SendMessageA(edit.Window(), EM_GETLIMITTEXT, 0, 0), 123456);
    EXPECT_EQ(::SendMessageA(edit.Window(), EM_SETBKGNDCOLOR, 0, RGB(1, 2, 3)), LRESULT(RGB(1, 2, 3)));
    edit.SetSel(0, -1);
    CharFormat after = edit.GetCharFormat(SCF_SELECTION);
    EXPECT_EQ(after.CharSet, 255);
    EXPECT_STREQ(after.FaceName, "Terminal");
    // The text object model of the new window reads ranges.
    edit.SetSel(0, 0);
    edit.ReplaceSel(false, text);
    EXPECT_EQ(edit.GetTextRange({2, 4}), text.substr(2, 2));
  }
}

// Colours on many ranges, as the HTML highlighting gives them: every byte, break and line stays,
// the ranges carry the colour and the rest the text's own, the font is the text's, with and
// without a renewal (with one, the text goes into a new window as coloured rich text), in every
// mode, for a few ranges and for many.
TEST(RichEditOnly, ColoursOnManyRangesKeepEveryByte) {
  std::string text = "a<b>c</b>d\r\n<p x=\"\\{}\">\t\x01\x7f\r\r\n\rlone\nfeed\r\n";
  for (int b = 0x80; b < 0x100; ++b) text += char(b);
  text += "<i>\r\n";
  std::string many;
  for (int i = 0; i < 12; ++i) many += text;
  CharFormat look;
  look.Mask = CFM_BOLD | CFM_ITALIC | CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_CHARSET;
  look.Effects = CFE_BOLD;
  look.Height = 240;
  look.TextColor = RGB(0, 0, 0);
  look.CharSet = 204;
  std::strcpy(look.FaceName, "Courier New");
  CharFormat tag;
  tag.Mask = CFM_COLOR;
  tag.TextColor = RGB(0, 0, 255);
  for (bool renewing : {false, true}) {
    for (uint8_t mode : {CodePageAnsi, CodePageOem, CodePageKoi8}) {
      for (const std::string* sample : {&text, &many}) {
        SCOPED_TRACE(std::string(renewing ? "renewing" : "in place") + " mode " + std::to_string(mode) +
                     (sample == &many ? " many" : " few"));
        OwnedRichEdit edit;
        if (renewing) edit.SetRenewal(RenewInPlace);
        edit.SetCodePage(mode);
        edit.SetText(*sample);
        edit.SetSel(0, -1);
        edit.SetCharFormat(SCF_ALL, look);
        const int32_t length = edit.GetTextLength();
        const int32_t lines = edit.GetLineCount();
        const std::vector<CharRange> tags = HtmlTagRanges(*sample);
        edit.ColourRanges(tags, tag.TextColor, look.TextColor);
        EXPECT_EQ(edit.GetTextLength(), length);
        EXPECT_EQ(edit.GetLineCount(), lines);
        const std::string after = edit.GetTextRange({0, -1});
        size_t differs = 0;
        while (differs < after.size() && differs < sample->size() && after[differs] == (*sample)[differs]) ++differs;
        ASSERT_TRUE(after == *sample) << "the text differs from byte " << differs << " of " << sample->size() << " ("
                                      << after.size() << " now)";
        std::vector<bool> inTag(size_t(length), false);
        for (const CharRange& r : tags)
          for (int32_t i = r.cpMin; i < r.cpMax; ++i) inTag[size_t(i)] = true;
        int wrong = 0;
        for (int32_t i = 0; i < length; ++i) {
          edit.SetSel(i, i + 1);
          if (edit.ExGetSel().cpMax != i + 1) continue;  // the second byte of a break
          const CharFormat got = edit.GetCharFormat(SCF_SELECTION);
          const ColorRef want = inTag[size_t(i)] ? tag.TextColor : look.TextColor;
          if (got.TextColor != want || got.Height != 240 || std::strcmp(got.FaceName, "Courier New") != 0 ||
              !(got.Effects & CFE_BOLD))
            ++wrong;
        }
        EXPECT_EQ(wrong, 0);
      }
    }
  }
}

// The memory a text will take in the control: by its length, its paragraphs (13 10, a lone 13
// and a lone 10 each end one), each change between Latin letters, Cyrillic letters, digits and
// other signs as the mode reads its bytes (blanks and breaks belong to neither side), and, with
// word wrap at a row width, each row beyond a paragraph's first as long as the paragraph.
TEST(RichEditOnly, TheMemoryATextNeedsGrowsWithItsParagraphsScriptChangesAndWrappedRows) {
  const uint64_t paragraph = RichEditControl::MemoryNeededFor(CodePageAnsi, "");
  const uint64_t letter = RichEditControl::MemoryNeededFor(CodePageAnsi, "a") - paragraph;
  const uint64_t change = RichEditControl::MemoryNeededFor(CodePageAnsi, "a1") - 2 * letter - paragraph;
  const uint64_t wrapped = (RichEditControl::MemoryNeededFor(CodePageAnsi, "aaaaaaaaaa", 5) -
                            RichEditControl::MemoryNeededFor(CodePageAnsi, "aaaaaaaaaa")) / 10;
  ASSERT_GT(paragraph, 0u);
  ASSERT_GT(letter, 0u);
  ASSERT_GT(change, letter);
  ASSERT_GT(wrapped, 0u);
  struct Case {
    uint8_t mode;
    std::string text;
    int32_t rowWidth;
    uint64_t paragraphs, changes, wrappedCharacters;
  } cases[] = {
      {CodePageAnsi, "plain words\r\n", 0, 2, 0, 0},
      {CodePageAnsi, "plain words, and more.\r\n", 0, 2, 3, 0},         // the comma and the full stop
      {CodePageAnsi, "\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0!", 0, 1, 3, 0},  // "Привет, мир!" in 1251
      {CodePageAnsi, "abc \xe0\xe1 def 12", 0, 1, 3, 0},
      {CodePageAnsi, "a\r\nb\rc\nd\r\n\r\n", 0, 6, 0, 0},                   // breaks of each kind, empty lines
      {CodePageOem, "\xba \xa8\xa2 \xba", 0, 1, 2, 0},   // "║ ив ║": box, letters, box
      {CodePageAnsi, "\xba \xa8\xa2 \xba", 0, 1, 0, 0},  // the same bytes in 1251: "є Ёў є", letters only
      {CodePageKoi8, "\xa0\xd0\xd2\xa0", 0, 1, 2, 0},    // "═ПР═" in KOI8-R
      {CodePageAnsi, "aaaaaaaaaa", 4, 1, 0, 20},            // three rows: two of ten more
      {CodePageAnsi, "aaaaaaaaaa", 10, 1, 0, 0},            // one row
      {CodePageAnsi, "aaaaaaaaaa\r\nbbbbbb", 4, 2, 0, 26},  // 2 rows of 10, 1 of 6
      {CodePageAnsi, "aaaaaaaaaa\r\nbbbbbb", 0, 2, 0, 0},   // no wrap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " at " + std::to_string(c.rowWidth));
    EXPECT_EQ(RichEditControl::MemoryNeededFor(c.mode, c.text, c.rowWidth),
              letter * c.text.size() + paragraph * c.paragraphs + change * c.changes + wrapped * c.wrappedCharacters);
  }
  // A short text has room; one that would need far more memory than this machine has has not.
  OwnedRichEdit edit;
  EXPECT_EQ(edit.RowWidth(), 0) << "the contract's control scrolls sideways";
  EXPECT_TRUE(edit.HasRoomFor("a short text", CodePageAnsi, false));
  std::string huge(100u << 20, 'a');
  for (size_t i = 1; i < huge.size(); i += 2) huge[i] = '1';
  EXPECT_FALSE(edit.HasRoomFor(huge, CodePageAnsi, false));
  EXPECT_FALSE(edit.HasRoomFor(huge, CodePageAnsi, true));
  // One paragraph of 4 MB fits unwrapped; wrapped at the window's edge its rows cost more.
  const std::string line(4u << 20, 'a');
  EXPECT_TRUE(edit.HasRoomFor(line, CodePageAnsi, false));
  const LONG_PTR style = ::GetWindowLongPtrA(edit.Window(), GWL_STYLE);
  ::SetWindowLongPtrA(edit.Window(), GWL_STYLE, style & ~LONG_PTR(ES_AUTOHSCROLL | WS_HSCROLL));
  const int32_t width = edit.RowWidth();
  EXPECT_GT(width, 8);
  EXPECT_LT(width, 560 / 4) << "no more characters a row than fit at four pixels each";
  EXPECT_GT(RichEditControl::MemoryNeededFor(CodePageAnsi, line, width),
            RichEditControl::MemoryNeededFor(CodePageAnsi, line) + (uint64_t(4) << 30))
      << "its rows, counted as of a paragraph of 8,000 characters each";
  ::SetWindowLongPtrA(edit.Window(), GWL_STYLE, style);
}

// What the control lays out in reasonable time: a line of 256 KB without word wrap, of 1 MB
// with it, and, without it, no tab further out than the control's pixel sums reach, measured
// with the widest character of the control's own font.
TEST(RichEditOnly, LinesBeyondWhatTheControlLaysOutAreFound) {
  uint32_t widths[256];
  for (uint32_t& w : widths) w = 10;
  const LineReach unwrapped = RichEditControl::LaidOutReach(false, 96, widths);
  EXPECT_EQ(unwrapped.MaxCharacters, 256u << 10);
  EXPECT_EQ(unwrapped.TabWidth, 48u) << "half an inch";
  EXPECT_LT(unwrapped.MaxTabPosition, 1491308u) << "short of 2^31 / 1440";
  const LineReach wrapped = RichEditControl::LaidOutReach(true, 96, widths);
  EXPECT_EQ(wrapped.MaxCharacters, 1u << 20);
  EXPECT_EQ(wrapped.MaxTabPosition, 0u) << "rows end at the window's edge";

  OwnedRichEdit edit;
  const std::string longest(256u << 10, 'a');
  EXPECT_EQ(edit.LineBeyondLayout("short\r\n" + longest + "\r\nshort", CodePageAnsi, false).Line, 0u);
  const LineBeyond tooLong = edit.LineBeyondLayout("short\r\n" + longest + "a\r\nshort", CodePageAnsi, false);
  EXPECT_EQ(tooLong.Line, 2u);
  EXPECT_FALSE(tooLong.Tab);
  EXPECT_EQ(tooLong.Characters, (256u << 10) + 1);
  EXPECT_EQ(edit.LineBeyondLayout(longest + "a", CodePageAnsi, true).Line, 0u);
  // Measured in the control's font, where a letter takes 6 to 20 pixels: a tab after 250,000
  // W's is beyond, one after 60,000 a's is not; with word wrap any is within.
  const std::string farTab = std::string(250000, 'W') + "\tb";
  EXPECT_TRUE(edit.LineBeyondLayout(farTab, CodePageAnsi, false).Tab);
  EXPECT_EQ(edit.LineBeyondLayout(std::string(60000, 'a') + "\tb", CodePageAnsi, false).Line, 0u);
  EXPECT_EQ(edit.LineBeyondLayout(farTab, CodePageAnsi, true).Line, 0u);
}

// The editor destroys the control's window before the RichEditControl that spoke to it.
TEST(RichEditOnly, TheWindowMayGoFirst) {
  for (int round = 0; round < 3; ++round) {
    auto windows = std::make_unique<HostWindows>();
    auto control = std::make_unique<RichEditControl>(windows->edit);
    control->ReplaceSel(false, "text");
    EXPECT_EQ(control->GetTextRange({0, 2}), "te");
    windows.reset();
    control.reset();
  }
  OwnedRichEdit after;
  after.ReplaceSel(false, "still works");
  EXPECT_EQ(after.GetTextRange({0, -1}), "still works");
}

// The portable Unicode tables against the platform's reading of all five code pages.
TEST(UnicodeTablesOnThePlatform, EveryByteReadsAsMultiByteToWideCharReadsIt) {
  for (uint8_t page = 0; page < CodePageCount; ++page) {
    for (int byte = 1; byte < 256; ++byte) {
      char in = char(byte);
      wchar_t platform = 0;
      ASSERT_EQ(::MultiByteToWideChar(PlatformCodePages[page], 0, &in, 1, &platform, 1), 1);
      EXPECT_EQ(int(ByteToUnicode(page, uint8_t(byte))), int(platform))
          << "code page " << PlatformCodePages[page] << " byte " << byte;
      EXPECT_EQ(UnicodeToByte(page, char16_t(platform)), byte)
          << "code page " << PlatformCodePages[page] << " byte " << byte;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RichEdit, EditControlContract,
                         ::testing::Values(ContractTarget{"RichEdit", &MakeRichEdit},
                                           ContractTarget{"RenewedRichEdit", &MakeRenewingRichEdit}),
                         ContractTargetName);

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--show") == 0) {
      int seconds = 0;
      const char* face = "DejaVu Sans Mono";
      for (int j = 1; j + 1 < argc; ++j) {
        if (std::strcmp(argv[j], "--seconds") == 0) seconds = std::atoi(argv[j + 1]);
        if (std::strcmp(argv[j], "--face") == 0) face = argv[j + 1];
      }
      const char* which = argv[i + 1];
      uint8_t mode = std::strcmp(which, "oem") == 0    ? CodePageOem
                     : std::strcmp(which, "koi8") == 0 ? CodePageKoi8
                                                       : CodePageAnsi;
      if (!Prepare()) {
        std::fprintf(stderr, "riched32.dll could not be loaded\n");
        return 2;
      }
      return Show(mode, seconds, face);
    }
  }
  ::testing::InitGoogleTest(&argc, argv);
  if (!Prepare()) {
    std::fprintf(stderr, "riched32.dll could not be loaded\n");
    return 2;
  }
  return RUN_ALL_TESTS();
}
